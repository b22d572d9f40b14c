#pragma once
// The base of the link's socket classes: sends whole byte runs and receives and checks
// whole frames on a socket that its owner passes in and closes. No state besides the
// address and the port: each operation gives its own LinkResult, so one object can serve
// many threads at once (the result server's connections share one).
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <netinet/in.h>
#include <string_view>

#include "link/link_error.h"
#include "link/link_frame.h"
#include "link/socket_wait.h"

class CLinkSocket {
public:
    // The wait for writability before each send call, as the sensors are served.
    static constexpr std::chrono::seconds kSendWait{30};

    CLinkSocket() = default;
    CLinkSocket(const CLinkSocket&) = delete;
    CLinkSocket& operator=(const CLinkSocket&) = delete;

    int32_t Port() const { return port_; }
    const sockaddr_in& Address() const { return address_; }

    // Tests shorten the send wait; the programs keep kSendWait.
    void SetSendWait(std::chrono::microseconds wait) { sendWait_ = wait; }

    // Sends all `length` bytes; each wait for writability allows the full send wait, so a
    // send that makes progress never times out. The length sent, or -1 with LinkError 10 or
    // 11 (a peer that has reset the connection is 11, never a signal). A wait that `giveUp`
    // gives up ends it with LinkError 10.
    LinkResult SendAll(int socket, const char* bytes, int length, const WaitGiveUp& giveUp = {}) const;

    // Receives one frame, ':' through CR, into the buffer and puts a zero behind it.
    // `wait` is the time-out of each single wait. The frame's length, or -1 with LinkError
    // 8 (wait), 9 (receive or closed), 32 (shape, or a length field below the smallest frame
    // or beyond the buffer: such a frame is not read), 33 (checksum; its digits must be
    // upper case). A wait that `giveUp` gives up ends it with LinkError 8.
    LinkResult ReceiveFrame(int socket, LinkBuffer& buffer, const LinkWait& wait, const WaitGiveUp& giveUp = {}) const
    {
        return ReceiveFrame(socket, buffer, wait, wait, giveUp);
    }
    // The same with one wait for the frame's first bytes and another for each wait once it
    // has begun, so that a peer may stay quiet between frames but not stall inside one.
    LinkResult ReceiveFrame(int socket, LinkBuffer& buffer, const LinkWait& firstWait, const LinkWait& restWait,
                            const WaitGiveUp& giveUp = {}) const
    {
        return ReceiveFrame(socket, buffer, firstWait, restWait, FramePlace{}, giveUp);
    }

    // The first bytes of a long frame, read on their own so that the receiver can give the
    // rest of the frame a place of its own.
    static constexpr size_t kFrameHead = 512;
    // Asked once the first kFrameHead bytes of a frame longer than kFrameHead + 3 are in the
    // frame buffer, with the number of bytes still to come (the end of the data, the checksum
    // and the CR): room for all of them, or nullptr to have them follow in the frame buffer.
    using FramePlace = std::function<char*(std::string_view head, size_t rest)>;
    // ReceiveFrame, where the rest of a long frame goes to the room `place` gives, if any: the
    // frame buffer then holds only its first kFrameHead bytes, with a zero behind them. The
    // checks are those of a frame received whole, over both pieces; the result is the whole
    // frame's length. A receiver never reads the room given before the frame was received
    // and checked.
    LinkResult ReceiveFrame(int socket, LinkBuffer& buffer, const LinkWait& firstWait, const LinkWait& restWait,
                            const FramePlace& place, const WaitGiveUp& giveUp = {}) const;

    // After a frame that failed its shape: unless the next byte begins a frame (':'), drops
    // the received bytes up to and with the next CR, so that a frame whose length field was
    // wrong does not leave the rest of itself to be read as the next one. `wait` is the
    // time-out of each single wait. 0, or -1 with LinkError 8 or 9 (as ReceiveFrame).
    LinkResult SkipToFrameStart(int socket, const LinkWait& wait) const;

    // Writes ':', the length field of n + 1, the station and the command (three characters,
    // blanks for missing ones), and CR at offset n + 2; n is the offset of the checksum
    // (data length + 14 for a request, + 16 for a reply). False, writing nothing, when the
    // frame would not fit the buffer.
    static bool BuildHeader(LinkBuffer& buffer, int n, int station, CommandWord command);

    // The two upper-case checksum digits of the bytes at offsets 1 to n - 1.
    static std::array<char, 2> MakeChecksum(const char* buffer, int n);

    // The value of a hexadecimal text, either case; every other character adds nothing.
    // Unsigned, so eight digits never overflow.
    static uint32_t ParseHex(std::string_view text);

protected:
    // The frame buffer of the calling thread: the server's connection threads send on one
    // shared object at the same time, so the buffer cannot be a member.
    static LinkBuffer& SendBuffer();
    // Places the checksum of the frame whose checksum offset is n.
    static void PutChecksum(LinkBuffer& frame, int n);

    sockaddr_in address_{};
    int32_t port_ = 0;
    std::chrono::microseconds sendWait_{kSendWait};
};
