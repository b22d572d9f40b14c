#include "dll/system/system_store.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerStStore{TableConvEntry<CStStoreConv>("CStStoreConv")};
const ConvRegistrar registerJpeg2000{TableConvEntry<CJpeg2000Conv>("CJpeg2000Conv")};
const ConvRegistrar registerRefImage{TableConvEntry<CRefImageConv>("CRefImageConv")};
} // namespace
