#include "Pulsewick/serial_link.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>
#include <utility>

#include "Pulsewick/serial_line.h"
#include "Pulsewick/signal_frame.h"

uint64_t CSteadyLinkClock::TickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void CSteadyLinkClock::Wait(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace {

void Report(const StatusCallback& status, int id)
{
    if (status)
        status(id);
}

bool GivenUp(const GiveUpCheck& givenUp)
{
    return givenUp && givenUp();
}

} // namespace

void CSerialLink::Attach(ISerialLine* line, ILinkClock* clock)
{
    line_ = line;
    clock_ = clock;
}

std::string CSerialLink::GetPartnerText() const
{
    return "RS232C / RS422     " + setting_.m_Comport;
}

bool CSerialLink::Transact(std::string_view frame, std::vector<uint8_t>& answer, const StatusCallback& status,
                           const GiveUpCheck& givenUp, PortOpenFailure* why)
{
    if (!OpenPort(status, why))
        return false;
    bool done = false;
    Report(status, kStatusTransmitting);
    // The window breathes between the write's waits as it does while the answer comes, and an
    // exchange given up meanwhile (its window closed) ends the write there: the port is
    // given back at once, not when the last byte has left.
    const auto goOn = [this, &givenUp] {
        clock_->Breathe();
        return !GivenUp(givenUp);
    };
    if (!line_->Write(frame, goOn)) {
        if (!GivenUp(givenUp))
            Report(status, kStatusSendFailed);
    } else if (!GivenUp(givenUp)) {
        Report(status, kStatusAwaitingResponse);
        done = ReadAnswer(answer, status, givenUp);
        if (done)
            Report(status, kStatusStandingBy);
    }
    line_->Close();
    return done;
}

bool CSerialLink::OpenPort(const StatusCallback& status, PortOpenFailure* why)
{
    Report(status, kStatusStandingBy);
    PortOpenFailure failure{PortCause::none, 0, setting_.m_Comport};
    if (!line_ || !clock_ || !line_->Open(setting_.m_Comport, setting_, failure)) {
        if (why)
            *why = std::move(failure);
        Report(status, kStatusPortOpenFailed);
        return false;
    }
    return true;
}

// The time-out runs from the end of the pause until the first byte, and bounds the whole
// answer while bytes keep coming; the answer is complete once the line has been quiet for
// kQuietGapMs after its last byte. A framed answer whose counter promises more bytes than
// have come is not complete at a quiet gap: it is waited for within the time-out, and one
// whose bytes do not come by then has timed out. Every wait is a short slice, after which
// the clock lets the window breathe: nothing spins.
bool CSerialLink::ReadAnswer(std::vector<uint8_t>& answer, const StatusCallback& status, const GiveUpCheck& givenUp)
{
    if (!line_->SetReadReturnsAtOnce()) {
        Report(status, kStatusReceiveFailed);
        return false;
    }
    clock_->Wait(kSettleMs);
    if (GivenUp(givenUp))
        return false;
    std::vector<uint8_t> buffer;
    size_t count = 0;
    bool arrived = false;
    const uint64_t start = clock_->TickCount();
    uint64_t lastByte = start;
    // Signed, so that a negative time-out ends the wait instead of never ending it.
    const auto since = [this](uint64_t from) { return static_cast<int64_t>(clock_->TickCount() - from); };
    uint8_t chunk[kAnswerChunk];
    try {
        buffer.resize(kAnswerChunk);
        for (;;) {
            const bool owed =
                arrived && FrameAwaitsBytes(std::string_view(reinterpret_cast<const char*>(buffer.data()), count));
            const int64_t left =
                arrived && !owed ? kQuietGapMs - since(lastByte) : setting_.m_Timeout - since(start) + 1;
            const LineInput input = line_->WaitForInput(static_cast<int>(std::clamp<int64_t>(left, 0, kWaitSliceMs)));
            clock_->Breathe();
            if (GivenUp(givenUp))
                return false;
            if (input == LineInput::hungUp) {
                Report(status, kStatusReceiveFailed);
                return false;
            }
            int n = 0;
            if (input != LineInput::quiet) {
                n = line_->Read(chunk, kAnswerChunk);
                if (n < 0 || n > kAnswerChunk) {
                    Report(status, kStatusReceiveFailed);
                    return false;
                }
            }
            if (n > 0) {
                arrived = true;
                lastByte = clock_->TickCount();
                if (count + static_cast<size_t>(n) > buffer.size())
                    buffer.resize(buffer.size() + kAnswerChunk);
                std::copy_n(chunk, n, buffer.begin() + static_cast<std::ptrdiff_t>(count));
                count += static_cast<size_t>(n);
            } else if (arrived && !owed) {
                // An empty read of a line that cannot wait, or the quiet gap, ends the answer.
                if (input == LineInput::unchecked || since(lastByte) >= kQuietGapMs) {
                    buffer.resize(count);
                    answer = std::move(buffer);
                    return true;
                }
                continue;
            }
            if (since(start) > setting_.m_Timeout) {
                Report(status, kStatusTimedOut);
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        Report(status, kStatusOutOfMemory);
        return false;
    }
}
