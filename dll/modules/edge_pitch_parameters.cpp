/*
 * Registers the edge and pitch block converters, each with preset normalising over its own table.
 */
#include "dll/modules/edge_pitch_parameters.h"

#include "dll/engine/conv_registry.h"
#include "dll/modules/preset_normalise.h"

RDA_REGISTER_TABLE_CONV(CEdgeParameterConv, &NormalisePresets<kEdgeParameterTable>);
RDA_REGISTER_TABLE_CONV(CPitchParamConv, &NormalisePresets<kPitchParamTable>);
