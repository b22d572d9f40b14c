/*
 * Registers two table converters, each with the NormalisePresets instance made for its own table.
 */
#include "dll/modules/area_defect_parameters.h"

#include "dll/engine/conv_registry.h"
#include "dll/modules/preset_normalise.h"

RDA_REGISTER_TABLE_CONV(CAreaParameterConv, &NormalisePresets<kAreaParameterTable>);
RDA_REGISTER_TABLE_CONV(CDefectParamConv, &NormalisePresets<kDefectParamTable>);
