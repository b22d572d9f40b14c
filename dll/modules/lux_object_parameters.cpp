/*
 * Registers both tools' converters, each with NormalisePresets instantiated for its own table.
 */
#include "dll/modules/lux_object_parameters.h"

#include "dll/engine/conv_registry.h"
#include "dll/modules/preset_normalise.h"

RDA_REGISTER_TABLE_CONV(CLuxParameterConv, &NormalisePresets<kLuxParameterTable>);
RDA_REGISTER_TABLE_CONV(CObjectParamConv, &NormalisePresets<kObjectParamTable>);
