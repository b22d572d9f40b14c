#include "dll/system/system_camera.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerDistortionCapture{TableConvEntry<CDistortionCaptureConv>("CDistortionCaptureConv")};
const ConvRegistrar registerDistortionBinary{TableConvEntry<CDistortionBinaryConv>("CDistortionBinaryConv")};
const ConvRegistrar registerDistortionMark{TableConvEntry<CDistortionMarkConv>("CDistortionMarkConv")};
const ConvRegistrar registerCameraDistortion{TableConvEntry<CCameraDistortionConv>("CCameraDistortionConv")};
const ConvRegistrar registerStCamera{TableConvEntry<CStCameraConv>("CStCameraConv")};
} // namespace
