// Every image-tool parameter block is in the converter registry under its class name with
// the bytes it uses of the module's 1,736 (so the table check, the text and byte-order
// properties and the hostile-text walk cover it).
#include <gtest/gtest.h>

#include "tests/dll/record_test_support.h"

namespace {

TEST(ImageToolBlocks, EveryBlockIsRegisteredWithTheBytesItUses)
{
    const record_test::ExpectedRegistration blocks[] = {
        {"CCaptureParameterConv", 1308}, {"CGraySearchParameterConv", 1736}, {"CASearchParamConv", 612},
        {"CCSearchParamConv", 1376},     {"CLSearchParamConv", 652},          {"CEdgeParameterConv", 1380},
        {"CPitchParamConv", 1280},       {"CLuxParameterConv", 172},          {"CObjectParamConv", 160},
        {"CAreaParameterConv", 1340},    {"CDefectParamConv", 1452},          {"CShapeParamConv", 1488},
        {"CPointParamConv", 1440},       {"CShiftParamConv", 1268},
    };
    record_test::ExpectRegistered(blocks);
}

} // namespace
