// The control commands: the mode change and the value read (write kinds 9 and 10), the
// result sending switched on and off (C72, C71), and D10 and D11 on request.
#include <iterator>
#include <string>
#include <string_view>

#include "link/client_reads.h"
#include "link/client_worker.h"
#include "link/socket_wait.h"
#include "link/wire_fields.h"
#include "link/worker_code.h"

namespace {

// A sensor whose data version is above this one takes C72 before C71.
constexpr int32_t kLastVersionWithoutInterval = 5000000;
constexpr std::string_view kModeChangeFields[] = {"MD", "ST", "ST", "MD", "ST", "ST"};

// The first field of a reply's data (",value,..." or ",value") as a decimal number; false
// when it is none.
bool FirstDecimalField(std::string_view data, int& value)
{
    std::string_view field[1];
    std::string_view rest;
    return ParseDecimal(SplitFields(data, field, rest) == 1 ? field[0] : rest, value);
}

} // namespace

int CClientWorker::ChangeMode()
{
    // The write's cancel or the shut-down ends every pause: what the sensor has not been
    // sent yet is left unsent, and the cancel that waits ends the write.
    const WaitGiveUp cut = GiveUpOn(&CClientWorker::WriteCancelled);
    bool failed = false;
    for (size_t step = 0; step < std::size(kModeChangeFields); ++step) {
        const std::chrono::milliseconds held = options_.pauses.modeStepAt[step];
        if (!PauseUnlessGivenUp(held != held.zero() ? held : options_.pauses.modeStep, cut))
            return -1;
        if (!ModeChangeRequest("C50", kModeChangeFields[step])) {
            failed = true;
            break;
        }
    }
    // The sensor needs the time to change its mode, also when the sequence broke off.
    if (!PauseUnlessGivenUp(options_.pauses.modeSettle, cut))
        return -1;
    if (!failed)
        failed = !ModeChangeRequest("C01", writeName_);
    if (failed) {
        PostWriteError(TE_WRITE_REQUEST);
        return -1;
    }
    return 0;
}

bool CClientWorker::ModeChangeRequest(CommandWord command, std::string_view field)
{
    LinkStatus status = 0;
    TransactFields(command, {&field, 1}, status, *reply_);
    ModeChangeProgress& progress = modeChange_ ? *modeChange_ : modeChange_.emplace();
    if (status == LINK_STATUS_OK) {
        ++progress.accepted;
        return true;
    }
    // A wait that a cancel or the shut-down gave up: the request went out, and no one knows
    // whether the sensor took it. A refusal or a busy answer it did not.
    progress.unanswered = status == LINK_STATUS_NO_REPLY && WaitGivenUp();
    return false;
}

int CClientWorker::ReadValue()
{
    LinkStatus status = 0;
    TransactFields("C00", {}, status, *reply_);
    int value = 0;
    // A reply without a number in its first field tells no value.
    if (status != LINK_STATUS_OK || !FirstDecimalField(ReplyData(*reply_), value)) {
        PostWriteError(TE_WRITE_REQUEST);
        return -1;
    }
    Queue().PostInt(kOwnChannel, QUEUE_GUI, WN_VALUE, value);
    const std::string_view objectType = kTransferObjectType;
    TransactFields("C01", {&objectType, 1}, status, *reply_);
    if (status != LINK_STATUS_OK) {
        PostWriteError(TE_WRITE_REQUEST);
        return -1;
    }
    return 0;
}

bool CClientWorker::SendControl(CommandWord command, const std::string& data)
{
    const int received = SendAndReceive(command, data.data(), static_cast<int>(data.size()), *reply_, true);
    // A reply that refuses the command is a failure as much as no reply.
    return received >= LINK_REPLY_OVERHEAD
           && CLinkSocket::ParseHex(std::string_view(reply_->data() + LINK_STATUS_OFFSET, 2)) == LINK_STATUS_OK;
}

void CClientWorker::OnSendControl(const QueueMessage& message, Args args)
{
    const bool start = message.code == WC_SEND_START;
    const int station = ArgInt(args, 0);
    int result = 0;
    if (start) {
        currentStation_ = station;
        int32_t version = 0;
        if (ConnectStation() == 0 && ReadVersion(nullptr, &version) != 1)
            result = -1;
        CloseStation();
        if (version > kLastVersionWithoutInterval) {
            if (ConnectStation() == 0) {
                // The interval switch and the interval go as gleanor wrote them.
                const std::string a = args.size() > 1 ? args[1] : "";
                const std::string b = args.size() > 2 ? args[2] : "";
                if (!SendControl("C72", "," + a + "," + b + ","))
                    result = -1;
            }
            CloseStation();
        }
    }
    if (result == 0) {
        currentStation_ = station;
        if (ConnectStation() != 0 || !SendControl("C71", start ? ",1," : ",0,"))
            result = -1;
    }
    CloseStation();
    if (start)
        Queue().PostInt3(kOwnChannel, QUEUE_GUI, WN_SEND_RESULT, result, ArgInt(args, 3), station);
}

void CClientWorker::OnSendD1x(const QueueMessage& message, Args args)
{
    if (message.code == WC_SEND_D10)
        SendD10(ArgInt(args, 0));
    else
        SendD11(ArgInt(args, 0));
}

void CClientWorker::SendD10(int station)
{
    SendDCommand("D10", 48, WN_D10_RESULT, station);
}

void CClientWorker::SendD11(int station)
{
    SendDCommand("D11", 49, WN_D11_RESULT, station);
}

void CClientWorker::SendDCommand(CommandWord command, int failure, int32_t notice, int station)
{
    currentStation_ = station;
    int status = 0;
    ConnectStation(&status);
    if (status == 0)
        TransactFields(command, {}, status, *reply_);
    CloseStation();
    if (notice == WN_D11_RESULT && AnyQueued({WC_READ_CANCEL}))
        return;
    Queue().PostInt(kOwnChannel, QUEUE_GUI, notice, status == 0 ? 0 : failure);
}
