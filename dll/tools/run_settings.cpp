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

const ConvRegistrar registerCaptureRunSetting{TableConvEntry<CCaptureRunSettingConv>("CCaptureRunSettingConv")};
const ConvRegistrar registerGSearchRunSetting{TableConvEntry<CGSearchRunSettingConv>("CGSearchRunSettingConv")};
const ConvRegistrar registerEdgeRunSetting{TableConvEntry<CEdgeRunSettingConv>("CEdgeRunSettingConv")};
const ConvRegistrar registerAreaRunSetting{TableConvEntry<CAreaRunSettingConv>("CAreaRunSettingConv")};
const ConvRegistrar registerBlobRunSetting{TableConvEntry<CBlobRunSettingConv>("CBlobRunSettingConv")};
const ConvRegistrar registerPositionRunSetting{TableConvEntry<CPositionRunSettingConv>("CPositionRunSettingConv")};
const ConvRegistrar registerPInRunSetting{TableConvEntry<CPInRunSettingConv>("CPInRunSettingConv")};
const ConvRegistrar registerPOutRunSetting{TableConvEntry<CPOutRunSettingConv>("CPOutRunSettingConv")};
const ConvRegistrar registerNumericRunSetting{TableConvEntry<CNumericRunSettingConv>("CNumericRunSettingConv")};
const ConvRegistrar registerGeometryRunSetting{TableConvEntry<CGeometryRunSettingConv>("CGeometryRunSettingConv")};
const ConvRegistrar registerJumpRunSetting{TableConvEntry<CJumpRunSettingConv>("CJumpRunSettingConv")};
const ConvRegistrar registerLuxRunSetting{TableConvEntry<CLuxRunSettingConv>("CLuxRunSettingConv")};
const ConvRegistrar registerASearchRunSetting{TableConvEntry<CASearchRunSettingConv>("CASearchRunSettingConv")};
const ConvRegistrar registerCSearchRunSetting{TableConvEntry<CCSearchRunSettingConv>("CCSearchRunSettingConv")};
const ConvRegistrar registerDefectRunSetting{TableConvEntry<CDefectRunSettingConv>("CDefectRunSettingConv")};
const ConvRegistrar registerJPOutRunSetting{TableConvEntry<CJPOutRunSettingConv>("CJPOutRunSettingConv")};
const ConvRegistrar registerLSearchRunSetting{TableConvEntry<CLSearchRunSettingConv>("CLSearchRunSettingConv")};
const ConvRegistrar registerShapeRunSetting{TableConvEntry<CShapeRunSettingConv>("CShapeRunSettingConv")};
const ConvRegistrar registerPitchRunSetting{TableConvEntry<CPitchRunSettingConv>("CPitchRunSettingConv")};
const ConvRegistrar registerPointRunSetting{TableConvEntry<CPointRunSettingConv>("CPointRunSettingConv")};
const ConvRegistrar registerShiftRunSetting{TableConvEntry<CShiftRunSettingConv>("CShiftRunSettingConv")};
const ConvRegistrar registerObjectRunSetting{TableConvEntry<CObjectRunSettingConv>("CObjectRunSettingConv")};
const ConvRegistrar registerFrameRunSetting{TableConvEntry<CFrameRunSettingConv>("CFrameRunSettingConv")};
const ConvRegistrar registerRunSetting{UnionConvEntry<CRunSettingConv>("CRunSettingConv")};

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
