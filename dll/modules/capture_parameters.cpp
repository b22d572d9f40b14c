/*
 * Registers the capture block's converter together with its preset normalising function.
 */
#include "dll/modules/capture_parameters.h"

#include "dll/engine/conv_registry.h"
#include "dll/modules/preset_normalise.h"

RDA_REGISTER_TABLE_CONV(CCaptureParameterConv, &NormalisePresets<kCaptureParameterTable>);
