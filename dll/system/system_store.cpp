/*
 * Registers the converters for the store mode and the reference-image coding.
 */
#include "dll/system/system_store.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CStStoreConv);
RDA_REGISTER_TABLE_CONV(CJpeg2000Conv);
RDA_REGISTER_TABLE_CONV(CRefImageConv);
