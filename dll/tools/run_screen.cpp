/*
 * Registers the window setting and camera zoom converters, both plain table records.
 */
#include "dll/tools/run_screen.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CWindowSettingConv);
RDA_REGISTER_TABLE_CONV(CRunZoomConv);
