// The station socket and the request/reply transaction with its busy repetition.
#include <cerrno>
#include <chrono>
#include <string_view>
#include <sys/socket.h>

#include "link/client_worker.h"
#include "link/rda410sp_ini.h"
#include "link/socket_wait.h"
#include "link/worker_code.h"
#include "platform/format.h"

int CClientWorker::ConnectStation(int* error)
{
    if (OnlineHoldsSocket()) {
        if (error != nullptr)
            *error = TE_INVALID_REQUEST;
        return -1;
    }
    int code = 0;
    int result = 0;
    // A socket still open from a transfer that never ended is closed, not leaked.
    CloseStation();
    if (!link_.OpenSocket(stationSocket_).Ok()) {
        result = -1;
        code = TE_INVALID_REQUEST;
    }
    if (code == 0) {
        CRda410spIni ini;
        ini.SetFileName(RDA410SP_INI_NAME);
        const int port = PortOrDefault(ini.GetEtherValue(ETHER_TOOLPORT), DEFAULT_TOOLPORT);
        const Ipv4Address& a = stations_[static_cast<size_t>(currentStation_ & 0xff)].address;
        if (!link_.SetPeer(Format("%d.%d.%d.%d", a[0], a[1], a[2], a[3]), port).Ok()) {
            result = -2;
            code = TE_STATION_ADDRESS;
            CloseStation();
        }
    }
    if (error != nullptr)
        *error = code;
    return result;
}

int CClientWorker::CloseStation()
{
    if (OnlineHoldsSocket())
        return 0;
    if (stationSocket_) {
        ::shutdown(stationSocket_.Get(), SHUT_RDWR);
        stationSocket_.Reset();
    }
    connectNeeded_ = 1;
    return 0;
}

void CClientWorker::ReopenStation()
{
    ConnectStation(nullptr);
}

int CClientWorker::SendAndReceive(CommandWord command, const char* data, int length, LinkBuffer& reply,
                                  bool connectFirst)
{
    lastUnreachable_ = false;
    const WaitGiveUp giveUp = GiveUpOn(&CClientWorker::WaitGivenUp);
    int connectCause = 0;
    if (!link_.SendRequest(stationSocket_.Get(), currentStation_ & 0xff, command, data, length, connectFirst, giveUp,
                           &connectCause)
             .Ok()) {
        // A connection refused, timed out or ended before the request went out.
        if (connectFirst && !WaitGivenUp())
            NoteUnreachable(connectCause != 0 ? connectCause : ECONNRESET);
        return -2;
    }
    // Nothing of a reply yet: a frame begins with ':'.
    reply[0] = '\0';
    for (int attempt = 0; attempt < kReplyTries; ++attempt) {
        const LinkResult received = link_.ReceiveReply(stationSocket_.Get(), reply, giveUp);
        // The request that closes a cancelled write passes over the late reply of the request
        // the cancel cut, which may come first on the same connection.
        if (received.Ok() && closeUntil_ && received.value >= LINK_REPLY_OVERHEAD &&
            std::string_view(reply.data() + LINK_COMMAND_OFFSET, 3) != command) {
            // The late answer of a file's last frame tells whether the file went whole.
            if (cutFileEnd_ && std::string_view(reply.data() + LINK_COMMAND_OFFSET, 3) == *cutFileEnd_) {
                cutFileEndAccepted_ = CLinkSocket::ParseHex(std::string_view(reply.data() + LINK_STATUS_OFFSET, 2)) ==
                                      LINK_STATUS_OK;
                cutFileEnd_.reset();
            }
            continue;
        }
        if (received.Ok()) {
            unreachable_.reset();
            return received.value; // the zero behind it is in place
        }
        // A wait that was given up is not begun again.
        if (WaitGivenUp())
            return -1;
        if (received.error != LINK_ERR_RECEIVE_WAIT) {
            if (connectFirst && received.error == LINK_ERR_RECEIVE && reply[0] == '\0')
                NoteUnreachable(ECONNRESET);
            return -1;
        }
    }
    if (connectFirst && reply[0] == '\0')
        NoteUnreachable(ETIMEDOUT);
    return -1;
}

void CClientWorker::NoteUnreachable(int cause)
{
    lastUnreachable_ = true;
    unreachable_ = ReceivedFileFailure{cause, Format("%s:%d", link_.PeerText().c_str(), link_.Port()), true};
}

std::string CClientWorker::NameOrSensor(const std::string& name) const
{
    if (!unreachable_)
        return name;
    const std::string sensor = FormatReceivedFileFailure(*unreachable_);
    return sensor.empty() ? name : sensor;
}

int CClientWorker::Transact(CommandWord command, const char* data, int length, LinkStatus& status, LinkBuffer& reply)
{
    const WaitGiveUp giveUp = GiveUpOn(&CClientWorker::WaitGivenUp);
    // The request goes out even when the pause was given up: a write that a cancel stops
    // still closes with its last request.
    PauseUnlessGivenUp(kTransactPause, giveUp);
    bool failed = false;
    for (;;) {
        status = LINK_STATUS_OK;
        const int received = SendAndReceive(command, data, length, reply, connectNeeded_ != 0);
        // A frame too short to hold a status is no reply.
        bool exchangeFailed = received < LINK_REPLY_OVERHEAD;
        if (!exchangeFailed) {
            connectNeeded_ = 0;
            status = static_cast<LinkStatus>(
                CLinkSocket::ParseHex(std::string_view(reply.data() + LINK_STATUS_OFFSET, 2)));
            exchangeFailed = std::string_view(reply.data() + LINK_COMMAND_OFFSET, 3) != command;
        }
        if (exchangeFailed) {
            failed = true;
            // Whatever the sensor still sends for this request must not answer the next one.
            // A wait that a cancel gave up keeps the connection: the sensor's session goes on
            // for the request that closes it (a write's D41), and a late reply that comes
            // first fails that request's echo check and no more.
            if (!WaitGivenUp())
                ReopenStation();
        }
        if (!failed && status != LINK_STATUS_OK && status != LINK_STATUS_BUSY)
            failed = true;
        if (status != LINK_STATUS_BUSY)
            break;
        PauseUnlessGivenUp(kBusyPause, giveUp);
        Queue().Post(kOwnChannel, QUEUE_GUI, WN_BUSY);
        // A cancel ends the busy repetitions, those of a write's closing request as well.
        if (ShutDownQueued() || TransferCancelQueued()) {
            failed = true;
            break;
        }
        reply.fill(0);
    }
    if (status == LINK_STATUS_OK && failed)
        status = LINK_STATUS_NO_REPLY;
    return failed ? -1 : 0;
}

bool CClientWorker::TransferCancelQueued()
{
    // A firmware upgrade is not left half done; once it has ended, a later request (a
    // version read) can be cancelled again.
    const bool upgrading = armed_ == kTransferArmed && kind_ == TRANSFER_UPGRADE;
    return !upgrading && AnyQueued({WC_READ_CANCEL, WC_WRITE_CANCEL});
}

bool CClientWorker::ShutDownQueued()
{
    return AnyQueued({WC_QUIT});
}

bool CClientWorker::WaitGivenUp()
{
    // The request that closes a cancelled write waits a while for its answer: only that tells
    // whether the sensor kept what went before the cancel.
    const bool closing = closeUntil_ && std::chrono::steady_clock::now() < *closeUntil_;
    return ShutDownQueued() || (!closing && TransferCancelQueued());
}

int CClientWorker::TransactFields(CommandWord command, std::span<const std::string_view> fields, LinkStatus& status,
                                  LinkBuffer& reply)
{
    std::string data;
    for (const std::string_view field : fields) {
        data += ',';
        data += field;
    }
    if (!data.empty())
        data += ',';
    return Transact(command, data.data(), static_cast<int>(data.size()), status, reply);
}
