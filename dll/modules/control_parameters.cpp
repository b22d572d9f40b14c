#include "dll/modules/control_parameters.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CWaitParameterConv);
RDA_REGISTER_TABLE_CONV(CPInParameterConv);
RDA_REGISTER_TABLE_CONV(CPOutParameterConv);
