// Properties of every converter, over the synthetic records of record_test_support.h and
// every converter in the registry: the text form carries representable records through
// unchanged in both byte orders, normalises any record after one pass, and SwapBytes there
// and back restores the record.
#include <gtest/gtest.h>

#include <vector>

#include "tests/dll/record_test_support.h"

// Test names and failure messages show a converter by its name, not its bytes.
void PrintTo(const ConvRegistration& entry, std::ostream* out)
{
    *out << entry.name;
}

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
        conv_ = entry_.make();
        rng_.seed(20240611u);
        // Root records start their own key; the others get their complete key.
        key_ = entry_.table && entry_.table->rootKey ? "" : "K.Field";
    }

    int Iterations() const { return entry_.size > 16384 ? 2 : 40; }

    Record Normalised(Record r) const
    {
        if (entry_.normalise)
            entry_.normalise(r.data());
        return r;
    }

    // A record whose every value the text form represents, in the PC's order, and the
    // index its converter is called with (a union's selector).
    bool DrawRepresentable(Record& r, int& index)
    {
        r.assign(entry_.size, 0);
        index = -1;
        if (entry_.table) {
            record_test::DrawRepresentable(*entry_.table, r.data(), rng_);
        } else if (entry_.unionTable) {
            index = DrawRepresentableUnion(*entry_.unionTable, r.data(), rng_);
        } else if (entry_.enumDef) {
            const auto& members = entry_.enumDef->members;
            const int32_t value = members[rng_() % members.size()].value;
            StoreWidth(r.data(), entry_.size, value);
        } else {
            return false;
        }
        r = Normalised(r);
        return true;
    }

    // Random bytes within the limits (record_test_support.h), with a member's selector for a
    // union converter.
    void DrawAny(Record& r, int& index, RandomLimits limits)
    {
        r.resize(entry_.size);
        for (auto& b : r)
            b = static_cast<uint8_t>(rng_());
        index = -1;
        if (entry_.table)
            DrawRandom(*entry_.table, r.data(), rng_, limits);
        if (entry_.unionTable && !entry_.unionTable->members.empty()) {
            const UnionMember& m = entry_.unionTable->members[rng_() % entry_.unionTable->members.size()];
            index = m.selector;
            DrawRandomRows(std::span<const Field>(&m.field, 1), r.data(), entry_.size, rng_, limits);
        }
        r = Normalised(r);
    }

    std::string Text(const Record& r, uint8_t swap, int index) { return TextOf(*conv_, r.data(), swap, key_, index); }

    Record Read(const std::string& text, Record start, uint8_t swap, int index)
    {
        const ParamKeyMap map = MapOf(text);
        conv_->FromText(&map, start.data(), swap, key_, index);
        return start;
    }

    // The index in the sensor's order, as an owner hands it over with swap or flag 1.
    static int Sensor(int index) { return index == -1 ? -1 : static_cast<int32_t>(SwapLong(static_cast<uint32_t>(index))); }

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
        if (!DrawRepresentable(pc, index))
            GTEST_SKIP() << entry_.name << " has no layout to draw from";
        const std::string text = Text(pc, 0, index);
        EXPECT_EQ(Normalised(Read(text, Record(entry_.size, 0), 0, index)), pc) << entry_.name << "\n" << text;

        // The same record in the sensor's order prints the same lines and is read back.
        Record be = pc;
        conv_->SwapBytes(be.data(), 1, Sensor(index));
        be = Normalised(be);
        EXPECT_EQ(Text(be, 1, Sensor(index)), text) << entry_.name;
        EXPECT_EQ(Normalised(Read(text, Record(entry_.size, 0), 1, Sensor(index))), be) << entry_.name;
        Record back = be;
        conv_->SwapBytes(back.data(), 0, index);
        EXPECT_EQ(Normalised(back), pc) << entry_.name;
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
        be = Normalised(be);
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
        EXPECT_EQ(Normalised(r), x) << entry_.name << ": flag 1, then 0";
        conv_->SwapBytes(r.data(), 0, index);
        conv_->SwapBytes(r.data(), 1, Sensor(index));
        EXPECT_EQ(Normalised(r), x) << entry_.name << ": flag 0, then 1";
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Converters, ConverterProperty, testing::ValuesIn(AllConverters()),
                         [](const testing::TestParamInfo<ConvRegistration>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
