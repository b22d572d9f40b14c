#pragma once
// The module table of an object type, the first block of its file: for each of the 128
// module slots the module's name, its type code and a parameter block of 1,736 bytes laid
// out as the type says. The text lists the slots one after the other, each with its name,
// its code and the lines of its parameters.
#include <cstdint>
#include <string>

#include "dll/engine/element_no_converter.h"
#include "dll/engine/record_engine.h"
#include "dll/enums/enum_tables.h"
#include "dll/modules/area_defect_parameters.h"
#include "dll/modules/blob_parameters.h"
#include "dll/modules/capture_parameters.h"
#include "dll/modules/control_parameters.h"
#include "dll/modules/edge_pitch_parameters.h"
#include "dll/modules/frame_parameters.h"
#include "dll/modules/gray_search_parameters.h"
#include "dll/modules/jump_parameters.h"
#include "dll/modules/lux_object_parameters.h"
#include "dll/modules/numeric_geometry_parameters.h"
#include "dll/modules/point_shift_parameters.h"
#include "dll/modules/search_tool_parameters.h"
#include "dll/modules/shape_parameters.h"

inline constexpr uint32_t kSetModuleSize = kModuleParametersOffset + kModuleCount * kModuleParameterSize;
inline constexpr uint32_t kModuleNameSize = 32;

inline constexpr bool kGetsDefaultCamera = true;
inline constexpr bool kOwnCamera = false;

// One module type's parameter block: the key of its lines, its converter with the bytes of
// the block it uses (those behind are never written, read or swapped), and whether it is
// given the DefaultCamera (the types whose camera field starts from it).
template <class Conv>
constexpr Field ModuleParameterOf(const char* key, uint32_t bytesUsed, bool getsDefaultCamera)
{
    const Field f = row::Conv(0, key, bytesUsed, &MakeConv<Conv>);
    return getsDefaultCamera ? f : f.WithoutDefaultCamera();
}

// The dispatch by type code. Codes 0 and outside 1 to 25 choose nothing: the block keeps
// its bytes. The keys of 1 to 14 end in "Parameter", those of 15 to 25 in "Param"; the
// jump module's key is spelled "JnmpParameter".
inline constexpr UnionMember kModuleParameterMembers[] = {
    {1, ModuleParameterOf<CCaptureParameterConv>("CaptureParameter", 1308, kOwnCamera)},
    {2, ModuleParameterOf<CTriggerParameterConv>("TriggerParameter", 12, kOwnCamera)},
    {3, ModuleParameterOf<CGraySearchParameterConv>("GraySearchParameter", 1736, kGetsDefaultCamera)},
    {4, ModuleParameterOf<CEdgeParameterConv>("EdgeParameter", 1380, kGetsDefaultCamera)},
    {5, ModuleParameterOf<CAreaParameterConv>("AreaParameter", 1340, kGetsDefaultCamera)},
    {6, ModuleParameterOf<CBlobParameterConv>("BlobParameter", 1492, kGetsDefaultCamera)},
    {7, ModuleParameterOf<CPositionParameterConv>("PositionParameter", 32, kGetsDefaultCamera)},
    {8, ModuleParameterOf<CPInParameterConv>("PInParameter", 16, kOwnCamera)},
    {9, ModuleParameterOf<CPOutParameterConv>("POutParameter", 34, kOwnCamera)},
    {10, ModuleParameterOf<CNumericParameterConv>("NumericParameter", 832, kOwnCamera)},
    {11, ModuleParameterOf<CGeometryParameterConv>("GeometryParameter", 160, kGetsDefaultCamera)},
    {12, ModuleParameterOf<CJnmpParameterConv>("JnmpParameter", 76, kOwnCamera)},
    {13, ModuleParameterOf<CWaitParameterConv>("WaitParameter", 4, kOwnCamera)},
    {14, ModuleParameterOf<CLuxParameterConv>("LuxParameter", 172, kGetsDefaultCamera)},
    {15, ModuleParameterOf<CASearchParamConv>("ASearchParam", 612, kGetsDefaultCamera)},
    {16, ModuleParameterOf<CCSearchParamConv>("CSearchParam", 1376, kGetsDefaultCamera)},
    {17, ModuleParameterOf<CDefectParamConv>("DefectParam", 1452, kGetsDefaultCamera)},
    {18, ModuleParameterOf<CJPOutParamConv>("JPOutParam", 228, kOwnCamera)},
    {19, ModuleParameterOf<CLSearchParamConv>("LSearchParam", 652, kGetsDefaultCamera)},
    {20, ModuleParameterOf<CShapeParamConv>("ShapeParam", 1488, kGetsDefaultCamera)},
    {21, ModuleParameterOf<CPitchParamConv>("PitchParam", 1280, kGetsDefaultCamera)},
    {22, ModuleParameterOf<CPointParamConv>("PointParam", 1440, kGetsDefaultCamera)},
    {23, ModuleParameterOf<CShiftParamConv>("ShiftParam", 1268, kGetsDefaultCamera)},
    {24, ModuleParameterOf<CFrameParamConv>("FrameParam", 1544, kGetsDefaultCamera)},
    {25, ModuleParameterOf<CObjectParamConv>("ObjectParam", 160, kGetsDefaultCamera)},
};
inline constexpr UnionTable kModuleParameterUnion{"ModuleParameter", kModuleParameterSize, kModuleParameterMembers};

// One parameter block; index: the module's type code in the record's byte order.
class CModuleParameterConv final : public CUnionConv<kModuleParameterUnion> {};

// A name holds at most 31 characters and its NUL; a field without a NUL (written by the
// sensor) is written whole, never past its 32 bytes. Module i's block follows its code i.
inline constexpr Field kSetModuleFields[] = {
    row::TextWrittenWhole(0, "Name", kModuleNameSize).Array(kModuleCount),
    row::Enum(kModuleTypeCodesOffset, "Code", kModuleCodeEnum).Array(kModuleCount),
    row::UnionPerElement(kModuleParametersOffset, "Parameter", kModuleParameterUnion, kModuleTypeCodesOffset, 4)
        .Array(kModuleCount),
};
inline constexpr RecordTable kSetModuleTable{
    .name = "Set_Module", .size = kSetModuleSize, .fields = kSetModuleFields, .linesByElement = true};

class CSetModuleConv final : public CRecordConv {
public:
    static constexpr const RecordTable& kTable = kSetModuleTable;

    void ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int index) override;
    // While the parameters are read, CurrentModuleTable points at the table as the whole
    // text gives it (read once beforehand), so an element reference of old data finds the
    // type of every module it names, before or after its own; when FromText returns the
    // pointer is what it was before.
    void FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key, int index) override;
    // The codes are converted first; each block then follows its code as converted (in the
    // sensor's order with flag 1), so a block is converted by its own type both ways.
    int SwapBytes(void* data, int flag, int index) override;
};

// The registry's normal form of one parameter block: its type's converter's, the type
// taken from the code in whichever byte order names one.
void NormaliseModuleParameter(uint8_t* block, int code);

// The registry's normal form of a module table: each module's block in the normal form of
// its type's converter, the type taken from the code in whichever byte order names one.
void NormaliseSetModule(uint8_t* record);
