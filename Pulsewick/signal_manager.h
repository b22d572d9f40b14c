#pragma once
// The two links and the choice between them: the settings in force in the application,
// and the copy that the settings dialog edits.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Pulsewick/ethernet_link.h"
#include "Pulsewick/serial_link.h"
#include "Pulsewick/setting_data.h"
#include "Pulsewick/setting_file.h"

class CUserSettings;
struct UserSettingsFailure;

class CSignalManager {
public:
    // Copies the settings; the line under the serial link stays this manager's own.
    void CopyFrom(const CSignalManager& other);

    CSerialLink& GetSerialLink() { return serial_; }
    const CSerialLink& GetSerialLink() const { return serial_; }
    CEthernetLink& GetEthernetLink() { return ethernet_; }
    const CEthernetLink& GetEthernetLink() const { return ethernet_; }
    int GetSelectType() const { return selectType_.m_SelectType; }
    void SetSelectType(int type) { selectType_.m_SelectType = type; }

    // The partner text of the selected link; empty for any other signal type.
    void GetPartnerText(std::string& text) const;

    // Reports "standing by", then runs the exchange of the selected link; false for any
    // other signal type, and for an exchange that the check gave up. A serial port that
    // cannot be opened leaves its cause in `why` where given.
    bool Send(std::string_view frame, std::vector<uint8_t>& answer, const StatusCallback& status,
              const GiveUpCheck& givenUp = {}, PortOpenFailure* why = nullptr);

    // The settings text file: the three blocks, lines ended by CR LF.
    bool WriteFile(std::string& text) const;
    // False, with nothing changed, when the signal-type block is missing or a value does
    // not fit its field (which of the two in `why` where given); otherwise the blocks found
    // are taken over.
    bool ReadFile(const std::vector<std::string>& lines, SettingReadFailure* why = nullptr);

    // The settings store: the signal type, the serial values and the Ethernet time-out go
    // into its file together, in one rewrite; a failure leaves the file as it was and is
    // told with the file and the cause where given.
    bool SaveToRegistry(const CUserSettings& store, UserSettingsFailure* failure = nullptr) const;
    void LoadFromRegistry(const CUserSettings& store);

private:
    SignalTypeSettingData selectType_;
    CSerialLink serial_;
    CEthernetLink ethernet_;
};
