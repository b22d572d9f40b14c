/*
 * Registers eight table converters for sensor output and module references; none adds code, so a
 * layout change belongs in the header's field tables.
 */
#include "dll/tools/output_references.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(COutputTotalConv);
RDA_REGISTER_TABLE_CONV(COutputDataConv);
RDA_REGISTER_TABLE_CONV(CSelectMeasurementConv);
RDA_REGISTER_TABLE_CONV(COutputImageConv);
RDA_REGISTER_TABLE_CONV(CJumpObjectConv);
RDA_REGISTER_TABLE_CONV(CJudgeModuleConv);
RDA_REGISTER_TABLE_CONV(CPositionAdjustConv);
RDA_REGISTER_TABLE_CONV(CModuleObjectDetailesConv);
