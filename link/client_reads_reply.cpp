// The pieces of a sensor's reply that the reads take, each checked before it is used, and
// the file they write into.
#include "link/client_reads.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "link/client_worker.h"
#include "link/file_util.h"
#include "link/link_socket.h"
#include "platform/numbers.h"

namespace {

// More digits than this are no count, length or total any sensor sends.
constexpr size_t kMostDigits = 9;

// Reads the decimal digits at the front of the text (at least one, at most kMostDigits) and
// gives their number, 0 when there are none or too many.
size_t ReadDigits(std::string_view text, uint32_t& value)
{
    size_t digits = 0;
    uint32_t read = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        if (digits == kMostDigits)
            return 0;
        read = read * 10 + static_cast<uint32_t>(text[digits] - '0');
        ++digits;
    }
    if (digits > 0)
        value = read;
    return digits;
}

// Takes ",digits" from the front of the text; false when it is not there.
bool TakeNumber(std::string_view& text, uint32_t& value)
{
    if (text.empty() || text.front() != ',')
        return false;
    const size_t digits = ReadDigits(text.substr(1), value);
    if (digits == 0)
        return false;
    text.remove_prefix(1 + digits);
    return true;
}

// The fields of a reply's data, split at commas, without the comma in front of the first and
// one closing comma.
std::vector<std::string_view> SplitFields(std::string_view data)
{
    std::vector<std::string_view> fields;
    if (data.empty() || data.front() != ',')
        return fields;
    data.remove_prefix(1);
    if (!data.empty() && data.back() == ',')
        data.remove_suffix(1);
    for (size_t comma; (comma = data.find(',')) != std::string_view::npos; data.remove_prefix(comma + 1))
        fields.push_back(data.substr(0, comma));
    fields.push_back(data);
    return fields;
}

} // namespace

std::string_view ReplyData(const LinkBuffer& reply)
{
    // The frame has passed its checks, so its length field tells where it ends.
    const uint32_t frameLength = CLinkSocket::ParseHex(std::string_view(reply.data() + 1, 8)) + 2;
    if (frameLength < static_cast<uint32_t>(LINK_REPLY_OVERHEAD) || frameLength > static_cast<uint32_t>(LINK_BUFFER_SIZE))
        return {};
    return std::string_view(reply.data() + LINK_REPLY_DATA_OFFSET, frameLength - LINK_REPLY_OVERHEAD);
}

ReplyShape TakeFileReply(std::string_view data, bool withTotal, ReplyFile& file)
{
    uint32_t total = 1;
    uint32_t length = 0;
    if (withTotal && !TakeNumber(data, total))
        return ReplyShape::malformed;
    if (!TakeNumber(data, length) || data.empty() || data.front() != ',')
        return ReplyShape::malformed;
    data.remove_prefix(1);
    if (length > data.size())
        return ReplyShape::malformed;
    const std::string_view bytes = data.substr(0, length);
    const std::string_view rest = data.substr(length);
    // The closing comma may be missing, but bytes that end in a comma with nothing behind
    // them are as likely a length one too long that swallowed the closing comma: refused.
    if (rest.empty() ? !bytes.empty() && bytes.back() == ',' : rest != ",")
        return ReplyShape::malformed;
    if (total == 0)
        return ReplyShape::zeroTotal;
    file.totalParts = total;
    file.bytes = bytes;
    return ReplyShape::ok;
}

bool TakeListReply(std::string_view data, std::vector<std::string>& names)
{
    names.clear();
    const std::vector<std::string_view> fields = SplitFields(data);
    if (fields.empty())
        return false;
    uint32_t count = 0;
    if (ReadDigits(fields[0], count) != fields[0].size() || fields[0].empty() || count > fields.size() - 1)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        names.emplace_back(fields[1 + i]);
    return true;
}

bool IsTypeName(std::string_view name)
{
    if (name.empty() || name.size() > 5)
        return false;
    uint32_t value = 0;
    for (const char c : name) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return value <= 65535;
}

bool TakeTypeList(std::string_view data, std::vector<std::string>& types)
{
    if (TakeListReply(data, types) && std::all_of(types.begin(), types.end(), IsTypeName))
        return true;
    types.clear();
    return false;
}

bool TakeVersionReply(std::string_view data, std::string& model, int32_t& version)
{
    const std::vector<std::string_view> fields = SplitFields(data);
    if (fields.size() < 2)
        return false;
    model.assign(fields[0]);
    version = ParseLong32(fields[1]);
    return true;
}

bool RunFailures::Take(PartsEnd end)
{
    if (end == PartsEnd::failed)
        refused_ = true;
    if (end == PartsEnd::shortWrite)
        Keep(TE_FILE_WRITE);
    return end == PartsEnd::done;
}

int RunFailures::Error(int otherwise) const
{
    if (first_ != 0)
        return first_;
    return refused_ ? TE_REPLY : otherwise;
}

bool MakeWorkFolder(int kind, std::string& folder)
{
    CFileUtil util;
    return util.GetWorkFolder(folder, kind) && util.CreateFolderPath(folder);
}

int ProgressPercent(uint64_t done, uint64_t total)
{
    if (total == 0)
        return 0;
    const uint64_t percent = done * 100 / total;
    return static_cast<int>(percent - percent % 5);
}

bool ReceivedFile::Create(const std::string& path)
{
    fd_.Reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    return fd_.IsOpen();
}

bool ReceivedFile::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_.Get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool ReceivedFile::Close()
{
    const int fd = fd_.Release();
    return fd < 0 || ::close(fd) == 0;
}
