/*
 * Registers the shape block's converter with NormalisePresets over its field table.
 */
#include "dll/modules/shape_parameters.h"

#include "dll/engine/conv_registry.h"
#include "dll/modules/preset_normalise.h"

RDA_REGISTER_TABLE_CONV(CShapeParamConv, &NormalisePresets<kShapeParamTable>);
