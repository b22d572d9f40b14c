#pragma once
// The converter of one enumerated field: its whole record is the field. A parent calls it
// with the field's address and the field's complete key; every enumeration class of the
// setting data is this converter over its definition:
//
//   using CCameraEnum = CEnumConv<kCameraEnum>;
#include "dll/engine/enum_def.h"
#include "dll/engine/record_engine.h"

template <const EnumDef& Def>
class CEnumConv : public CRecordConv {
public:
    static constexpr const EnumDef& kDef = Def;

    void ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int) override
    {
        EnumFieldToText(Def, data, out, swap, key);
    }
    void FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key, int) override
    {
        EnumFieldFromText(Def, map, data, swap, key);
    }
    // 32-bit classes reverse the field whatever flag and index; byte classes do nothing.
    int SwapBytes(void* data, int, int) override { return data ? EnumFieldSwapBytes(Def, data) : 0; }
};
