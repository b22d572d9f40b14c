/*
 * Registers the converters for the start-up, password and measurement-error records.
 */
#include "dll/system/system_startup.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CStStartupConv);
RDA_REGISTER_TABLE_CONV(CStPasswordConv);
RDA_REGISTER_TABLE_CONV(CStErrorConv);
