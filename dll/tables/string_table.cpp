#include "dll/tables/string_table.h"

#include <iterator>

#include "dll/tables/label_table.h"

namespace {

// Rows from kFirstString on, without a gap; converted to code page 932 at build time.
constexpr int kFirstString = 1000;
const LabelRow kStringTable[] = {
#include "string_table_data.inc"
};

} // namespace

const char* GetStringResource(int id, bool japanese)
{
    if (id < kFirstString || id >= kFirstString + static_cast<int>(std::size(kStringTable)))
        return "";
    return kStringTable[id - kFirstString].text[japanese ? 0 : 1];
}
