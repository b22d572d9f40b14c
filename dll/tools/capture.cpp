#include "dll/tools/capture.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerGammaBrightPoint{TableConvEntry<CGammaBrightPointConv>("CGammaBrightPointConv")};
const ConvRegistrar registerCaptureGamma{TableConvEntry<CCaptureGammaConv>("CCaptureGammaConv")};
const ConvRegistrar registerCaptureRange{TableConvEntry<CCaptureRangeConv>("CCaptureRangeConv")};
const ConvRegistrar registerRefrenceImage{TableConvEntry<CRefrenceImageConv>("CRefrenceImageConv")};
const ConvRegistrar registerCalibration{TableConvEntry<CCalibrationConv>("CCalibrationConv")};
} // namespace
