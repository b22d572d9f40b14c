/*
 * Registers the camera block's converters, the distortion parts ahead of the records that nest
 * them.
 */
#include "dll/system/system_camera.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CDistortionCaptureConv);
RDA_REGISTER_TABLE_CONV(CDistortionBinaryConv);
RDA_REGISTER_TABLE_CONV(CDistortionMarkConv);
RDA_REGISTER_TABLE_CONV(CCameraDistortionConv);
RDA_REGISTER_TABLE_CONV(CStCameraConv);
