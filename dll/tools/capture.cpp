/*
 * Registers the capture tool's five record converters with the engine, one per table.
 */
#include "dll/tools/capture.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CGammaBrightPointConv);
RDA_REGISTER_TABLE_CONV(CCaptureGammaConv);
RDA_REGISTER_TABLE_CONV(CCaptureRangeConv);
RDA_REGISTER_TABLE_CONV(CRefrenceImageConv);
RDA_REGISTER_TABLE_CONV(CCalibrationConv);
