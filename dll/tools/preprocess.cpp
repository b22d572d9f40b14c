#include "dll/tools/preprocess.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerMagnification{TableConvEntry<CMagnificationConv>("CMagnificationConv")};
const ConvRegistrar registerGraySetting{TableConvEntry<CGraySettingConv>("CGraySettingConv")};
const ConvRegistrar registerFilterDetail{TableConvEntry<CFilterDetailConv>("CFilterDetailConv")};
const ConvRegistrar registerFilterSetting{TableConvEntry<CFilterSettingConv>("CFilterSettingConv")};
const ConvRegistrar registerPreprocessStep{TableConvEntry<CPreprocessStepConv>("CPreprocessStepConv")};
const ConvRegistrar registerPreprocessOperation{TableConvEntry<CPreprocessOperationConv>("CPreprocessOperationConv")};
const ConvRegistrar registerPreprocess{TableConvEntry<CPreprocessConv>("CPreprocessConv")};
const ConvRegistrar registerBinarizeInvert{TableConvEntry<CBinarizeInvertConv>("CBinarizeInvertConv")};
const ConvRegistrar registerNoiseRemove{TableConvEntry<CNoiseRemoveConv>("CNoiseRemoveConv")};
} // namespace
