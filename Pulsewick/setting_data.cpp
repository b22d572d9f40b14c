/*
 * Describes three settings records as constant tables, which the templates of the settings engine
 * walk to write, read, save and load them. Each record's Block() joins its field table to the
 * lines that enclose it in the text file and to its section in the store.
 */
#include "Pulsewick/setting_data.h"

namespace {

using ComField = SettingField<ComSettingData>;
// The one member pointer that is set must match the row's kind, since the engine follows only that
// one. A byte default must itself fit: a stored bit length of 300 is replaced by 7 on loading,
// whereas in a file it makes the whole block refused.
constexpr ComField kComFields[] = {
    {"Comport", "m_Comport", SettingKind::Text, &ComSettingData::m_Comport, nullptr, nullptr, 0, "COM1"},
    {"Baudrate", "m_Baudrate", SettingKind::Number, nullptr, &ComSettingData::m_Baudrate, nullptr, 9600},
    {"Bitlength", "m_Bitlength", SettingKind::Byte, nullptr, nullptr, &ComSettingData::m_Bitlength, 7},
    {"Parity", "m_Parity", SettingKind::Byte, nullptr, nullptr, &ComSettingData::m_Parity, 0},
    {"Stopbit", "m_Stopbit", SettingKind::Byte, nullptr, nullptr, &ComSettingData::m_Stopbit, 0},
    {"Timeout", "m_Timeout", SettingKind::Number, nullptr, &ComSettingData::m_Timeout, nullptr, 2000, "",
     &ComSettingData::m_TimeoutAsRead},
};

using EthernetField = SettingField<EthernetSettingData>;
// The key equals one in the COM table, but the two never mix, because each block has its own
// opening line and store section.
constexpr EthernetField kEthernetFields[] = {
    {"Timeout", "m_Timeout", SettingKind::Number, nullptr, &EthernetSettingData::m_Timeout, nullptr, 2000, "",
     &EthernetSettingData::m_TimeoutAsRead},
};

using SignalTypeField = SettingField<SignalTypeSettingData>;
constexpr SignalTypeField kSignalTypeFields[] = {
    {"SignalType", "m_SelectType", SettingKind::Number, nullptr, &SignalTypeSettingData::m_SelectType, nullptr,
     kSignalSerial},
};

} // namespace

const SettingBlock<ComSettingData>& ComSettingData::Block()
{
    // Static, because the returned reference and the span inside it must outlive the call.
    static constexpr SettingBlock<ComSettingData> block{
        "***** Com Setting Data start *****", "***** Com Setting Data end *****", true, "ComSettingData", kComFields};
    return block;
}

const SettingBlock<EthernetSettingData>& EthernetSettingData::Block()
{
    static constexpr SettingBlock<EthernetSettingData> block{"***** Ethernet Setting Data start *****",
                                                             "***** Ethernet Setting Data end *****", true,
                                                             "EthernetSettingData", kEthernetFields};
    return block;
}

// The signal-type block's lines are taken as they stand, without trimming.
const SettingBlock<SignalTypeSettingData>& SignalTypeSettingData::Block()
{
    // Without trimming, an indented " SignalType = 1" does not begin with the key and is passed
    // over, leaving the record's value as it was.
    static constexpr SettingBlock<SignalTypeSettingData> block{"***** Signal Type Setting Data start *****",
                                                               "***** Signal Type Setting Data end *****", false,
                                                               "SignalTypeSettingData", kSignalTypeFields};
    return block;
}
