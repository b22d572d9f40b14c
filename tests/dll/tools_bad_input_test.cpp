// Hostile texts for every registered converter, at every text version the layouts' version
// windows name: numbers far beyond their field, texts far beyond theirs, empty values, a
// double-byte lead byte with nothing after it, and union selectors that no member has,
// under every key the layout may read (older forms included). Whatever the text says, a
// converter writes only its own record (the buffers carry guard bytes around it, and the
// sanitizer build sees the heap), ToText changes nothing, and what a text stores is written
// and read back unchanged afterwards by the library's own text form.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dll/engine/conv_registry.h"
#include "dll/engine/text_version.h"
#include "tests/dll/record_test_support.h"

namespace {

using Record = std::vector<uint8_t>;

const std::string kHostileValues[] = {
    "99999999999999999999999",
    "-99999999999999999999999",
    "2147483648",
    "-2147483649",
    "4294967297",
    "",
    "=",
    " -1",
    std::string(300, 'W'),
    std::string(31, 'A') + "\x88",       // a lead byte as the 32nd byte
    std::string(40, '\x88'),             // lead bytes only
    "None\x88",
    "TRUE\r",
};

// A record of thousands of lines, or of thousands of keys it may read (a union of many
// members), costs milliseconds for each text it reads and writes.
bool IsLarge(const ConvRegistration& entry, size_t layoutKeys)
{
    return entry.size > 4096 || layoutKeys > 4096;
}

// The hostile values tried at a version: all of them at the library's own and three at each
// other; for a large record three and one. Each version takes the next ones in turn.
std::vector<std::string> ValuesAt(size_t versionPlace, bool large)
{
    const size_t count =
        versionPlace == 0 ? (large ? 3 : std::size(kHostileValues)) : (large ? 1 : 3);
    std::vector<std::string> values;
    for (size_t v = 0; v < count; ++v)
        values.push_back(kHostileValues[(versionPlace * count + v) % std::size(kHostileValues)]);
    return values;
}

// The byte orders tried at a version: both, but for a large record at the other versions one,
// in turn.
std::vector<uint8_t> SwapsAt(size_t versionPlace, bool large)
{
    if (versionPlace == 0 || !large)
        return {0, 1};
    return {static_cast<uint8_t>(versionPlace % 2)};
}

Record Normalised(const ConvRegistration& entry, const uint8_t* record, int index)
{
    Record r(record, record + entry.size);
    if (entry.normalise)
        entry.normalise(r.data());
    if (entry.normaliseMember)
        entry.normaliseMember(r.data(), index);
    return r;
}

// Every key with the same value, as a text.
std::string TextOfKeys(const std::set<std::string>& keys, const std::string& value)
{
    std::string text;
    for (const std::string& key : keys)
        text += key + "=" + value + "\n";
    return text;
}

std::set<std::string> KeysOfText(const std::string& text)
{
    std::set<std::string> keys;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        keys.insert(line.substr(0, line.find('=')));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return keys;
}

// The module table offers every member's keys in each of its 128 slots, over a million in
// all: a record with more than kMostLayoutKeys takes an even spread of them (the keys it
// writes are always tried), so one walk costs about what the largest other records' does.
std::set<std::string> SpreadOf(const std::set<std::string>& keys)
{
    constexpr size_t kMostLayoutKeys = 20000;
    if (keys.size() <= kMostLayoutKeys)
        return keys;
    const size_t stride = (keys.size() + kMostLayoutKeys - 1) / kMostLayoutKeys;
    std::set<std::string> spread;
    size_t place = 0;
    for (const std::string& key : keys)
        if (place++ % stride == 0)
            spread.insert(spread.end(), key);
    return spread;
}

class ConverterBadInput : public testing::TestWithParam<ConvRegistration> {};

TEST_P(ConverterBadInput, HostileValuesStayInsideTheRecordAndSettle)
{
    constexpr size_t kGuard = 24;
    const record_test::ScopedTextVersion restored(record_test::kLibraryVersionText);
    const std::vector<std::string> versions = record_test::TextVersionsToWalk();
    const ConvRegistration& entry = GetParam();
    const auto conv = entry.make();
    const std::set<std::string> allKeys = record_test::LayoutKeys(entry, "K");
    const bool large = IsLarge(entry, allKeys.size());
    const std::set<std::string> layoutKeys = SpreadOf(allKeys);
    for (size_t v = 0; v < versions.size(); ++v) {
        const std::string& version = versions[v];
        for (int index : record_test::IndicesOf(entry)) {
            for (uint8_t swap : SwapsAt(v, large)) {
                const int passed = swap == 1 ? record_test::SensorIndex(index) : index;
                const std::string where = std::string(entry.name) + " index " + std::to_string(index) + " swap " +
                                          std::to_string(swap) + " version " + version;
                Record buffer(kGuard + entry.size + kGuard);
                for (size_t i = 0; i < buffer.size(); ++i)
                    buffer[i] = static_cast<uint8_t>(0x6B ^ (11 * i));
                const Record original = buffer;
                uint8_t* record = buffer.data() + kGuard;
                const std::string written = record_test::TextOf(*conv, record, swap, "K", passed);
                ASSERT_EQ(buffer, original) << where << ": ToText changed the record";
                // The keys the record writes (a hook's among them) and those it may read.
                std::set<std::string> keys = KeysOfText(written);
                keys.insert(layoutKeys.begin(), layoutKeys.end());

                // Its own text too, but for a large record only at the library's version.
                std::vector<std::string> texts;
                if (v == 0 || !large)
                    texts.push_back(written);
                for (const std::string& hostile : ValuesAt(v, large))
                    texts.push_back(TextOfKeys(keys, hostile));
                for (const std::string& input : texts) {
                    SetTextVersion(version); // the system file's reader sets it from its text
                    const ParamKeyMap map = record_test::MapOf(input);
                    conv->FromText(&map, record, swap, "K", passed);
                    EXPECT_EQ(Record(buffer.begin(), buffer.begin() + kGuard),
                              Record(original.begin(), original.begin() + kGuard))
                        << where;
                    EXPECT_EQ(Record(buffer.end() - kGuard, buffer.end()),
                              Record(original.end() - kGuard, original.end()))
                        << where;

                    // A code without a name is written under the name its enumeration
                    // gives such codes, which reads back as another code (and may choose
                    // another union member): the text settles in its second pass, read
                    // in the library's own form.
                    SetTextVersion(record_test::kLibraryVersionText);
                    std::string text;
                    for (int pass = 0; pass < 2; ++pass) {
                        text = record_test::TextOf(*conv, record, swap, "K", passed);
                        const ParamKeyMap again = record_test::MapOf(text);
                        conv->FromText(&again, record, swap, "K", passed);
                    }
                    EXPECT_EQ(record_test::TextOf(*conv, record, swap, "K", passed), text) << where;

                    // Out of the record's order and back again restores what was stored
                    // (but what SwapBytes recomputes, such as a checksum).
                    const Record settled = Normalised(entry, record, index);
                    if (swap == 1) {
                        conv->SwapBytes(record, 0, index);
                        conv->SwapBytes(record, 1, record_test::SensorIndex(index));
                    } else {
                        conv->SwapBytes(record, 1, record_test::SensorIndex(index));
                        conv->SwapBytes(record, 0, index);
                    }
                    EXPECT_EQ(Normalised(entry, record, index), settled) << where;
                    if (HasFailure())
                        return;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, ConverterBadInput, testing::ValuesIn(RegisteredConverters()),
                         record_test::ConverterName);

} // namespace
