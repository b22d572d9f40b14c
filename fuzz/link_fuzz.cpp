// The link's parsers under the fuzzer: the frame reader, the result server's N00, N01, N02
// and N10 fields, and the reply fields the client worker takes. The frames travel through a
// local socket pair (no network); the peer's end is drained after each frame.
#include <cstring>
#include <memory>
#include <sys/socket.h>

#include "fuzz/fuzz_helpers.h"
#include "fuzz/program_fuzz_entries.h"
#include "link/client_reads.h"
#include "link/link_context.h"
#include "link/link_socket.h"
#include "link/result_server.h"
#include "platform/files.h"
#include "platform/unique_fd.h"

namespace {

struct SocketPair {
    UniqueFd near, far;
};

std::optional<SocketPair> MakePair()
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return std::nullopt;
    return SocketPair{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// No wait at all: the bytes are there, or the peer has nothing more.
const LinkWait kNoWait{std::chrono::microseconds(0)};

// A frame as ReceiveFrame accepts it: checksum at n, CR at n + 2, the terminating zero.
std::string_view CheckFrameShape(const LinkBuffer& buffer, int length)
{
    if (length < static_cast<int>(LINK_MIN_LENGTH_FIELD) + 2 || length > LINK_BUFFER_SIZE)
        return "a frame length outside the frame limits";
    const char* frame = buffer.data();
    if (frame[0] != ':' || frame[length - 1] != '\r' || frame[length] != '\0')
        return "a frame without its colon, its CR or the zero behind it";
    if (CLinkSocket::ParseHex(std::string_view(frame + 1, 8)) + 2 != static_cast<uint32_t>(length))
        return "a frame whose length field does not give its length";
    const std::array<char, 2> sum = CLinkSocket::MakeChecksum(frame, length - 3);
    if (frame[length - 3] != sum[0] || frame[length - 2] != sum[1])
        return "a frame whose checksum does not hold";
    return "";
}

// Builds a frame around the data: a request (status empty) or a reply.
int BuildFrame(LinkBuffer& buffer, int station, std::string_view command, std::string_view status,
               std::string_view data)
{
    const int dataAt = LINK_REQUEST_DATA_OFFSET + static_cast<int>(status.size());
    const int n = dataAt + static_cast<int>(data.size());
    if (!CLinkSocket::BuildHeader(buffer, n, station, command))
        return -1;
    std::memcpy(buffer.data() + LINK_STATUS_OFFSET, status.data(), status.size());
    std::memcpy(buffer.data() + dataAt, data.data(), data.size());
    const std::array<char, 2> sum = CLinkSocket::MakeChecksum(buffer.data(), n);
    buffer[static_cast<size_t>(n)] = sum[0];
    buffer[static_cast<size_t>(n) + 1] = sum[1];
    buffer[static_cast<size_t>(n) + 3] = '\0';
    return n + 3;
}

// The frame buffers of the process, made once: a frame's room is a quarter of a megabyte, and
// making and zeroing one for each input took most of a run's time under the sanitizers. Each
// target writes into a buffer whatever it then reads of it.
LinkBuffer& ReusedBuffer(int which)
{
    static const auto buffers = std::make_unique<std::array<LinkBuffer, 2>>();
    return (*buffers)[static_cast<size_t>(which)];
}

} // namespace

// The input is what the peer sends; frames are read until one fails. Each frame read is the
// input's next bytes, whole and checked, and the reader never takes more than it has.
std::string FuzzLinkFrame(std::span<const uint8_t> input)
{
    std::optional<SocketPair> pair = MakePair();
    if (!pair || !WriteAll(pair->far.Get(), InputText(input)))
        return "";
    ::shutdown(pair->far.Get(), SHUT_WR);
    LinkBuffer* const buffer = &ReusedBuffer(0);
    const CLinkSocket link;
    size_t consumed = 0;
    for (;;) {
        const LinkResult got = link.ReceiveFrame(pair->near.Get(), *buffer, kNoWait);
        if (!got.Ok()) {
            if (got.error != LINK_ERR_RECEIVE_WAIT && got.error != LINK_ERR_RECEIVE &&
                got.error != LINK_ERR_FRAME_SHAPE && got.error != LINK_ERR_CHECKSUM)
                return "ReceiveFrame failed with error " + std::to_string(got.error);
            return "";
        }
        if (const std::string_view wrong = CheckFrameShape(*buffer, got.value); !wrong.empty())
            return std::string(wrong);
        if (consumed + static_cast<size_t>(got.value) > input.size() ||
            std::memcmp(buffer->data(), input.data() + consumed, static_cast<size_t>(got.value)) != 0)
            return "a frame that is not the input's next bytes";
        consumed += static_cast<size_t>(got.value);
    }
}

// The input: a byte of sampling state and store selector, then frames the sensor sends, each
// a command byte (0 N00, 1 N01, 2 N02, 3 N10, else the next three bytes), a station byte, two
// bytes of data length (little-endian) and the data; the frames around them are built whole.
// Each reply the server sends must be a well-formed frame, and what the stores hold stays
// within what was sent.
std::string FuzzResultFields(std::span<const uint8_t> input)
{
    std::optional<SocketPair> pair = MakePair();
    if (!pair)
        return "";
    LinkContext context;
    InputReader in(input);
    const uint8_t state = in.Byte();
    context.samplingState = state % 5;
    context.storeSelector = (state >> 3) & 1;
    CResultServer server(context);
    const int peer = pair->far.Get();
    CResultConnection connection(server, std::move(pair->near));

    LinkBuffer* const frame = &ReusedBuffer(0);
    LinkBuffer* const reply = &ReusedBuffer(1);
    const CLinkSocket link;
    size_t sent = 0;
    int imageFrames = 0;
    while (!in.Empty()) {
        static constexpr const char* kCommands[] = {"N00", "N01", "N02", "N10"};
        const uint8_t which = in.Byte();
        const std::string command = which < 4 ? kCommands[which] : in.Take(3);
        const int station = in.Byte();
        const std::string data = in.Take(in.Little(2));
        const int length = BuildFrame(*frame, station, command, "", data);
        if (length < 0)
            break;
        sent += data.size();
        imageFrames += command == "N01";
        const int end = connection.DispatchFrame(frame->data(), length);
        if (end != 0 && end != 1)
            return "DispatchFrame answered " + std::to_string(end);
        // Every reply is a whole frame that repeats the command with status 00 or 20.
        for (;;) {
            const LinkResult got = link.ReceiveFrame(peer, *reply, kNoWait);
            if (!got.Ok()) {
                if (got.error != LINK_ERR_RECEIVE_WAIT)
                    return "a reply that is no frame (error " + std::to_string(got.error) + ")";
                break;
            }
            if (const std::string_view wrong = CheckFrameShape(*reply, got.value); !wrong.empty())
                return "reply: " + std::string(wrong);
            const std::string_view status(reply->data() + LINK_STATUS_OFFSET, 2);
            if (std::string_view(reply->data() + LINK_COMMAND_OFFSET, 3) != command || (status != "00" && status != "20"))
                return "a reply " + std::string(reply->data(), static_cast<size_t>(got.value) - 1) + " to " + command;
        }
        // The notices go nowhere; the queue is emptied so that no post waits for room.
        for (const int channel : {QUEUE_GUI, QUEUE_WORKER}) {
            QueueMessage message;
            while (context.queue.CountMessages(channel) > 0 && context.queue.Receive(channel, message) == 0) {
            }
        }
        if (end == 1)
            break;
    }
    size_t stored = 0;
    int records = 0;
    for (CResultStore& store : context.stores) {
        for (const auto& [station, type] : store.KeysWithRecords()) {
            const int count = store.GetRecordCount(station, type);
            records += count;
            for (int i = 0; i < count; ++i) {
                ResultRecord record;
                if (store.GetRecordAt(station, type, i, &record) == RESULT_STORE_OK)
                    stored += record.dataLength;
            }
        }
    }
    if (stored > sent)
        return "the stores hold more result bytes than were sent";
    if (context.receivedResultCount > records)
        return "more results counted than stored";
    if (context.receivedImageCount > imageFrames)
        return "more images counted than frames sent";
    return "";
}

// The input: a byte whose bit 0 says whether a file reply carries its total parts, then the
// reply's data, framed as a sensor's reply. Every piece taken lies inside the data.
std::string FuzzClientReply(std::span<const uint8_t> input)
{
    InputReader in(input);
    const bool withTotal = in.Byte() & 1;
    const std::string data = in.Rest();
    LinkBuffer* const buffer = &ReusedBuffer(0);
    if (BuildFrame(*buffer, 1, "D00", "00", data) < 0)
        return "";
    const std::string_view framed = ReplyData(*buffer);
    if (framed != data)
        return "ReplyData does not give the reply's data";
    // A copy of exactly the data's size: a read past it meets the sanitizer.
    const std::unique_ptr<char[]> copy(new char[data.size() + 1]);
    std::memcpy(copy.get(), data.data(), data.size());
    const std::string_view view(copy.get(), data.size());
    const auto inside = [&](std::string_view piece) {
        return piece.empty() || (piece.data() >= view.data() && piece.data() + piece.size() <= view.data() + view.size());
    };

    ReplyFile file;
    const ReplyShape shape = TakeFileReply(view, withTotal, file);
    if (shape == ReplyShape::ok && (!inside(file.bytes) || file.totalParts == 0))
        return "a file reply whose bytes lie outside its data, or of no parts";
    std::vector<std::string> names;
    if (TakeListReply(view, names)) {
        for (const std::string& name : names) {
            if (name.find(',') != std::string::npos || view.find(name) == std::string_view::npos)
                return "a list name that is not a field of the reply: " + name;
        }
    }
    std::vector<std::string> types;
    if (TakeTypeList(view, types)) {
        for (const std::string& type : types) {
            if (!IsTypeName(type))
                return "a type list that holds " + type;
        }
    }
    std::string model;
    int32_t version = 0;
    if (TakeVersionReply(view, model, version) && model.find(',') != std::string::npos)
        return "a model that holds a comma";
    return "";
}
