#include "dll/modules/jump_parameters.h"

#include "dll/engine/conv_registry.h"

namespace {

// A method or judgement code without a name reads back as its preset.
void NormaliseJnmpParameter(uint8_t* record)
{
    PresetNamelessCodes(kJnmpParameterTable, record);
}

} // namespace

RDA_REGISTER_TABLE_CONV(CJnmpParameterConv, &NormaliseJnmpParameter);
RDA_REGISTER_TABLE_CONV(CJPOutParamConv);
