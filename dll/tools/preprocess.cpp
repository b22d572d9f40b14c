/*
 * Registers the preprocessing converters, from the single magnification up to the 420-byte record
 * that nests it, plus the separate binarize and noise-removal records.
 */
#include "dll/tools/preprocess.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CMagnificationConv);
RDA_REGISTER_TABLE_CONV(CGraySettingConv);
RDA_REGISTER_TABLE_CONV(CFilterDetailConv);
RDA_REGISTER_TABLE_CONV(CFilterSettingConv);
RDA_REGISTER_TABLE_CONV(CPreprocessStepConv);
RDA_REGISTER_TABLE_CONV(CPreprocessOperationConv);
RDA_REGISTER_TABLE_CONV(CPreprocessConv);
RDA_REGISTER_TABLE_CONV(CBinarizeInvertConv);
RDA_REGISTER_TABLE_CONV(CNoiseRemoveConv);
