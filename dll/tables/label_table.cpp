/*
 * Serves label texts by id from one constant table, first telling an optional observer the id,
 * even one out of range.
 */
#include "dll/tables/label_table.h"

#include <atomic>
#include <iterator>

// The initializer sets the size, so the assertion counts real rows; a stated size would fill
// missing ones with nulls.
const LabelRow LabelTable[] = {
#include "label_table_data.inc"
};
static_assert(std::size(LabelTable) == kLabelCount, "the label table must have every row");

const int LabelLanguage = 0;

namespace {
std::atomic<LabelLookupObserver> gLookupObserver{nullptr};
} // namespace

void SetLabelLookupObserver(LabelLookupObserver observer)
{
    gLookupObserver.store(observer, std::memory_order_relaxed);
}

const char* GetLabelText(int id)
{
    if (const LabelLookupObserver observer = gLookupObserver.load(std::memory_order_relaxed))
        observer(id);
    if (id < 0 || id >= kLabelCount)
        return "";
    return LabelTable[id].text[LabelLanguage];
}
