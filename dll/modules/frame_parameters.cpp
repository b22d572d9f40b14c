/*
 * Registers the frame block's converter and renumbers element references from old data.
 * ConvertOldElementNo, registered as the rule for type 24, picks a mapping by reference kind.
 * Values and judgements go through lookup tables, adjustments through one special case.
 */
#include "dll/modules/frame_parameters.h"

#include <cstddef>

#include "dll/engine/conv_registry.h"
#include "dll/engine/element_no_converter.h"
#include "dll/modules/preset_normalise.h"

RDA_REGISTER_TABLE_CONV(CFrameParamConv, &NormalisePresets<kFrameParamTable>);

namespace {

// The new numbers of old elements 0 to 6, by place.
constexpr int kNewValueElement[] = {3, 6, 15, 18, 12, 9, 0};
// Each entry is a third of the value entry at its place: old 2 gives 5 here, 15 there.
constexpr int kNewJudgeElement[] = {1, 2, 5, 6, 4, 3, 0};

template <size_t N>
int MapOld(const int (&newNumbers)[N], int elementNo)
{
    // This check also keeps the index inside the array.
    if (elementNo < 0 || elementNo >= static_cast<int>(N))
        return elementNo;
    return newNumbers[elementNo];
}

// An adjustment's old element 0 is element 2 now; the others kept their numbers.
int ConvertOldAdjustElementNo(int elementNo)
{
    return elementNo == 0 ? 2 : elementNo;
}

const ElementNoRuleRegistrar kRenumbering{24, &CFrameParamConv::ConvertOldElementNo};

} // namespace

int CFrameParamConv::ConvertOldValueElementNo(int elementNo)
{
    return MapOld(kNewValueElement, elementNo);
}

int CFrameParamConv::ConvertOldJudgeElementNo(int elementNo)
{
    return MapOld(kNewJudgeElement, elementNo);
}

int CFrameParamConv::ConvertOldElementNo(int version, int, int elementNo, const void*, int referenceKind, uint8_t)
{
    // Current numbers must leave here: value element 3 would otherwise become 18.
    if (version >= 5000000)
        return elementNo;
    switch (referenceKind) {
    case 0:
        return ConvertOldValueElementNo(elementNo);
    case 1:
        return ConvertOldJudgeElementNo(elementNo);
    case 2:
    case 3:
    case 4:
        return ConvertOldAdjustElementNo(elementNo);
    default:
        return elementNo;
    }
}
