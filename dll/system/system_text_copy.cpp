/*
 * Registers the text-copy converter, whose record takes 32 * 32 + 20 * 2 = 1064 bytes.
 */
#include "dll/system/system_text_copy.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CTextCopyConv);
