/*
 * Registers the converters for StIo and the three records nested in it.
 */
#include "dll/system/system_io.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CSystemTriggerConv);
RDA_REGISTER_TABLE_CONV(CSystemOutputConv);
RDA_REGISTER_TABLE_CONV(CSystemFlashConv);
RDA_REGISTER_TABLE_CONV(CStIoConv);
