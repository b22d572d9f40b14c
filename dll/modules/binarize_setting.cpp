/*
 * Registers the converters for the binarize setting and its Target union.
 */
#include "dll/modules/binarize_setting.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_UNION_CONV(CTargetConv);
RDA_REGISTER_TABLE_CONV(CBinarizeSettingConv);
