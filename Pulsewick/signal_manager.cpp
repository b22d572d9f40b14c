/*
 * Keeps the signal type and the settings of both links together, and sends a frame over the link
 * that the type selects. The text file and the store are written with all three records, whatever
 * the selection. Reading a text file parses, then checks, then applies, while loading from the
 * store goes straight into each record in turn.
 */
#include "Pulsewick/signal_manager.h"

void CSignalManager::CopyFrom(const CSignalManager& other)
{
    selectType_ = other.selectType_;
    serial_.CopyFrom(other.serial_);
    ethernet_.CopyFrom(other.ethernet_);
}

void CSignalManager::GetPartnerText(std::string& text) const
{
    switch (GetSelectType()) {
    case kSignalSerial:
        text = serial_.GetPartnerText();
        break;
    case kSignalEthernet:
        text = ethernet_.GetPartnerText();
        break;
    default:
        text.clear();
        break;
    }
}

bool CSignalManager::Send(std::string_view frame, std::vector<uint8_t>& answer, const StatusCallback& status,
                          const GiveUpCheck& givenUp, PortOpenFailure* why)
{
    // Reported before the type is looked at, so a type with no link still gives this status and
    // then false.
    if (status)
        status(kStatusStandingBy);
    switch (GetSelectType()) {
    case kSignalSerial:
        return serial_.Transact(frame, answer, status, givenUp, why);
    case kSignalEthernet:
        // The give-up check and `why` go to the serial exchange alone; with Ethernet selected the
        // check is not asked and `why` stays as the caller left it.
        return ethernet_.Transact(frame, answer, status);
    default:
        return false;
    }
}

bool CSignalManager::WriteFile(std::string& text) const
{
    selectType_.WriteBlock(text);
    serial_.GetSetting().WriteBlock(text);
    ethernet_.GetSetting().WriteBlock(text);
    return true;
}

bool CSignalManager::ReadFile(const std::vector<std::string>& lines, SettingReadFailure* why)
{
    // All three blocks are checked before any is taken over.
    const auto selectType = ParseSettingBlock(SignalTypeSettingData::Block(), lines);
    const auto com = ParseSettingBlock(ComSettingData::Block(), lines);
    const auto ethernet = ParseSettingBlock(EthernetSettingData::Block(), lines);
    const auto refuse = [why](SettingReadCause cause) {
        if (why)
            *why = {cause, 0};
        return false;
    };
    if (selectType.Result() == BlockReadResult::NoStartLine)
        return refuse(SettingReadCause::noSignalTypeBlock);
    // The signal-type block must have been read, but a serial or Ethernet block whose start line
    // is absent passes, so a file with the signal type alone is accepted.
    if (selectType.Result() != BlockReadResult::Read || com.Result() == BlockReadResult::ValueOutOfRange
        || ethernet.Result() == BlockReadResult::ValueOutOfRange)
        return refuse(SettingReadCause::valueOutOfRange);
    ApplySettingBlock(selectType, selectType_);
    ApplySettingBlock(com, serial_.GetSetting());
    ApplySettingBlock(ethernet, ethernet_.GetSetting());
    return true;
}

bool CSignalManager::SaveToRegistry(const CUserSettings& store, UserSettingsFailure* failure) const
{
    return store.WriteTogether(
        [this](const CUserSettings& save) {
            // The chain stops at the first record that fails to save, and that false is what
            // WriteTogether gets back.
            return selectType_.SaveToRegistry(save) && serial_.GetSetting().SaveToRegistry(save)
                   && ethernet_.GetSetting().SaveToRegistry(save);
        },
        failure);
}

void CSignalManager::LoadFromRegistry(const CUserSettings& store)
{
    selectType_.LoadFromRegistry(store);
    serial_.GetSetting().LoadFromRegistry(store);
    ethernet_.GetSetting().LoadFromRegistry(store);
}
