#include "dll/modules/blob_parameters.h"

#include <cstddef>
#include <iterator>

#include "dll/engine/conv_registry.h"
#include "dll/engine/element_no_converter.h"
#include "dll/engine/field_access.h"
#include "dll/modules/preset_normalise.h"

RDA_REGISTER_TABLE_CONV(CBlobParameterConv, &NormalisePresets<kBlobParameterTable>);

namespace {

constexpr FieldRef kItemWord = FieldAt(kBlobParameterTable, "BlobItems.BlobItem");
constexpr FieldRef kLabelNum = FieldAt(kBlobParameterTable, "BlobDetailes.BlobDetailLabelNum");

// The result element groups in item order, as old data numbered them: the number of labels,
// then area, periphery, Feret diameter X and Y, centre of gravity X and Y, centre X and Y
// and angle (one element per label plus two in value references), then deviation X and Y.
// A group exists when its item bit is set.
struct Group {
    int bit;
    bool perLabel;
};
constexpr Group kGroups[] = {
    {0, false}, {1, true}, {2, true}, {3, true}, {3, true}, {4, true},
    {4, true},  {5, true}, {5, true}, {6, true}, {7, false}, {7, false},
};
// The total area, which the current numbering puts right after the number of labels.
constexpr int kTotalAreaBit = 8;

bool HasBit(uint32_t itemMask, int bit)
{
    return (itemMask >> bit & 1u) != 0;
}

// The new number of old element elementNo, each group perLabel elements wide where it has
// one per label: located as the place inside its group, then counted again with the total
// area inserted. Numbers that designate no element stay; so does every number when the
// groups would have no width, which old data with a label count below -1 claims.
int Renumber(uint32_t itemMask, int elementNo, int perLabel)
{
    if (elementNo < 0 || perLabel <= 0)
        return elementNo;
    int start = 0;
    size_t group = std::size(kGroups);
    for (size_t g = 0; g < std::size(kGroups); ++g) {
        if (!HasBit(itemMask, kGroups[g].bit))
            continue;
        const int width = kGroups[g].perLabel ? perLabel : 1;
        if (elementNo < start + width) {
            group = g;
            break;
        }
        start += width;
    }
    if (group == std::size(kGroups))
        return elementNo;
    int number = 0;
    for (size_t g = 0; g < std::size(kGroups); ++g) {
        if (g == 1 && HasBit(itemMask, kTotalAreaBit))
            ++number;
        if (!HasBit(itemMask, kGroups[g].bit))
            continue;
        if (g == group)
            return number + (elementNo - start);
        number += kGroups[g].perLabel ? perLabel : 1;
    }
    return elementNo;
}

const ElementNoRuleRegistrar kRenumbering{6, &CBlobParameterConv::ConvertOldElementNo};

} // namespace

int CBlobParameterConv::ConvertOldValueElementNo(uint32_t itemMask, int elementNo, int16_t labelNum)
{
    // The width is counted in 16 bits: a label count of 32766 or more wraps to no width.
    const auto perLabel = static_cast<int16_t>(labelNum + 2);
    return Renumber(itemMask, elementNo, perLabel);
}

int CBlobParameterConv::ConvertOldJudgeElementNo(uint32_t itemMask, int elementNo)
{
    return Renumber(itemMask, elementNo, 1);
}

int CBlobParameterConv::ConvertOldElementNo(int version, int moduleIndex, int elementNo, const void* moduleTable,
                                            int referenceKind, uint8_t swap)
{
    if (version >= 5000000)
        return elementNo;
    const uint8_t* block = ModuleParameterBlock(moduleTable, moduleIndex);
    if (!block)
        return elementNo;
    const auto itemMask = static_cast<uint32_t>(ReadInt(block, kItemWord, swap));
    switch (referenceKind) {
    case 0:
        return ConvertOldValueElementNo(itemMask, elementNo, static_cast<int16_t>(ReadInt(block, kLabelNum, swap)));
    case 1:
        return ConvertOldJudgeElementNo(itemMask, elementNo);
    default:
        return elementNo;
    }
}
