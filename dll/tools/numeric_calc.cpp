/*
 * Registers the calculation tool's converters; the operand takes the union macro because its class
 * derives from CUnionConv, not CTableConv.
 */
#include "dll/tools/numeric_calc.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CModuleElementInfoConv);
RDA_REGISTER_UNION_CONV(CNumericInfoConv);
RDA_REGISTER_TABLE_CONV(CNumericFormulaConv);
RDA_REGISTER_TABLE_CONV(CNumericJudgementConv);
RDA_REGISTER_TABLE_CONV(CNumericPermuteConv);
RDA_REGISTER_TABLE_CONV(CNumericSubstituteConv);
