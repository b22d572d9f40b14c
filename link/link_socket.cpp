#include "link/link_socket.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "link/socket_wait.h"

namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";
constexpr char kLowerHex[] = "0123456789abcdef";

void PutLowerHex(char* out, uint32_t value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = kLowerHex[value & 0xF];
        value >>= 4;
    }
}

// The sum of the bytes modulo 256. It runs over every received frame, so it takes 16 bytes
// at a time where the processor has SSE2 (sums of absolute differences against zero are
// byte sums); the plain loop is the reference and the fallback.
uint8_t ByteSum(const char* data, size_t count)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    uint64_t sum = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i a0 = zero, a1 = zero, a2 = zero, a3 = zero;
    const auto sad = [&](size_t at) {
        return _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)), zero);
    };
    for (; i + 64 <= count; i += 64) {
        a0 = _mm_add_epi64(a0, sad(i));
        a1 = _mm_add_epi64(a1, sad(i + 16));
        a2 = _mm_add_epi64(a2, sad(i + 32));
        a3 = _mm_add_epi64(a3, sad(i + 48));
    }
    uint64_t lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), _mm_add_epi64(_mm_add_epi64(a0, a1), _mm_add_epi64(a2, a3)));
    sum = lanes[0] + lanes[1];
#endif
    for (; i < count; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum);
}

// One receive call after the wait the frame algorithm asks for. Data already waiting is
// taken at once (the wait would return at once too); otherwise the wait comes first. A wait
// without an end that nothing can give up is the receive's own: it blocks until bytes come,
// the peer closes or the socket is shut down, just as the wait would end, without a call
// that finds nothing and a poll before the call that takes them (a connection that answers
// each frame waits so before every frame).
// The bytes received, or -1 with the error code set.
ssize_t ReceiveSome(int socket, char* into, size_t size, const LinkWait& wait, const WaitGiveUp& giveUp,
                    LinkError& error)
{
    const int flags = !wait && !giveUp ? 0 : MSG_DONTWAIT;
    for (;;) {
        const ssize_t n = ::recv(socket, into, size, flags);
        if (n > 0)
            return n;
        if (n == 0) {
            error = LINK_ERR_RECEIVE;
            return -1;
        }
        if (errno == EINTR)
            continue;
        if (errno == EBADF) { // no socket at all: the wait before the call would have failed
            error = LINK_ERR_RECEIVE_WAIT;
            return -1;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            error = LINK_ERR_RECEIVE;
            return -1;
        }
        if (WaitForSocket(socket, POLLIN, wait, giveUp) != SocketWait::ready) {
            error = LINK_ERR_RECEIVE_WAIT;
            return -1;
        }
    }
}

} // namespace

LinkResult CLinkSocket::SendAll(int socket, const char* bytes, int length, const WaitGiveUp& giveUp) const
{
    int sent = 0;
    while (sent < length) {
        // MSG_NOSIGNAL: a peer that reset the connection is an error result, not SIGPIPE.
        const ssize_t n = ::send(socket, bytes + sent, static_cast<size_t>(length - sent), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EBADF)
            return LinkResult::Failed(LINK_ERR_SEND_WAIT); // the wait before the call would have failed
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return LinkResult::Failed(LINK_ERR_SEND);
        if (WaitForSocket(socket, POLLOUT, LinkWait(sendWait_), giveUp) != SocketWait::ready)
            return LinkResult::Failed(LINK_ERR_SEND_WAIT);
    }
    return LinkResult::Done(sent);
}

LinkResult CLinkSocket::ReceiveFrame(int socket, LinkBuffer& buffer, const LinkWait& firstWait,
                                     const LinkWait& restWait, const FramePlace& place, const WaitGiveUp& giveUp) const
{
    char* const frame = buffer.data();
    LinkError error = LINK_OK;
    size_t got = 0;
    // Receives into `into` until `count` bytes are there.
    const auto receiveUpTo = [&](char* into, size_t& have, size_t count) {
        while (have < count) {
            const ssize_t n = ReceiveSome(socket, into + have, count - have, have == 0 && into == frame ? firstWait : restWait,
                                          giveUp, error);
            if (n < 0)
                return false;
            have += static_cast<size_t>(n);
        }
        return true;
    };
    // The header may arrive in pieces: the length is read only once all of it is in.
    if (!receiveUpTo(frame, got, LINK_HEADER_SIZE))
        return LinkResult::Failed(error);
    const uint32_t lengthField = ParseHex(std::string_view(frame + 1, LINK_HEADER_SIZE - 1));
    if (lengthField < LINK_MIN_LENGTH_FIELD || lengthField > static_cast<uint32_t>(LINK_BUFFER_SIZE - 2))
        return LinkResult::Failed(LINK_ERR_FRAME_SHAPE);
    const size_t total = lengthField + 2;
    // The bytes that stay in the frame buffer: all of them, or the head of a long frame whose
    // rest has a place of its own.
    size_t inBuffer = total;
    char* rest = nullptr;
    if (place && total > kFrameHead + 3) {
        if (!receiveUpTo(frame, got, kFrameHead))
            return LinkResult::Failed(error);
        rest = place(std::string_view(frame, kFrameHead), total - kFrameHead);
        if (rest)
            inBuffer = kFrameHead;
    }
    if (!receiveUpTo(frame, got, inBuffer))
        return LinkResult::Failed(error);
    size_t restGot = 0;
    if (rest && !receiveUpTo(rest, restGot, total - inBuffer))
        return LinkResult::Failed(error);
    // The checksum, its two digits and the CR lie in the rest when there is one (more than
    // three bytes of it).
    const char* const tail = rest ? rest + (total - inBuffer - 3) : frame + total - 3;
    if (frame[0] != ':' || tail[2] != '\r')
        return LinkResult::Failed(LINK_ERR_FRAME_SHAPE);
    const uint8_t sum = rest ? static_cast<uint8_t>(ByteSum(frame + 1, inBuffer - 1) + ByteSum(rest, total - inBuffer - 3))
                             : ByteSum(frame + 1, total - 4);
    if (tail[0] != kUpperHex[sum >> 4] || tail[1] != kUpperHex[sum & 0xF])
        return LinkResult::Failed(LINK_ERR_CHECKSUM);
    frame[inBuffer] = '\0';
    return LinkResult::Done(static_cast<int>(total));
}

LinkResult CLinkSocket::SkipToFrameStart(int socket, const LinkWait& wait) const
{
    char chunk[4096];
    for (bool first = true;; first = false) {
        // Looked at first, so that nothing behind the CR is taken.
        const ssize_t seen = ::recv(socket, chunk, sizeof chunk, MSG_PEEK | MSG_DONTWAIT);
        if (seen == 0)
            return LinkResult::Failed(LINK_ERR_RECEIVE);
        if (seen < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return LinkResult::Failed(LINK_ERR_RECEIVE);
            if (WaitForSocket(socket, POLLIN, wait) != SocketWait::ready)
                return LinkResult::Failed(LINK_ERR_RECEIVE_WAIT);
            continue;
        }
        if (first && chunk[0] == ':')
            return LinkResult::Done();
        const char* cr = static_cast<const char*>(std::memchr(chunk, '\r', static_cast<size_t>(seen)));
        const size_t take = cr ? static_cast<size_t>(cr - chunk) + 1 : static_cast<size_t>(seen);
        LinkError error = LINK_OK;
        for (size_t taken = 0; taken < take;) {
            const ssize_t n = ReceiveSome(socket, chunk, take - taken, wait, {}, error);
            if (n < 0)
                return LinkResult::Failed(error);
            taken += static_cast<size_t>(n);
        }
        if (cr)
            return LinkResult::Done();
    }
}

bool CLinkSocket::BuildHeader(LinkBuffer& buffer, int n, int station, CommandWord command)
{
    if (n < LINK_COMMAND_OFFSET + 3 || n + 3 > LINK_BUFFER_SIZE)
        return false;
    char* const frame = buffer.data();
    frame[0] = ':';
    PutLowerHex(frame + 1, static_cast<uint32_t>(n + 1), 8);
    PutLowerHex(frame + LINK_STATION_OFFSET, static_cast<uint32_t>(station) & 0xFF, 2);
    for (size_t i = 0; i < 3; ++i)
        frame[LINK_COMMAND_OFFSET + i] = i < command.size() ? command[i] : ' ';
    frame[n + 2] = '\r';
    return true;
}

std::array<char, 2> CLinkSocket::MakeChecksum(const char* buffer, int n)
{
    const uint8_t sum = n > 1 ? ByteSum(buffer + 1, static_cast<size_t>(n - 1)) : 0;
    return {kUpperHex[sum >> 4], kUpperHex[sum & 0xF]};
}

uint32_t CLinkSocket::ParseHex(std::string_view text)
{
    uint32_t value = 0;
    for (const char c : text) {
        if (c == '\0')
            break;
        value *= 16;
        if (c >= '0' && c <= '9')
            value += static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value += static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value += static_cast<uint32_t>(c - 'A' + 10);
    }
    return value;
}

LinkBuffer& CLinkSocket::SendBuffer()
{
    thread_local std::unique_ptr<LinkBuffer> buffer;
    // Not cleared first: every frame is written whole before it is sent, and a thread that
    // only sends short replies never touches the rest.
    if (!buffer)
        buffer = std::make_unique_for_overwrite<LinkBuffer>();
    return *buffer;
}

void CLinkSocket::PutChecksum(LinkBuffer& frame, int n)
{
    const std::array<char, 2> sum = MakeChecksum(frame.data(), n);
    frame[static_cast<size_t>(n)] = sum[0];
    frame[static_cast<size_t>(n) + 1] = sum[1];
}
