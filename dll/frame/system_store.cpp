/*
 * Static ConvRegistrar objects take the table entries of three converter classes, each under its
 * class name.
 */
#include "dll/frame/system_store.h"

#include "dll/frame/conv_registry.h"

namespace {
const ConvRegistrar registerStStore{TableConvEntry<CStStoreConv>("CStStoreConv")};
const ConvRegistrar registerJpeg2000{TableConvEntry<CJpeg2000Conv>("CJpeg2000Conv")};
const ConvRegistrar registerRefImage{TableConvEntry<CRefImageConv>("CRefImageConv")};
} // namespace
