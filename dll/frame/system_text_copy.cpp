/*
 * One static ConvRegistrar object takes the table entry of CTextCopyConv.
 */
#include "dll/frame/system_text_copy.h"

#include "dll/frame/conv_registry.h"

namespace {
const ConvRegistrar registerTextCopy{TableConvEntry<CTextCopyConv>("CTextCopyConv")};
} // namespace
