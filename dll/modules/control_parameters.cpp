#include "dll/modules/control_parameters.h"

#include "dll/engine/conv_registry.h"

namespace {

// An adjustment mode without a name reads back as its preset.
void NormalisePositionParameter(uint8_t* record)
{
    PresetNamelessCodes(kPositionParameterTable, record);
}

} // namespace

RDA_REGISTER_TABLE_CONV(CTriggerParameterConv);
RDA_REGISTER_TABLE_CONV(CWaitParameterConv);
RDA_REGISTER_TABLE_CONV(CPInParameterConv);
RDA_REGISTER_TABLE_CONV(CPOutParameterConv);
RDA_REGISTER_TABLE_CONV(CPositionParameterConv, &NormalisePositionParameter);
