/*
 * Registers the converters of the blob, defect and shape records. Each class gets its layout from
 * the table named in its base class, not from code here.
 */
#include "dll/tools/blob_defect_shape.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CBlobItemConv);
RDA_REGISTER_TABLE_CONV(CDefectItemConv);
RDA_REGISTER_TABLE_CONV(CShapeItemsConv);
RDA_REGISTER_TABLE_CONV(CBlobNoiseRemoveConv);
RDA_REGISTER_TABLE_CONV(CDeviateSettingConv);
RDA_REGISTER_TABLE_CONV(CBlobDetailConv);
RDA_REGISTER_TABLE_CONV(CDefectDetailesConv);
RDA_REGISTER_TABLE_CONV(CShapeDetailesConv);
RDA_REGISTER_TABLE_CONV(CBlobJudgeConv);
RDA_REGISTER_TABLE_CONV(CDefectJudgeConv);
RDA_REGISTER_TABLE_CONV(CShapeJudgementConv);
