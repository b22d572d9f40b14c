#include "dll/system/system_text_copy.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerTextCopy{TableConvEntry<CTextCopyConv>("CTextCopyConv")};
} // namespace
