#pragma once
// The PC's side towards a sensor's tool port: connects and sends requests, receives replies.
#include <chrono>
#include <functional>
#include <string>

#include "link/link_socket.h"
#include "platform/unique_fd.h"

class CLinkClient : public CLinkSocket {
public:
    // The wait for each part of a sensor's reply.
    static constexpr std::chrono::seconds kReplyWait{32};

    CLinkClient() = default;

    // Stores the sensor's dotted-decimal address and port; an address that converts to 0
    // (such as "0.0.0.0") fails with LinkError 1.
    LinkResult SetPeer(const std::string& address, int port);
    const std::string& PeerText() const { return peerText_; }

    // A TCP socket with the link's buffer sizes and a linger of 30 seconds. -1 with
    // LinkError 2 (no socket) or 12 (an option); on failure `socket` holds nothing.
    LinkResult OpenSocket(UniqueFd& socket) const;
    // Asked while a connect, a send or a reply waits for the sensor: true gives the wait up.
    using GiveUp = WaitGiveUp;

    // Connects to the stored peer. The sensor's answer is waited for at most the reply wait:
    // an address where nothing answers, or a port that drops the connection request, would
    // otherwise hold the caller for the system's whole retry time (minutes). `giveUp`, when
    // given, is asked as WaitForSocket asks it (when its wake descriptor becomes readable, and
    // after each kGiveUpCheck that passes without the answer); true ends the wait. A sensor
    // that has answered before it is asked is never given up. -1 with LinkError 13, and in
    // `cause` (where given) the system's reason (an errno value: ETIMEDOUT when the wait ran
    // out; 0 when it was given up). The socket stays blocking for the calls that follow.
    LinkResult Connect(int socket, const GiveUp& giveUp = {}, int* cause = nullptr) const;

    // Sends one request frame, connecting first (with `giveUp`) when asked to. More data than
    // a request can carry (248,047 bytes) fails with LinkError 7 and sends nothing. The bytes
    // sent, or -1; `giveUp` ends the send's waits as it ends the connect's. A connect that
    // fails leaves its cause in `connectCause` (where given), as Connect does.
    LinkResult SendRequest(int socket, int station, CommandWord command, const char* data, int length,
                           bool connectFirst, const GiveUp& giveUp = {}, int* connectCause = nullptr) const;

    // Receives one reply frame, each wait limited to the reply wait. A sensor that accepted
    // the request and stays silent holds each wait for all of it; `giveUp` is asked as the
    // connect asks it, and true ends the receive with LinkError 8.
    LinkResult ReceiveReply(int socket, LinkBuffer& buffer, const GiveUp& giveUp = {}) const
    {
        return ReceiveFrame(socket, buffer, LinkWait(replyWait_), giveUp);
    }

    // SkipToFrameStart after a frame that failed its shape, each wait limited to the reply
    // wait.
    LinkResult SkipToNextFrame(int socket) const { return SkipToFrameStart(socket, LinkWait(replyWait_)); }

    // Tests shorten the reply wait; the programs keep kReplyWait.
    void SetReplyWait(std::chrono::microseconds wait) { replyWait_ = wait; }

private:
    // The connect itself on a non-blocking socket, and the wait for its end.
    LinkResult ConnectWithin(int socket, const GiveUp& giveUp, int& cause) const;

    std::string peerText_;
    std::chrono::microseconds replyWait_{kReplyWait};
};
