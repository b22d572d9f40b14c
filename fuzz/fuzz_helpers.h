#pragma once
// What the fuzz entries share: reading an input from its front, a scratch folder of the
// process and the comparison of a folder's files before and after a run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An input read from its front; past its end every byte reads 0 and every text empty.
class InputReader {
public:
    explicit InputReader(std::span<const uint8_t> input) : rest_(input) {}
    uint8_t Byte()
    {
        if (rest_.empty())
            return 0;
        const uint8_t b = rest_.front();
        rest_ = rest_.subspan(1);
        return b;
    }
    uint32_t Little(int bytes)
    {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint32_t{Byte()} << (8 * i);
        return v;
    }
    std::string Take(size_t count)
    {
        const size_t n = std::min(count, rest_.size());
        std::string s(reinterpret_cast<const char*>(rest_.data()), n);
        rest_ = rest_.subspan(n);
        return s;
    }
    // A text whose length byte comes first.
    std::string Counted() { return Take(Byte()); }
    std::string Rest() { return Take(rest_.size()); }
    // The rest in place, without a copy.
    std::string_view RestView()
    {
        const std::string_view v(reinterpret_cast<const char*>(rest_.data()), rest_.size());
        rest_ = {};
        return v;
    }
    bool Empty() const { return rest_.empty(); }

private:
    std::span<const uint8_t> rest_;
};

// The input's bytes as a text.
inline std::string_view InputText(std::span<const uint8_t> input)
{
    return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// A folder of the process's own under the temporary folder, removed when the process ends.
const std::filesystem::path& FuzzScratch();

// Leaves the folder empty: what lies in it is removed, and the folder is made where it is
// missing (or something else is in its place).
void EmptyFolder(const std::filesystem::path& folder);

// Every entry below a folder (links not followed) with its bytes; a link is listed by its
// target, a folder with an empty text.
using FolderSnapshot = std::vector<std::pair<std::string, std::string>>;
FolderSnapshot Snapshot(const std::filesystem::path& folder);

// Puts an environment variable back when the scope ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};
