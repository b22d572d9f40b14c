#pragma once
// The Ethernet link: present in the settings, without a transfer of its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Pulsewick/setting_data.h"
#include "Pulsewick/signal_status.h"

class CEthernetLink {
public:
    void CopyFrom(const CEthernetLink& other) { setting_ = other.setting_; }
    EthernetSettingData& GetSetting() { return setting_; }
    const EthernetSettingData& GetSetting() const { return setting_; }
    std::string GetPartnerText() const { return "Ethernet"; }

    // What an Ethernet transfer would send is not settled: every exchange fails at once.
    bool Transact(std::string_view /*frame*/, std::vector<uint8_t>& /*answer*/, const StatusCallback& /*status*/)
    {
        return false;
    }

private:
    EthernetSettingData setting_;
};
