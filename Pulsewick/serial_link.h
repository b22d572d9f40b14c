#pragma once
// The serial link: one complete command and answer exchange over a COM port per call.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Pulsewick/port_failure.h"
#include "Pulsewick/setting_data.h"
#include "Pulsewick/signal_status.h"

class ILinkClock;
class ISerialLine;

class CSerialLink {
public:
    // The line and clock the exchanges run over; they stay the caller's. Without a line
    // every port open fails.
    void Attach(ISerialLine* line, ILinkClock* clock);

    void CopyFrom(const CSerialLink& other) { setting_ = other.setting_; }
    ComSettingData& GetSetting() { return setting_; }
    const ComSettingData& GetSetting() const { return setting_; }
    std::string GetPartnerText() const;

    // Sends the frame and collects the answer; true after a complete exchange, with the
    // answer's bytes. Each step reports its status; a failing one its failure status: a
    // write the line does not finish in the bytes' time is a failed send (109), a hang-up
    // is a failed read (105), a first byte that does not come within m_Timeout after the
    // pause, bytes that are still coming then, or a framed answer still short of the length
    // its counter gives then, a time-out (106). An exchange that the
    // check gives up ends false at its next wait (the write's too), with the port closed.
    // A port that cannot be opened leaves its cause in `why` where given.
    bool Transact(std::string_view frame, std::vector<uint8_t>& answer, const StatusCallback& status,
                  const GiveUpCheck& givenUp = {}, PortOpenFailure* why = nullptr);

    static constexpr int kAnswerChunk = 1024; // read size and growth step of the answer
    static constexpr int kSettleMs = 500;     // pause before the answer is read
    // The answer ends when the line has been quiet this long after its last byte.
    static constexpr int kQuietGapMs = 100;
    // The longest single wait for input, so that the window stays alive meanwhile.
    static constexpr int kWaitSliceMs = 50;

private:
    bool OpenPort(const StatusCallback& status, PortOpenFailure* why);
    bool ReadAnswer(std::vector<uint8_t>& answer, const StatusCallback& status, const GiveUpCheck& givenUp);

    ComSettingData setting_;
    ISerialLine* line_ = nullptr;
    ILinkClock* clock_ = nullptr;
};
