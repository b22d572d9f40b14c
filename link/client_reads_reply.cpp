// The fields of a sensor's reply that the reads take, each checked before it is used, and
// the file they write into.
#include "link/client_reads.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "link/client_worker.h"
#include "link/file_util.h"
#include "link/link_socket.h"
#include "link/wire_fields.h"
#include "platform/files.h"
#include "platform/numbers.h"

namespace {

// A count, length or total of a reply.
bool ReadCount(std::string_view text, uint32_t& value)
{
    int32_t read = 0;
    if (!ParseCount(text, read))
        return false;
    value = static_cast<uint32_t>(read);
    return true;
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
    std::string_view fields[2];
    const size_t count = withTotal ? 2 : 1;
    std::string_view rest;
    uint32_t total = 1;
    uint32_t length = 0;
    if (SplitFields(data, std::span(fields, count), rest) != count || (withTotal && !ReadCount(fields[0], total))
        || !ReadCount(fields[count - 1], length) || length > rest.size())
        return ReplyShape::malformed;
    const std::string_view bytes = rest.substr(0, length);
    const std::string_view tail = rest.substr(length);
    // The closing comma may be missing, but bytes that end in a comma with nothing behind
    // them are as likely a length one too long that swallowed the closing comma: refused.
    if (tail.empty() ? !bytes.empty() && bytes.back() == ',' : tail != ",")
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
    // One closing comma belongs to the list, not to its last name; the last field then runs
    // to the end of the data.
    if (data.size() > 1 && data.back() == ',')
        data.remove_suffix(1);
    std::string_view countField[1];
    std::string_view rest;
    const bool namesFollow = SplitFields(data, countField, rest) == 1;
    uint32_t count = 0;
    if (!ReadCount(namesFollow ? countField[0] : rest, count))
        return false;
    if (count == 0)
        return true;
    if (!namesFollow || count > rest.size() + 1)
        return false;
    // The names, split from the comma that ended the count; names beyond the count are left.
    const std::string_view list(rest.data() - 1, rest.size() + 1);
    std::vector<std::string_view> fields(count - 1);
    std::string_view last;
    if (SplitFields(list, fields, last) != fields.size())
        return false;
    names.assign(fields.begin(), fields.end());
    names.emplace_back(last.substr(0, last.find(',')));
    return true;
}

bool IsTypeName(std::string_view name)
{
    int32_t value = 0;
    return name.size() <= 5 && ParseCount(name, value) && value <= 65535;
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
    // ",model,version," or ",model,version".
    std::string_view fields[2];
    std::string_view rest;
    const size_t filled = SplitFields(data, fields, rest);
    if (filled < 1 || (filled == 1 && rest.empty()))
        return false;
    model.assign(fields[0]);
    version = ParseLong32(filled == 2 ? fields[1] : rest);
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

int ProgressPercent(uint64_t done, uint64_t total)
{
    if (total == 0)
        return 0;
    const uint64_t percent = done * 100 / total;
    return static_cast<int>(percent - percent % 5);
}

bool ReceivedFile::Failed()
{
    // A write that stopped short without a cause of its own: the disk took nothing more.
    error_ = errno != 0 ? errno : ENOSPC;
    return false;
}

bool ReceivedFile::Create(const std::string& path)
{
    path_ = path;
    errno = 0;
    fd_ = OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC);
    return fd_.IsOpen() || Failed();
}

bool ReceivedFile::Write(std::string_view bytes)
{
    errno = 0;
    return WriteAll(fd_.Get(), bytes) || Failed();
}

bool ReceivedFile::Close()
{
    const int fd = fd_.Release();
    errno = 0;
    return fd < 0 || ::close(fd) == 0 || Failed();
}
