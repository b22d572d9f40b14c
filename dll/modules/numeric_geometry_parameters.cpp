#include "dll/modules/numeric_geometry_parameters.h"

#include "dll/engine/conv_registry.h"

namespace {

// A camera, kind or coordinate code without a name reads back as its preset.
void NormaliseGeometryParameter(uint8_t* record)
{
    PresetNamelessCodes(kGeometryParameterTable, record);
}

} // namespace

RDA_REGISTER_TABLE_CONV(CNumericParameterConv);
RDA_REGISTER_TABLE_CONV(CGeometryParameterConv, &NormaliseGeometryParameter);
