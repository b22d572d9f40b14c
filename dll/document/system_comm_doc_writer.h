#pragma once
// The communication sections of the system part: the two serial ports, the sensor's
// Ethernet interface and the PLC link over a serial port and over Ethernet.
#include "dll/document/doc_writer.h"

// RS-232C, then RS-422 with its wiring and terminating resistor.
class CStSerialDocWriter final : public CDocWriter {
public:
    constexpr CStSerialDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

// The addresses only without DHCP, the PLC link address and port only in PLC mode.
class CStEthernetDocWriter final : public CDocWriter {
public:
    constexpr CStEthernetDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

// Each link with the heading of its PLC maker and the lines that maker has.
class CStPlclinkDocWriter final : public CDocWriter {
public:
    constexpr CStPlclinkDocWriter() = default;
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CStSerialDocWriter gStSerialDocWriter;
extern CStEthernetDocWriter gStEthernetDocWriter;
extern CStPlclinkDocWriter gStPlclinkDocWriter;
