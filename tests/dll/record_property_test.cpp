// Properties of every converter, over the synthetic records of record_test_support.h and
// every converter in the registry: the text form carries representable records through
// unchanged in both byte orders, normalises any record after one pass, and SwapBytes there
// and back restores the record. At every text version around the limits of the layouts'
// version windows, reading does the same in both byte orders and leaves a record that the
// library's own text form then carries through.
#include <gtest/gtest.h>

#include <vector>

#include "tests/dll/record_test_support.h"

namespace {

using namespace record_test;
using Record = std::vector<uint8_t>;

std::vector<ConvRegistration> AllConverters()
{
    std::vector<ConvRegistration> all(std::begin(kSyntheticConverters), std::end(kSyntheticConverters));
    const auto& registered = RegisteredConverters();
    all.insert(all.end(), registered.begin(), registered.end());
    return all;
}

class ConverterProperty : public testing::TestWithParam<ConvRegistration> {
protected:
    void SetUp() override
    {
        entry_ = GetParam();
        // The table check fails such an entry too; nothing here could be drawn from it.
        ASSERT_TRUE(entry_.table || entry_.unionTable || entry_.enumDef || entry_.codes)
            << entry_.name << " is registered without a layout";
        conv_ = entry_.make();
        rng_.seed(20240611u);
        // Root records start their own key; the others get their complete key.
        key_ = entry_.table && entry_.table->rootKey ? "" : "K.Field";
    }

    int Iterations() const { return entry_.size > 16384 ? 2 : 40; }
    // At each text version: fewer, since every version repeats the same drawing; a record of
    // thousands of lines once, read over one start.
    bool Large() const { return entry_.size > 4096; }
    int IterationsPerVersion() const { return Large() ? 1 : 4; }

    // index: as the record's converter is called with it.
    Record Normalised(Record r, int index) const
    {
        if (entry_.normalise)
            entry_.normalise(r.data());
        if (entry_.normaliseMember)
            entry_.normaliseMember(r.data(), index);
        return r;
    }

    // A record whose every value the text form represents, in the PC's order, and the
    // index its converter is called with (a union's selector).
    void DrawRepresentable(Record& r, int& index)
    {
        r.assign(entry_.size, 0);
        index = DrawRepresentableEntry(entry_, r.data(), rng_);
        r = Normalised(r, index);
    }

    // Random bytes within the limits (record_test_support.h), with a member's selector for a
    // union converter: member's, or one drawn when member is nullptr.
    void DrawAny(Record& r, int& index, RandomLimits limits, const UnionMember* member = nullptr)
    {
        r.resize(entry_.size);
        for (auto& b : r)
            b = static_cast<uint8_t>(rng_());
        index = -1;
        if (entry_.table)
            DrawRandom(*entry_.table, r.data(), rng_, limits);
        if (entry_.unionTable && !entry_.unionTable->members.empty()) {
            const UnionMember& m = member ? *member : DrawMember(*entry_.unionTable, rng_);
            index = m.selector;
            DrawRandomRows(std::span<const Field>(&m.field, 1), r.data(), entry_.size, rng_, limits);
        }
        r = Normalised(r, index);
    }

    // The union members to draw at each text version: every one (nullptr: a record of fixed
    // layout).
    std::vector<const UnionMember*> MembersToWalk() const
    {
        if (!entry_.unionTable)
            return {nullptr};
        std::vector<const UnionMember*> members;
        for (const UnionMember& m : entry_.unionTable->members)
            members.push_back(&m);
        return members;
    }

    Record SensorOrder(Record r, int index)
    {
        conv_->SwapBytes(r.data(), 1, Sensor(index));
        return Normalised(r, index);
    }

    std::string Text(const Record& r, uint8_t swap, int index) { return TextOf(*conv_, r.data(), swap, key_, index); }

    Record Read(const std::string& text, Record start, uint8_t swap, int index)
    {
        const ParamKeyMap map = MapOf(text);
        conv_->FromText(&map, start.data(), swap, key_, index);
        return start;
    }

    // The index in the sensor's order, as an owner hands it over with swap or flag 1.
    static int Sensor(int index) { return SensorIndex(index); }

    ConvRegistration entry_{};
    std::unique_ptr<CRecordConv> conv_;
    Rng rng_;
    std::string key_;
    ScopedTextVersion version_{"5000717"};
};

TEST_P(ConverterProperty, RepresentableRecordsComeBackByteForByte)
{
    for (int n = 0; n < Iterations(); ++n) {
        Record pc;
        int index = -1;
        DrawRepresentable(pc, index);
        const std::string text = Text(pc, 0, index);
        EXPECT_NE(text, "") << entry_.name << " writes nothing for a record of its layout";
        EXPECT_EQ(Normalised(Read(text, Record(entry_.size, 0), 0, index), index), pc) << entry_.name << "\n" << text;

        // The same record in the sensor's order prints the same lines and is read back.
        Record be = pc;
        conv_->SwapBytes(be.data(), 1, Sensor(index));
        be = Normalised(be, index);
        EXPECT_EQ(Text(be, 1, Sensor(index)), text) << entry_.name;
        EXPECT_EQ(Normalised(Read(text, Record(entry_.size, 0), 1, Sensor(index)), index), be) << entry_.name;
        Record back = be;
        conv_->SwapBytes(back.data(), 0, index);
        EXPECT_EQ(Normalised(back, index), pc) << entry_.name;
        if (HasFailure())
            return;
    }
}

TEST_P(ConverterProperty, TextOfAnyRecordSurvivesReadingBack)
{
    for (int n = 0; n < Iterations(); ++n) {
        Record pc;
        int index = -1;
        DrawAny(pc, index, RandomLimits::FirstPass);
        const std::string text = Text(pc, 0, index);
        EXPECT_EQ(Text(Read(text, pc, 0, index), 0, index), text) << entry_.name;

        Record be = pc;
        conv_->SwapBytes(be.data(), 1, Sensor(index));
        be = Normalised(be, index);
        EXPECT_EQ(Text(be, 1, Sensor(index)), text) << entry_.name;
        EXPECT_EQ(Text(Read(text, be, 1, Sensor(index)), 1, Sensor(index)), text) << entry_.name;
        if (HasFailure())
            return;
    }
}

TEST_P(ConverterProperty, TextFormNormalisesInOnePass)
{
    for (int n = 0; n < Iterations(); ++n) {
        Record x;
        int index = -1;
        DrawAny(x, index, RandomLimits::DoublesOnly);
        for (uint8_t swap : {0, 1}) {
            const int passed = swap == 1 ? Sensor(index) : index;
            const Record y = Read(Text(x, swap, passed), x, swap, passed);
            const std::string once = Text(y, swap, passed);
            EXPECT_EQ(Text(Read(once, y, swap, passed), swap, passed), once) << entry_.name << " swap " << int(swap);
        }
        if (HasFailure())
            return;
    }
}

TEST_P(ConverterProperty, SwapThereAndBackRestores)
{
    for (int n = 0; n < Iterations(); ++n) {
        Record x;
        int index = -1;
        DrawAny(x, index, RandomLimits::DoublesOnly);
        Record r = x;
        conv_->SwapBytes(r.data(), 1, Sensor(index));
        conv_->SwapBytes(r.data(), 0, index);
        EXPECT_EQ(Normalised(r, index), x) << entry_.name << ": flag 1, then 0";
        conv_->SwapBytes(r.data(), 0, index);
        conv_->SwapBytes(r.data(), 1, Sensor(index));
        EXPECT_EQ(Normalised(r, index), x) << entry_.name << ": flag 0, then 1";
        if (HasFailure())
            return;
    }
}

// Reading at each text version: old keys looked up where a row's window leaves the version
// out, a word's older order of flags. Whatever the version makes of the text, it does so
// alike in both byte orders, and what it leaves is carried through by the library's own
// text form.
TEST_P(ConverterProperty, ReadingAtEveryTextVersion)
{
    const std::vector<std::string> versions = TextVersionsToWalk();
    for (size_t v = 0; v < versions.size(); ++v) {
        const std::string& version = versions[v];
        for (const UnionMember* member : MembersToWalk()) {
            for (int n = 0; n < IterationsPerVersion(); ++n) {
                Record x;
                int index = -1;
                DrawAny(x, index, RandomLimits::FirstPass, member);
                const std::string text = Text(x, 0, index);
                // Over the record itself and over a record drawn for its text form.
                Record representable;
                int ignored = -1;
                DrawRepresentable(representable, ignored);
                std::vector<Record> starts{x, representable};
                if (Large())
                    starts = {starts[v % 2]};
                for (const Record& start : starts) {
                    // With swap 1 every value read or kept ends in the sensor's order.
                    SetTextVersion(version); // a record's reader may set it (the system file's)
                    const Record pc = Normalised(Read(text, start, 0, index), index);
                    SetTextVersion(version);
                    const Record be = Normalised(Read(text, start, 1, Sensor(index)), index);
                    EXPECT_EQ(be, SensorOrder(pc, index))
                        << entry_.name << " index " << index << " version " << version;

                    SetTextVersion(kLibraryVersionText);
                    const std::string once = Text(pc, 0, index);
                    EXPECT_EQ(Text(Read(once, pc, 0, index), 0, index), once)
                        << entry_.name << " index " << index << " read at version " << version;
                }
                if (HasFailure())
                    return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Converters, ConverterProperty, testing::ValuesIn(AllConverters()), record_test::ConverterName);

} // namespace
