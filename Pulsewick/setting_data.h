#pragma once
// The settings records of the two link kinds and of the choice between them. Each record
// is its table of fields (setting_data.cpp) over the one engine of setting_block.h: its
// block in the settings text file and its values in the settings store.
#include <cstdint>
#include <string>

#include "Pulsewick/setting_block.h"

// The link kinds; any other value selects no link.
enum SignalType : int {
    kSignalSerial = 0,   // RS-232C/RS-422
    kSignalEthernet = 1,
};

struct ComSettingData : SettingRecord<ComSettingData> {
    static const SettingBlock<ComSettingData>& Block();

    std::string m_Comport = "COM1"; // "COM1" is the fixed first choice of the settings page
    int m_Baudrate = 9600;
    uint8_t m_Bitlength = 7; // data bits
    uint8_t m_Parity = 0;    // 0 none, 1 odd, 2 even
    uint8_t m_Stopbit = 0;   // 0 one, 1 one and a half, 2 two
    int m_Timeout = 2000;    // answer time-out in ms
    std::string m_TimeoutAsRead; // the time-out as the file or the store held it
};

struct EthernetSettingData : SettingRecord<EthernetSettingData> {
    static const SettingBlock<EthernetSettingData>& Block();

    int m_Timeout = 2000;
    std::string m_TimeoutAsRead; // the time-out as the file or the store held it
};

struct SignalTypeSettingData : SettingRecord<SignalTypeSettingData> {
    static const SettingBlock<SignalTypeSettingData>& Block();

    int m_SelectType = kSignalSerial;
};
