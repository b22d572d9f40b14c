#include "dll/tools/run_settings.h"

#include "dll/engine/byte_order.h"
#include "dll/engine/conv_registry.h"
#include "dll/engine/text_version.h"

namespace {

// Where each of the five moved frame flags lay in the older order.
struct MovedFlag {
    int now;
    int before;
};
constexpr MovedFlag kMovedFrameFlags[] = {{8, 12}, {9, 8}, {10, 11}, {11, 10}, {12, 9}};

// The word kept with its flags 8 to 12 taken from a word in the older order.
uint32_t FrameWordFromOldOrder(uint32_t kept, uint32_t oldOrder)
{
    uint32_t word = kept;
    for (const MovedFlag& flag : kMovedFrameFlags) {
        word &= ~(1u << flag.now);
        word |= ((oldOrder >> flag.before) & 1u) << flag.now;
    }
    return word;
}

} // namespace

void CFrameRunSettingConv::FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key,
                                    int index)
{
    if (!data)
        return;
    if (TextVersionNumber() >= kFrameFlagOrderVersion) {
        CTableConv::FromText(map, data, swap, key, index);
        return;
    }
    // The text's word (or, without a line, the stored one) as it stands, then the stored
    // word with the five flags taken from it, mirrored like any word when swap is 1.
    const uint32_t stored = LoadField<uint32_t>(data);
    uint32_t read = stored;
    CTableConv::FromText(map, &read, 0, key, index);
    uint32_t word = FrameWordFromOldOrder(stored, read);
    if (swap == 1)
        word = ReverseBitsPerByte(word);
    StoreField(data, word);
}

RDA_REGISTER_TABLE_CONV(CCaptureRunSettingConv);
RDA_REGISTER_TABLE_CONV(CGSearchRunSettingConv);
RDA_REGISTER_TABLE_CONV(CEdgeRunSettingConv);
RDA_REGISTER_TABLE_CONV(CAreaRunSettingConv);
RDA_REGISTER_TABLE_CONV(CBlobRunSettingConv);
RDA_REGISTER_TABLE_CONV(CPositionRunSettingConv);
RDA_REGISTER_TABLE_CONV(CPInRunSettingConv);
RDA_REGISTER_TABLE_CONV(CPOutRunSettingConv);
RDA_REGISTER_TABLE_CONV(CNumericRunSettingConv);
RDA_REGISTER_TABLE_CONV(CGeometryRunSettingConv);
RDA_REGISTER_TABLE_CONV(CJumpRunSettingConv);
RDA_REGISTER_TABLE_CONV(CLuxRunSettingConv);
RDA_REGISTER_TABLE_CONV(CASearchRunSettingConv);
RDA_REGISTER_TABLE_CONV(CCSearchRunSettingConv);
RDA_REGISTER_TABLE_CONV(CDefectRunSettingConv);
RDA_REGISTER_TABLE_CONV(CJPOutRunSettingConv);
RDA_REGISTER_TABLE_CONV(CLSearchRunSettingConv);
RDA_REGISTER_TABLE_CONV(CShapeRunSettingConv);
RDA_REGISTER_TABLE_CONV(CPitchRunSettingConv);
RDA_REGISTER_TABLE_CONV(CPointRunSettingConv);
RDA_REGISTER_TABLE_CONV(CShiftRunSettingConv);
RDA_REGISTER_TABLE_CONV(CObjectRunSettingConv);
RDA_REGISTER_TABLE_CONV(CFrameRunSettingConv);
RDA_REGISTER_UNION_CONV(CRunSettingConv);
