/*
 * Holds the constant data that ties screen identifiers to names, one array per category, and hands
 * out the category table that spans them. A lookup by number picks a category by its range and
 * then scans its rows; a lookup by name picks it by the text before the first "_" and then
 * compares whole names. Both stop at the first category that fits, so ranges must not overlap and
 * category names must be unique. The text form of the data stores these names, so after a spelling
 * change, text written earlier no longer finds its screen.
 */
#include "dll/tables/screen_id_tables.h"

namespace {

// Zero is a real screen here, not a mark for "none": a zeroed field is written as "IDLE", not as
// an empty value.
constexpr ScreenIdEntry kIdleScreens[] = {
    {0, "IDLE"},
};

// Each row states its identifier, because the lookups never derive it from the position:
// "Mode_Password" is at index 2 but has identifier 3.
constexpr ScreenIdEntry kModeScreens[] = {
    {1, "Mode_Top"},
    {2, "Mode_ConfirmSave"},
    {3, "Mode_Password"},
    {4, "Mode_PasswordError"},
    {5, "Mode_ModuleError"},
};

// "Run_Setting" is also the beginning of the two names after it. Whole names are compared, so it
// gives 17 and never 18 or 19.
constexpr ScreenIdEntry kRunScreens[] = {
    {6, "Run_Top"},
    {7, "Run_Standard"},
    {8, "Run_Judge"},
    {9, "Run_MicroPLC"},
    {10, "Run_Statistic"},
    {11, "Run_Custom"},
    {12, "Run_Measure"},
    {13, "Run_HighSpeedNoJudge"},
    {14, "Run_HighSpeedJudge"},
    {15, "Run_ErrorLog"},
    {16, "Run_Variable"},
    {17, "Run_Setting"},
    {18, "Run_SettingJudge"},
    {19, "Run_SettingCount"},
    {20, "Run_Message"},
};

// This category is separate from "Custom" (333 to 338). The category part must match in full, so
// "CustomMenu_Top" is not looked for among the "Custom" names.
constexpr ScreenIdEntry kCustomMenuScreens[] = {
    {21, "CustomMenu_Top"},
    {22, "CustomMenu_ModuleError"},
};

// With a single screen, the first and last identifier in the category table are both 23.
constexpr ScreenIdEntry kSettingScreens[] = {
    {23, "Setting_Top"},
};

// The words after the prefix are keys and not captions. "System_PLCLinkVelmo" and
// "System_PLCLinkYokokawa" must be given in just this spelling to be found.
constexpr ScreenIdEntry kSystemScreens[] = {
    {24, "System_Top"},
    {25, "System_Camera"},
    {26, "System_CameraType"},
    {27, "System_CameraTypeConfirm"},
    {28, "System_CameraTypeConfirmNint"},
    {29, "System_CameraDistortion"},
    {30, "System_IO"},
    {31, "System_IOTrigger"},
    {32, "System_IOTriggerConfirm"},
    {33, "System_IOTriggerConfirmInit"},
    {34, "System_IOIn"},
    {35, "System_IOOut"},
    {36, "System_IOStrobe"},
    {37, "System_SerialPort"},
    {38, "System_SerialPortRS232C"},
    {39, "System_SerialPortRS422"},
    {40, "System_PLCLink"},
    {41, "System_PLCLinkVelmo"},
    {42, "System_PLCLinkOmron"},
    {43, "System_PLCLinkMitsubishi"},
    {44, "System_PLCLinkYokokawa"},
    {45, "System_PLCLinkMitsubishiEthernet"},
    {46, "System_Ethernet"},
    {47, "System_EthernetCon"},
    {48, "System_Startup"},
    {49, "System_Password"},
    {50, "System_Error"},
    {51, "System_ImageMemory"},
    {52, "System_ReferenceImage"},
    {53, "System_Date"},
    {54, "System_ValueSetting"},
};

// "Histgram" is the spelling that is written and read here; "Statistics_ValueHistogram" would find
// the category but no row, and so no identifier.
constexpr ScreenIdEntry kStatisticsScreens[] = {
    {55, "Statistics_Top"},
    {56, "Statistics_Rate"},
    {57, "Statistics_Value"},
    {58, "Statistics_ValueMeasure"},
    {59, "Statistics_ValueHistgram"},
    {60, "Statistics_ValueTrendGraph"},
};

// To name 63, the lookup passes over the seven categories that end at 60 or below, enters this one
// and stops at its third row, "Retry_ImageList".
constexpr ScreenIdEntry kRetryScreens[] = {
    {61, "Retry_Top"},
    {62, "Retry_Image"},
    {63, "Retry_ImageList"},
    {64, "Retry_Confirm"},
    {65, "Retry_ImageClear"},
};

// Some screens are followed by their "Abnormal" partner, such as 83 and 84, but "File_DelBackup"
// (91) is not, so adding 1 to an identifier is no way to reach a partner.
constexpr ScreenIdEntry kFileScreens[] = {
    {66, "File_Top"},
    {67, "File_LoadImage"},
    {68, "File_LoadImageFolder"},
    {69, "File_LoadImageConfirm"},
    {70, "File_LoadImageConfirmDuring"},
    {71, "File_SaveImage"},
    {72, "File_SaveImageMemory"},
    {73, "File_SaveImageMemoryList"},
    {74, "File_SaveImageFolder"},
    {75, "File_SaveImageConfirm"},
    {76, "File_SaveImageConfirmGeneral"},
    {77, "File_SaveImageConfirmDuring"},
    {78, "File_SaveImageConfirmDuringGeneral"},
    {79, "File_DelImage"},
    {80, "File_DelImageFolder"},
    {81, "File_DelImageConfirm"},
    {82, "File_DelImageConfirmDuring"},
    {83, "File_Load"},
    {84, "File_LoadAbnormal"},
    {85, "File_Save"},
    {86, "File_SaveAbnormal"},
    {87, "File_Restore"},
    {88, "File_RestoreAbnormal"},
    {89, "File_Backup"},
    {90, "File_BackupAbnormal"},
    {91, "File_DelBackup"},
    {92, "File_ChangeMemCard"},
};

// The port words differ from those of the system screens: "Diag_RS232" here,
// "System_SerialPortRS232C" there. Neither can be built from the other by changing the prefix.
constexpr ScreenIdEntry kDiagScreens[] = {
    {93, "Diag_Top"},
    {94, "Diag_SDRAM"},
    {95, "Diag_SDRAMTestEnd"},
    {96, "Diag_Time"},
    {97, "Diag_TimeTestEnd"},
    {98, "Diag_Connector"},
    {99, "Diag_Terminal"},
    {100, "Diag_RS232"},
    {101, "Diag_RS232Input"},
    {102, "Diag_RS232During"},
    {103, "Diag_RS422"},
    {104, "Diag_RS422Input"},
    {105, "Diag_RS422During"},
    {106, "Diag_FlashROM"},
    {107, "Diag_FlashROMCheck"},
    {108, "Diag_FlashROMCheckEnd"},
};

// "Init_ConfirmDuring" (114) and "Init_ConfirmDuringInit" (115) are two screens; the longer name
// is not a variant spelling of the shorter.
constexpr ScreenIdEntry kInitScreens[] = {
    {109, "Init_Top"},
    {110, "Init_ConfirmAll"},
    {111, "Init_ConfirmObjRef"},
    {112, "Init_ConfirmImgStat"},
    {113, "Init_ConfirmSystemVariable"},
    {114, "Init_ConfirmDuring"},
    {115, "Init_ConfirmDuringInit"},
};

constexpr ScreenIdEntry kResetScreens[] = {
    {116, "Reset_Top"},
};

constexpr ScreenIdEntry kVersionUpScreens[] = {
    {117, "VersionUp_Top"},
};

// The prefix alone decides the category, whatever follows it. "Objtype_CustomGrid" is 163 and is
// found here, while "Custom_Grid" is 338 and is found in the "Custom" table.
constexpr ScreenIdEntry kObjtypeScreens[] = {
    {118, "Objtype_Top"},
    {119, "Objtype_Scale"},
    {120, "Objtype_ScaleCoefficientX"},
    {121, "Objtype_ScaleCoefficientY"},
    {122, "Objtype_ScaleCoefficientModule"},
    {123, "Objtype_ValueSetting"},
    {124, "Objtype_Out"},
    {125, "Objtype_OutJudge"},
    {126, "Objtype_OutData"},
    {127, "Objtype_OutDataJudge"},
    {128, "Objtype_OutDataMeasure"},
    {129, "Objtype_OutDataConfirm"},
    {130, "Objtype_OutImage"},
    {131, "Objtype_MicroPLC"},
    {132, "Objtype_Run"},
    {133, "Objtype_RunDisplay"},
    {134, "Objtype_RunSetting"},
    {135, "Objtype_RunZoom"},
    {136, "Objtype_RunZoomSetting"},
    {137, "Objtype_RunWindow"},
    {138, "Objtype_Custom"},
    {139, "Objtype_CustomItem"},
    {140, "Objtype_CustomText"},
    {141, "Objtype_CustomTextLink"},
    {142, "Objtype_CustomJudge"},
    {143, "Objtype_CustomJudgeModule"},
    {144, "Objtype_CustomJudgeLink"},
    {145, "Objtype_CustomMeasure"},
    {146, "Objtype_CustomMeasureSelect"},
    {147, "Objtype_CustomMeasureLink"},
    {148, "Objtype_CustomFigure"},
    {149, "Objtype_CustomFigureLink"},
    {150, "Objtype_CustomScreen"},
    {151, "Objtype_CustomScreenLive"},
    {152, "Objtype_CustomScreenLiveModule"},
    {153, "Objtype_CustomScreenLatest"},
    {154, "Objtype_CustomScreenLatestModule"},
    {155, "Objtype_CustomScreenOutput"},
    {156, "Objtype_CustomScreenOutputModule"},
    {157, "Objtype_CustomScreenRefimage"},
    {158, "Objtype_CustomScreenMemory"},
    {159, "Objtype_CustomScreenMemoryModule"},
    {160, "Objtype_CustomScreenDisplay"},
    {161, "Objtype_CustomScreenDisplaySetting"},
    {162, "Objtype_CustomStandard"},
    {163, "Objtype_CustomGrid"},
    {164, "Objtype_Statistics"},
    {165, "Objtype_StatisticsModule"},
    {166, "Objtype_DomainMove"},
    {167, "Objtype_DomainMoveModule"},
};

// Three similar names stay apart by their prefix: "Module_Error" is 169, "Mode_ModuleError" is 5
// and "CustomMenu_ModuleError" is 22.
constexpr ScreenIdEntry kModuleScreens[] = {
    {168, "Module_Top"},
    {169, "Module_Error"},
};

constexpr ScreenIdEntry kTriggerScreens[] = {
    {170, "Trigger_Top"},
    {171, "Trigger_External"},
    {172, "Trigger_Internal"},
};

// After the top screen come five groups of four, numbered 1 to 4 within the group. Member n of
// group g (from 0) has identifier 174 + 4 * g + n - 1: "Capture_RefimageTaking3" is group 3, so
// 174 + 12 + 2 = 188.
constexpr ScreenIdEntry kCaptureScreens[] = {
    {173, "Capture_Top"},
    {174, "Capture_Gamma1"},
    {175, "Capture_Gamma2"},
    {176, "Capture_Gamma3"},
    {177, "Capture_Gamma4"},
    {178, "Capture_Range1"},
    {179, "Capture_Range2"},
    {180, "Capture_Range3"},
    {181, "Capture_Range4"},
    {182, "Capture_Refimage1"},
    {183, "Capture_Refimage2"},
    {184, "Capture_Refimage3"},
    {185, "Capture_Refimage4"},
    {186, "Capture_RefimageTaking1"},
    {187, "Capture_RefimageTaking2"},
    {188, "Capture_RefimageTaking3"},
    {189, "Capture_RefimageTaking4"},
    {190, "Capture_RefimageRegister1"},
    {191, "Capture_RefimageRegister2"},
    {192, "Capture_RefimageRegister3"},
    {193, "Capture_RefimageRegister4"},
};

// The histogram screen is spelled "Histgram" here but "Histogram" in the blob, defect, point and
// shape tables, so the word cannot be carried over from one tool to another.
constexpr ScreenIdEntry kAreaScreens[] = {
    {194, "Area_Top"},
    {195, "Area_Measurement"},
    {196, "Area_Mask"},
    {197, "Area_Threshold"},
    {198, "Area_ThresholdDetail"},
    {199, "Area_ThresholdDetailHistgram"},
    {200, "Area_Noise"},
    {201, "Area_Judgement"},
};

// The capitals count: "Asearch_Top" matches no category, since the category part is compared
// case-sensitively too.
constexpr ScreenIdEntry kASearchScreens[] = {
    {202, "ASearch_Top"},
    {203, "ASearch_Threshold"},
    {204, "ASearch_ThresholdHistogram"},
    {205, "ASearch_Detail"},
    {206, "ASearch_Judgement"},
};

// The distance from a tool's top screen to its judgement screen varies with the tool: 217 - 207 =
// 10 here, but 201 - 194 = 7 for the area tool.
constexpr ScreenIdEntry kBlobScreens[] = {
    {207, "Blob_Top"},
    {208, "Blob_Items"},
    {209, "Blob_Measurement"},
    {210, "Blob_Mask"},
    {211, "Blob_Threshold"},
    {212, "Blob_ThresholdDetail"},
    {213, "Blob_ThresholdDetailHistogram"},
    {214, "Blob_Noise"},
    {215, "Blob_Detail"},
    {216, "Blob_DetailDeviate"},
    {217, "Blob_Judgement"},
};

// The detail and histogram screens come in pairs ending in "Comp" and "Ori": 222 and 223, then 224
// and 225. There is no plain "CSearch_ThresholdDetail".
constexpr ScreenIdEntry kCSearchScreens[] = {
    {218, "CSearch_Top"},
    {219, "CSearch_Measurement"},
    {220, "CSearch_Mask"},
    {221, "CSearch_Threshold"},
    {222, "CSearch_ThresholdDetailComp"},
    {223, "CSearch_ThresholdDetailOri"},
    {224, "CSearch_ThresholdDetailHistogramComp"},
    {225, "CSearch_ThresholdDetailHistogramOri"},
    {226, "CSearch_Detail"},
    {227, "CSearch_Judgement"},
};

// The rows run in the same order as those of the shape tool, 77 identifiers lower: "Defect_Noise"
// is 235 and "Shape_Noise" is 312. The measurement names are spelled differently in the two.
constexpr ScreenIdEntry kDefectScreens[] = {
    {228, "Defect_Top"},
    {229, "Defect_Item"},
    {230, "Defect_Measurement"},
    {231, "Defect_Mask"},
    {232, "Defect_Threshold"},
    {233, "Defect_ThresholdDetail"},
    {234, "Defect_ThresholdDetailHistogram"},
    {235, "Defect_Noise"},
    {236, "Defect_Detail"},
    {237, "Defect_Judgement"},
};

// The two histogram screens differ only in the closing digit, which is part of the name;
// "Edge_ThresholdHistogram" without it finds nothing.
constexpr ScreenIdEntry kEdgeScreens[] = {
    {238, "Edge_Top"},
    {239, "Edge_Measurement"},
    {240, "Edge_Mask"},
    {241, "Edge_Threshold"},
    {242, "Edge_ThresholdHistogramModel1"},
    {243, "Edge_ThresholdHistogramModel2"},
    {244, "Edge_Detail"},
    {245, "Edge_Judgement"},
};

// The numbering skips 248, so a row's position does not give its identifier: "Frame_Detail" is at
// index 2, yet 246 + 2 would be 248 and its identifier is 249. Indexing by id - firstId would be
// wrong from there on.
constexpr ScreenIdEntry kFrameScreens[] = {
    {246, "Frame_Top"},
    {247, "Frame_Measurement"},
    {249, "Frame_Detail"},
    {250, "Frame_Accuracy"},
    {251, "Frame_Threshold"},
    {252, "Frame_Definition"},
    {253, "Frame_ThresholdHistogram"},
    {254, "Frame_Judgement"},
};

constexpr ScreenIdEntry kGeometryScreens[] = {
    {255, "Geometry_Top"},
    {256, "Geometry_Measure"},
    {257, "Geometry_MeasureModule"},
    {258, "Geometry_Judgement"},
};

// The numbered endings are "PositionModel1" and "PositionModel2" and belong to the detail screens
// 263 and 264, not to a histogram as in the edge table.
constexpr ScreenIdEntry kGSearchScreens[] = {
    {259, "GSearch_Top"},
    {260, "GSearch_Measurement"},
    {261, "GSearch_Mask"},
    {262, "GSearch_Detail"},
    {263, "GSearch_DetailPositionModel1"},
    {264, "GSearch_DetailPositionModel2"},
    {265, "GSearch_Judgement"},
};

// "JPOut" and "POut" (304) are different categories. Neither can be mistaken for the other,
// because the part before "_" is compared from its first letter to its last.
constexpr ScreenIdEntry kJPOutScreens[] = {
    {266, "JPOut_Top"},
    {267, "JPOut_Module"},
};

constexpr ScreenIdEntry kJumpScreens[] = {
    {268, "Jump_Top"},
    {269, "Jump_Module"},
};

// This tool has no mask screen. "LSearch_Mask" therefore matches the category, runs through the
// six rows and fails without trying another table.
constexpr ScreenIdEntry kLSearchScreens[] = {
    {270, "LSearch_Top"},
    {271, "LSearch_Measurement"},
    {272, "LSearch_Threshold"},
    {273, "LSearch_ThresholdHistogram"},
    {274, "LSearch_Detail"},
    {275, "LSearch_Judgement"},
};

constexpr ScreenIdEntry kLuxScreens[] = {
    {276, "Lux_Top"},
    {277, "Lux_Judgement"},
};

// "Numeric_Judge" is the full name, where the search tools use "Judgement", and
// "Numeric_SubTitute" has a capital T inside the word.
constexpr ScreenIdEntry kNumericScreens[] = {
    {278, "Numeric_Top"},
    {279, "Numeric_Calc"},
    {280, "Numeric_Judge"},
    {281, "Numeric_Permute"},
    {282, "Numeric_SubTitute"},
};

constexpr ScreenIdEntry kPInScreens[] = {
    {283, "PIn_Top"},
};

// "Tab1" and "Tab2" are separate screens with their own identifiers, 289 and 290; the shift tool
// has the same two endings at 320 and 321.
constexpr ScreenIdEntry kPitchScreens[] = {
    {284, "Pitch_Top"},
    {285, "Pitch_Items"},
    {286, "Pitch_Measurement"},
    {287, "Pitch_Mask"},
    {288, "Pitch_Threshold"},
    {289, "Pitch_ThresholdHistogramTab1"},
    {290, "Pitch_ThresholdHistogramTab2"},
    {291, "Pitch_Detail"},
    {292, "Pitch_Judgement"},
};

// These are the defect tool's words without "Item", so from the measurement screen on the distance
// to the top screen is one less: "Point_Mask" is 293 + 2, "Defect_Mask" is 228 + 3.
constexpr ScreenIdEntry kPointScreens[] = {
    {293, "Point_Top"},
    {294, "Point_Measurement"},
    {295, "Point_Mask"},
    {296, "Point_Threshold"},
    {297, "Point_ThresholdDetail"},
    {298, "Point_ThresholdDetailHistogram"},
    {299, "Point_Noise"},
    {300, "Point_Detail"},
    {301, "Point_Judgement"},
};

constexpr ScreenIdEntry kPositionScreens[] = {
    {302, "Position_Top"},
    {303, "Position_XY"},
};

constexpr ScreenIdEntry kPOutScreens[] = {
    {304, "POut_Top"},
};

// "Shape_Mesurement" is the name that is stored and matched for 307; the other tools'
// "Measurement" is not accepted with this prefix.
constexpr ScreenIdEntry kShapeScreens[] = {
    {305, "Shape_Top"},
    {306, "Shape_Item"},
    {307, "Shape_Mesurement"},
    {308, "Shape_Mask"},
    {309, "Shape_Threshold"},
    {310, "Shape_ThresholdDetail"},
    {311, "Shape_ThresholdDetailHistogram"},
    {312, "Shape_Noise"},
    {313, "Shape_Detail"},
    {314, "Shape_Judgement"},
};

// "Shift_MeasurementShift" sits between measurement and mask, so the mask screen is 318, three
// after the top screen.
constexpr ScreenIdEntry kShiftScreens[] = {
    {315, "Shift_Top"},
    {316, "Shift_Measurement"},
    {317, "Shift_MeasurementShift"},
    {318, "Shift_Mask"},
    {319, "Shift_Threshold"},
    {320, "Shift_ThresholdHistogramTab1"},
    {321, "Shift_ThresholdHistogramTab2"},
    {322, "Shift_Detail"},
    {323, "Shift_Judgement"},
};

constexpr ScreenIdEntry kWaitScreens[] = {
    {324, "Wait_Top"},
};

// 326 is written and read as "Object_Drow", letter for letter.
constexpr ScreenIdEntry kObjectScreens[] = {
    {325, "Object_Top"},
    {326, "Object_Drow"},
    {327, "Object_Detail"},
};

constexpr ScreenIdEntry kPreprocessScreens[] = {
    {328, "Preprocess_Top"},
    {329, "Preprocess_Contrast"},
    {330, "Preprocess_Binary"},
    {331, "Preprocess_BinaryThreshold"},
    {332, "Preprocess_BinaryThresholdHistogram"},
};

// There is no "Custom_Top": the range begins directly with the text screen at 333.
constexpr ScreenIdEntry kCustomScreens[] = {
    {333, "Custom_Text"},
    {334, "Custom_Judge"},
    {335, "Custom_Measure"},
    {336, "Custom_Figure"},
    {337, "Custom_Standard"},
    {338, "Custom_Grid"},
};

constexpr ScreenIdEntry kDomainScreens[] = {
    {339, "Domain_Top"},
};

// "MaskDomain" is a category of its own; a text that begins with it does not reach the "Domain"
// row above.
constexpr ScreenIdEntry kMaskDomainScreens[] = {
    {340, "MaskDomain_Top"},
};

constexpr ScreenIdEntry kRefpointScreens[] = {
    {341, "Refpoint_Top"},
};

// Five names here end in "Top", one for each group of common screens, but "Common_Top" itself does
// not exist and yields no identifier.
constexpr ScreenIdEntry kCommonScreens[] = {
    {342, "Common_RefimageTop"},
    {343, "Common_RefimageCopy"},
    {344, "Common_RefimagePaste"},
    {345, "Common_RefimageDel"},
    {346, "Common_RefimageOverRide"},
    {347, "Common_RefimageErr"},
    {348, "Common_ObjTop"},
    {349, "Common_ObjCopy"},
    {350, "Common_ObjPaste"},
    {351, "Common_ObjDel"},
    {352, "Common_ObjErr"},
    {353, "Common_ObjSave"},
    {354, "Common_ObjNum"},
    {355, "Common_ObjNumCopy"},
    {356, "Common_ObjNumPaste"},
    {357, "Common_ObjNumDel"},
    {358, "Common_CustomTop"},
    {359, "Common_TextTop"},
    {360, "Common_DialogTop"},
    {361, "Common_DialogSub"},
};

// 362 is the highest identifier, one below kScreenIdEnd. A screen added after it needs that
// constant and the last range raised as well.
constexpr ScreenIdEntry kFirstSetScreens[] = {
    {362, "FirstSet_Top"},
};

// Each row repeats by hand the first and last identifier of its array, and nothing here checks the
// two against each other. A screen added outside the stated range could still be found by name but
// no longer by number. The arrays stand above because each span takes its start and length from
// one.
constexpr ScreenCategoryEntry kCategories[] = {
    {0, 0, "IDLE", kIdleScreens},
    {1, 5, "Mode", kModeScreens},
    {6, 20, "Run", kRunScreens},
    {21, 22, "CustomMenu", kCustomMenuScreens},
    {23, 23, "Setting", kSettingScreens},
    {24, 54, "System", kSystemScreens},
    {55, 60, "Statistics", kStatisticsScreens},
    {61, 65, "Retry", kRetryScreens},
    {66, 92, "File", kFileScreens},
    {93, 108, "Diag", kDiagScreens},
    {109, 115, "Init", kInitScreens},
    {116, 116, "Reset", kResetScreens},
    {117, 117, "VersionUp", kVersionUpScreens},
    {118, 167, "Objtype", kObjtypeScreens},
    {168, 169, "Module", kModuleScreens},
    {170, 172, "Trigger", kTriggerScreens},
    {173, 193, "Capture", kCaptureScreens},
    {194, 201, "Area", kAreaScreens},
    {202, 206, "ASearch", kASearchScreens},
    {207, 217, "Blob", kBlobScreens},
    {218, 227, "CSearch", kCSearchScreens},
    {228, 237, "Defect", kDefectScreens},
    {238, 245, "Edge", kEdgeScreens},
    {246, 254, "Frame", kFrameScreens},
    {255, 258, "Geometry", kGeometryScreens},
    {259, 265, "GSearch", kGSearchScreens},
    {266, 267, "JPOut", kJPOutScreens},
    {268, 269, "Jump", kJumpScreens},
    {270, 275, "LSearch", kLSearchScreens},
    {276, 277, "Lux", kLuxScreens},
    {278, 282, "Numeric", kNumericScreens},
    {283, 283, "PIn", kPInScreens},
    {284, 292, "Pitch", kPitchScreens},
    {293, 301, "Point", kPointScreens},
    {302, 303, "Position", kPositionScreens},
    {304, 304, "POut", kPOutScreens},
    {305, 314, "Shape", kShapeScreens},
    {315, 323, "Shift", kShiftScreens},
    {324, 324, "Wait", kWaitScreens},
    {325, 327, "Object", kObjectScreens},
    {328, 332, "Preprocess", kPreprocessScreens},
    {333, 338, "Custom", kCustomScreens},
    {339, 339, "Domain", kDomainScreens},
    {340, 340, "MaskDomain", kMaskDomainScreens},
    {341, 341, "Refpoint", kRefpointScreens},
    {342, 361, "Common", kCommonScreens},
    {362, 362, "FirstSet", kFirstSetScreens},
};

} // namespace

// The span refers to static constant data, so callers may keep it and the name pointers for as
// long as the library is loaded.
std::span<const ScreenCategoryEntry> ScreenCategoryTable()
{
    return kCategories;
}
