#include "dll/tables/label_table.h"

#include <iterator>

const LabelRow LabelTable[] = {
#include "label_table_data.inc"
};
static_assert(std::size(LabelTable) == kLabelCount, "the label table must have every row");

const int LabelLanguage = 0;

const char* GetLabelText(int id)
{
    if (id < 0 || id >= kLabelCount)
        return "";
    return LabelTable[id].text[LabelLanguage];
}
