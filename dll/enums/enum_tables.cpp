/*
 * Defines the code and name tables through which enumeration fields are written to text and read
 * back. Each definition joins a class name to a stored width, a member array, optional aliases and
 * two fallbacks: noName for a code that has no member, unmatched for a text that no name matches.
 * The fallbacks are chosen separately, so a code outside its table may come back as another code
 * or leave the field untouched. The tables are constants, ready before any dynamic initialisation
 * runs, and AllEnumDefs hands out pointers to them for code that walks the whole set.
 */
#include "dll/enums/enum_tables.h"

// Values and names are part of the text files: a text written once must read back to the
// same codes, so a name is never changed or reused for another value. Aliases are older
// names that are still read but never written.

constexpr EnumMember kAccuracySettingExtractionEnumMembers[] = {{0, "Standard"}, {1, "Fine"}};
// Both fallbacks point at the same member: a code of 5 is written as Standard, and an unmatched
// text is read as 0, which is Standard again. A stray value therefore settles after one round
// trip.
constexpr EnumDef kAccuracySettingExtractionEnum{
    .className = "CAccuracySettingExtractionEnum", .width = EnumWidth::Int32,
    .members = kAccuracySettingExtractionEnumMembers, .aliases = {}, .noName = EnumNoName::FixedName,
    .fixedName = "Standard", .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

// Auto is 0 and Manual 1 here, the reverse of kMeasurementAreaMethodEnum, so a code cannot be
// carried from one to the other.
constexpr EnumMember kAccuracySettingFinalPatarnEnumMembers[] = {{0, "Auto"}, {1, "Manual"}};
constexpr EnumDef kAccuracySettingFinalPatarnEnum{
    .className = "CAccuracySettingFinalPatarnEnum", .width = EnumWidth::Int32,
    .members = kAccuracySettingFinalPatarnEnumMembers, .aliases = {}, .noName = EnumNoName::FixedName,
    .fixedName = "Auto", .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

constexpr EnumMember kAdjustModeEnumMembers[] = {{0, "AdjustModeXY"}, {1, "AdjustModeTheta"}};
// EmptyValue with Kept never forces a code: a value of 2 is written as an empty text, and a text
// that matches nothing leaves the field as it was. With this pairing fixedName is null and the 0
// in fixedValue is not a fallback.
constexpr EnumDef kAdjustModeEnum{
    .className = "CAdjustModeEnum", .width = EnumWidth::Int32, .members = kAdjustModeEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The third name starts with a small letter, unlike the two before it, and goes into the text
// exactly so.
constexpr EnumMember kAutoShapeEnumMembers[] = {{0, "Rect"}, {1, "Outline"}, {2, "rotRect"}};
// Code 3 is the first without a name; it is written as Rect and so becomes 0 when read.
constexpr EnumDef kAutoShapeEnum{
    .className = "CAutoShapeEnum", .width = EnumWidth::Int32, .members = kAutoShapeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Rect", .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

constexpr EnumMember kBinarizeEnumMembers[] = {{0, "AutoDisable"}, {1, "AutoEnable"}};
// The field is a single byte in the record. Treating it as Int32 would read or overwrite the three
// bytes that follow it.
constexpr EnumDef kBinarizeEnum{
    .className = "CBinarizeEnum", .width = EnumWidth::Byte, .members = kBinarizeEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// MaxBinaryReversMode is a member like the others, so code 2 keeps its value over a round trip;
// the first code written as an empty text is 3.
constexpr EnumMember kBinaryReversModeEnumMembers[] = {{0, "NonRevers"}, {1, "Revers"}, {2, "MaxBinaryReversMode"}};
constexpr EnumDef kBinaryReversModeEnum{
    .className = "CBinaryReversModeEnum", .width = EnumWidth::Int32, .members = kBinaryReversModeEnumMembers,
    .aliases = {}, .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

// The names carry the table's own prefix, so a bare None, valid in several other tables, matches
// nothing here and leaves the field unchanged.
constexpr EnumMember kBinBoarderEnumMembers[] = {{0, "BinBoarderNone"}, {1, "BinBoarderRemove"}};
constexpr EnumDef kBinBoarderEnum{
    .className = "CBinBoarderEnum", .width = EnumWidth::Int32, .members = kBinBoarderEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// BinHoleFill is also the beginning of BinHoleFillNone, so names have to be compared whole; a
// prefix match could take the text of code 0 for code 1.
constexpr EnumMember kBinHoleFillEnumMembers[] = {{0, "BinHoleFillNone"}, {1, "BinHoleFill"}};
constexpr EnumDef kBinHoleFillEnum{
    .className = "CBinHoleFillEnum", .width = EnumWidth::Int32, .members = kBinHoleFillEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The names of codes 0 to 2 also serve as aliases in kSortLabelEnum, so changing one here would
// part the two tables.
constexpr EnumMember kBinOrderEnumMembers[] = {
    {0, "BinOrderScanningLine"}, {1, "BinOrderAreaAscend"}, {2, "BinOrderAreaDescend"}, {3, "BinOrderXAscendYAscend"},
    {4, "BinOrderYAscendXAscend"}};
constexpr EnumDef kBinOrderEnum{
    .className = "CBinOrderEnum", .width = EnumWidth::Int32, .members = kBinOrderEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kCameraCaptureEnumMembers[] = {{0, "Full"}, {1, "Half"}};
// A fixed name on writing is paired with Kept on reading. Code 2 is written as Full, and because
// Full is a member it comes back as 0; only a text outside the table, such as Quarter, leaves the
// field as it was.
constexpr EnumDef kCameraCaptureEnum{
    .className = "CCameraCaptureEnum", .width = EnumWidth::Int32, .members = kCameraCaptureEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Full", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// Code 4 is skipped, so a code is not an array position: CameraNotSelect has code 5 but index 4. A
// lookup has to compare the values.
constexpr EnumMember kCameraEnumMembers[] = {
    {0, "Camera1"}, {1, "Camera2"}, {2, "Camera3"}, {3, "Camera4"}, {5, "CameraNotSelect"}};
// The fallback name belongs to code 5 and not to code 0, so a record holding 4 is written as
// CameraNotSelect and reads back as 5 instead of turning into Camera1.
constexpr EnumDef kCameraEnum{
    .className = "CCameraEnum", .width = EnumWidth::Int32, .members = kCameraEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "CameraNotSelect", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// Here too the codes jump from 3 to 5, and the entry for 5 sits at index 4.
constexpr EnumMember kCameraKindEnumMembers[] = {
    {0, "RDA410C6"}, {1, "RDA410C7"}, {2, "RDA430C1"}, {3, "RDA430C2"}, {5, "Unknown"}};
// An alias converts text in one pass: Gray_CMOS_Normal is read as 1, and 1 is then written under
// its member name. Codes 2, 3 and 5 have no second name.
constexpr EnumMember kCameraKindEnumAliases[] = {{0, "Gray_CCD_Normal"}, {1, "Gray_CMOS_Normal"}};
// The fixed name is that of code 0, not Unknown, so the unlisted code 4 comes back as 0 and not as
// 5.
constexpr EnumDef kCameraKindEnum{
    .className = "CCameraKindEnum", .width = EnumWidth::Int32, .members = kCameraKindEnumMembers,
    .aliases = kCameraKindEnumAliases, .noName = EnumNoName::FixedName, .fixedName = "RDA410C6",
    .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The codes count the entries, not the numbers spelled in the names: One2Two is 0 and Three2Four
// is 1.
constexpr EnumMember kCameraNumberEnumMembers[] = {{0, "One2Two"}, {1, "Three2Four"}};
constexpr EnumDef kCameraNumberEnum{
    .className = "CCameraNumberEnum", .width = EnumWidth::Int32, .members = kCameraNumberEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "One2Two", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// Average is 1 here and in kPointDetailModeEnum, but code 0 means And in one and Binary in the
// other, so the two tables cannot stand in for each other.
constexpr EnumMember kCellOperationEnumMembers[] = {{0, "And"}, {1, "Average"}, {2, "Majority"}};
// A code of 3 is written as And; an unmatched text also ends as And, since it is read as 0.
constexpr EnumDef kCellOperationEnum{
    .className = "CCellOperationEnum", .width = EnumWidth::Int32, .members = kCellOperationEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "And", .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

constexpr EnumMember kCircleEnumMembers[] = {{0, "WhiteCircle"}, {1, "BlackCircle"}};
// Only the writing side forces a choice: code 2 is written as WhiteCircle and then reads as 0,
// while an unlisted name leaves the field alone.
constexpr EnumDef kCircleEnum{
    .className = "CCircleEnum", .width = EnumWidth::Int32, .members = kCircleEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "WhiteCircle", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The codes start at -1, so the field has to be compared as a signed number; taken as unsigned,
// Transparent would be 4294967295 and match no entry. The array index is the code plus one, for
// example 8 for Red. None at 0 is an entry of its own, distinct from Transparent.
constexpr EnumMember kColorEnumMembers[] = {
    {-1, "Transparent"}, {0, "None"}, {1, "Orange"}, {2, "Magenta"}, {3, "Blue"}, {4, "Cyan"}, {5, "Green"},
    {6, "Yellow"}, {7, "Red"}, {8, "White"}};
// With NoLine a code outside -1 to 8 leaves no line in the text at all, where EmptyValue would
// still leave a key with nothing after it. The stray code thus leaves no trace in the text.
constexpr EnumDef kColorEnum{
    .className = "CColorEnum", .width = EnumWidth::Int32, .members = kColorEnumMembers, .aliases = {},
    .noName = EnumNoName::NoLine, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The digit in each name equals its code, which is not so in tables such as kCustomScreenModeEnum.
constexpr EnumMember kCompressEnumMembers[] = {
    {0, "Compress0"}, {1, "Compress1"}, {2, "Compress2"}, {3, "Compress3"}, {4, "Compress4"}};
// Code 5 is written as an empty text and not as Compress0, so a stray value is not mistaken for
// the first entry.
constexpr EnumDef kCompressEnum{
    .className = "CCompressEnum", .width = EnumWidth::Int32, .members = kCompressEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The order is the same as in kModuleElementInfoOutputKindEnum, so the codes agree, but the names
// there end in Value and neither table reads the other's text.
constexpr EnumMember kConditionKindEnumMembers[] = {{0, "Judgement"}, {1, "Measurment"}, {2, "Setup"}};
// Code 3 becomes Judgement in the text; the matching table for output kinds leaves the text empty
// in that case.
constexpr EnumDef kConditionKindEnum{
    .className = "CConditionKindEnum", .width = EnumWidth::Int32, .members = kConditionKindEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Judgement", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// MaxCoordinate has an entry, so a record holding 2 is written by name and keeps its value; 3 is
// the first code written empty.
constexpr EnumMember kCoordinateEnumMembers[] = {
    {0, "NotAdjustedCoordinate"}, {1, "AdjustedCoordinate"}, {2, "MaxCoordinate"}};
constexpr EnumDef kCoordinateEnum{
    .className = "CCoordinateEnum", .width = EnumWidth::Int32, .members = kCoordinateEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kCustomDisplayEnumMembers[] = {{0, "CustomDisplaySemiCustom"}, {1, "CustomDisplayFullCustom"}};
// Any code other than 0 and 1 turns into the semi-custom entry on writing, and any unmatched text
// turns into the same entry on reading.
constexpr EnumDef kCustomDisplayEnum{
    .className = "CCustomDisplayEnum", .width = EnumWidth::Int32, .members = kCustomDisplayEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "CustomDisplaySemiCustom", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 0};

// Memory is 5 here but 2 in kStatisticExecuteEnum; the same word in two tables does not imply the
// same code.
constexpr EnumMember kCustomDisplayRegionKindEnumMembers[] = {
    {0, "None"}, {1, "Live"}, {2, "Latest"}, {3, "Module"}, {4, "Refimage"}, {5, "Memory"}};
// A stored 6 is written as None and reads as 0, so text alone cannot tell it from a record that
// really held 0.
constexpr EnumDef kCustomDisplayRegionKindEnum{
    .className = "CCustomDisplayRegionKindEnum", .width = EnumWidth::Int32,
    .members = kCustomDisplayRegionKindEnumMembers, .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "None",
    .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

// Max has an entry of its own, so 3 is written as Max and read back as 3. Code 4 is the first that
// falls back to None.
constexpr EnumMember kCustomMenuKindEnumMembers[] = {{0, "None"}, {1, "Group"}, {2, "Menu"}, {3, "Max"}};
constexpr EnumDef kCustomMenuKindEnum{
    .className = "CCustomMenuKindEnum", .width = EnumWidth::Int32, .members = kCustomMenuKindEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "None", .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

// The numbers in the names are not the codes: Screen4 is 3 and Screen16 is 6. Screen2 and Screen5
// each take two neighbouring codes, one for each orientation.
constexpr EnumMember kCustomScreenModeEnumMembers[] = {
    {0, "Screen1"}, {1, "Screen2Virtical"}, {2, "Screen2Horizontal"}, {3, "Screen4"}, {4, "Screen5Virtical"},
    {5, "Screen5Horizontal"}, {6, "Screen16"}, {7, "Free"}};
// The last listed code is 7, for Free; an 8 is written as Screen1 and comes back as 0.
constexpr EnumDef kCustomScreenModeEnum{
    .className = "CCustomScreenModeEnum", .width = EnumWidth::Int32, .members = kCustomScreenModeEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "Screen1", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 0};

// Camera1 is 2 and Camera2 is 3 here, while kCameraEnum gives them 0 and 1. A code must be turned
// into a name by the table of its own field.
constexpr EnumMember kDefault_ImageEnumMembers[] = {
    {0, "SpecifiedModuleInput"}, {1, "SpecifiedModuleOutput"}, {2, "Camera1"}, {3, "Camera2"}, {4, "Division"}};
// Kept matters for a text such as Camera3, which kCameraEnum knows and this table does not: the
// field stays as it was and is not reset to 0.
constexpr EnumDef kDefault_ImageEnum{
    .className = "CDefault_ImageEnum", .width = EnumWidth::Int32, .members = kDefault_ImageEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "SpecifiedModuleInput", .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

// Judgement is 1 here and 0 in kConditionKindEnum. Of the two NoMenu entries the one without
// judgement comes first, as 6.
constexpr EnumMember kDefault_MenuEnumMembers[] = {
    {0, "Standard"}, {1, "Judgement"}, {2, "MicroPLC"}, {3, "Statistics"}, {4, "Custom"}, {5, "Manual"},
    {6, "NoMenu_NoJudge"}, {7, "NoMenu_Judge"}, {8, "ErrorLog"}, {9, "Variable"}};
// A code of 10 is written as Standard and therefore becomes 0 after a round trip.
constexpr EnumDef kDefault_MenuEnum{
    .className = "CDefault_MenuEnum", .width = EnumWidth::Int32, .members = kDefault_MenuEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Standard", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// None is a choice in its own right at 0 and also the name given to a code of 3 or more, so the
// text does not show which of the two the record held.
constexpr EnumMember kDefault_WindowEnumMembers[] = {{0, "None"}, {1, "Single"}, {2, "All"}};
constexpr EnumDef kDefault_WindowEnum{
    .className = "CDefault_WindowEnum", .width = EnumWidth::Int32, .members = kDefault_WindowEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "None", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// DefectDesignationAll is known to this table only: kDesignationEnum has the pair without the
// Defect prefix, and kShapeDesignationEnum has plain All and Specify. The codes are the same in
// all three.
constexpr EnumMember kDefectDesignationEnumMembers[] = {{0, "DefectDesignationAll"}, {1, "DefectDesignationSpecify"}};
constexpr EnumDef kDefectDesignationEnum{
    .className = "CDefectDesignationEnum", .width = EnumWidth::Int32, .members = kDefectDesignationEnumMembers,
    .aliases = {}, .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

constexpr EnumMember kDesignationEnumMembers[] = {{0, "DesignationAll"}, {1, "DesignationSpecify"}};
// Each Blob name has the code of the member it stands for: BlobDesignationSpecify reads as 1, and
// 1 is written as DesignationSpecify.
constexpr EnumMember kDesignationEnumAliases[] = {{0, "BlobDesignationAll"}, {1, "BlobDesignationSpecify"}};
// Members and aliases both count as matches; a text found in neither list resets the field to 0,
// where kDefectDesignationEnum would leave it unchanged.
constexpr EnumDef kDesignationEnum{
    .className = "CDesignationEnum", .width = EnumWidth::Int32, .members = kDesignationEnumMembers,
    .aliases = kDesignationEnumAliases, .noName = EnumNoName::FixedName, .fixedName = "DesignationAll",
    .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

// Names are plain text, so they may hold characters that no identifier could, such as the hyphen
// in RS-422. The number in such a name has no bearing on the code, which is 2.
constexpr EnumMember kDestinationEnumMembers[] = {
    {0, "Nothing"}, {1, "RS-232C"}, {2, "RS-422"}, {3, "EtherNet"}, {4, "CF"}, {5, "Parallel"}};
// A code of 6 is written as Nothing, so after a round trip it selects entry 0.
constexpr EnumDef kDestinationEnum{
    .className = "CDestinationEnum", .width = EnumWidth::Int32, .members = kDestinationEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Nothing", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kDeviateSettingPositionEnumMembers[] = {{0, "GravityPosition"}, {1, "CenterPosition"}};
// GravityPosition is the result of both fallbacks: by name for a code such as 2, by the value 0
// for an unmatched text.
constexpr EnumDef kDeviateSettingPositionEnum{
    .className = "CDeviateSettingPositionEnum", .width = EnumWidth::Int32,
    .members = kDeviateSettingPositionEnumMembers, .aliases = {}, .noName = EnumNoName::FixedName,
    .fixedName = "GravityPosition", .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

// Here the number in the name is the code, without a gap from 0 to 7.
constexpr EnumMember kDigitEnumMembers[] = {
    {0, "Digit0"}, {1, "Digit1"}, {2, "Digit2"}, {3, "Digit3"}, {4, "Digit4"}, {5, "Digit5"}, {6, "Digit6"},
    {7, "Digit7"}};
// This table falls back to 3 and not to 0, on both sides: a stored 9 is written as Digit3, and an
// unmatched text is read as 3. fixedName and fixedValue have to change together, or a stray value
// would be written as one entry and read as another. The field is one byte wide, like that of
// kBinarizeEnum.
constexpr EnumDef kDigitEnum{
    .className = "CDigitEnum", .width = EnumWidth::Byte, .members = kDigitEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Digit3", .unmatched = EnumUnmatched::FixedValue, .fixedValue = 3};

// Codes 0 to 3 run right, left, down, up, as in kPitchDirectionEnum and kShiftDirectionEnum. From
// 4 on the tables part: 4 is DirectionOriginToEnd here, PitchDirectionCw and ShiftDirectionInToOut
// there.
constexpr EnumMember kDirectionEnumMembers[] = {
    {0, "DirectionRight"}, {1, "DirectionLeft"}, {2, "DirectionDown"}, {3, "DirectionUp"}, {4, "DirectionOriginToEnd"},
    {5, "DirectionEndToOrigin"}, {6, "DirectionCW"}, {7, "DirectionCCW"}};
// A code of 8 is written as an empty text; the pitch and shift tables would write their right-hand
// direction for it.
constexpr EnumDef kDirectionEnum{
    .className = "CDirectionEnum", .width = EnumWidth::Int32, .members = kDirectionEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// Each code is one less than the number in its name, so Trigger_2 is 1.
constexpr EnumMember kDisplayTriggerEnumMembers[] = {{0, "Trigger_1"}, {1, "Trigger_2"}};
// Trigger_Max is not a member, yet it survives a round trip: code 2 has no name and is written as
// Trigger_Max, that text matches nothing on reading, and fixedValue makes it 2 again. A code of 7
// also ends as 2. Name and value form a pair that works only while both stay as they are.
constexpr EnumDef kDisplayTriggerEnum{
    .className = "CDisplayTriggerEnum", .width = EnumWidth::Int32, .members = kDisplayTriggerEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Trigger_Max", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 2};

constexpr EnumMember kDivideThresholdEnumMembers[] = {
    {0, "DivideThresholdNonDivide"}, {1, "DivideThresholdActiveDivide"}};
// A code of 2 and an unmatched text both end at the entry without division, 0.
constexpr EnumDef kDivideThresholdEnum{
    .className = "CDivideThresholdEnum", .width = EnumWidth::Int32, .members = kDivideThresholdEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "DivideThresholdNonDivide",
    .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

constexpr EnumMember kDivisionEnumMembers[] = {{0, "Light_Dark"}, {1, "Light_Middle_Dark"}};
// The field is one byte wide. A byte of 2 is written as Light_Dark and reads back as 0, while an
// unlisted name leaves the byte alone.
constexpr EnumDef kDivisionEnum{
    .className = "CDivisionEnum", .width = EnumWidth::Byte, .members = kDivisionEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Light_Dark", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The entries ending in 2 lie four codes above their plain forms: EdgeCenterLight is 3 and
// EdgeCenterLight2 is 7, EdgeShade is 6 and EdgeShade2 is 10. EdgeLight also begins EdgeLight2 and
// EdgeLightToShade, so a match has to cover the whole name.
constexpr EnumMember kEdgeModeEnumMembers[] = {
    {0, "EdgeChange"}, {1, "EdgeShadeToLight"}, {2, "EdgeLightToShade"}, {3, "EdgeCenterLight"}, {4, "EdgeCenterShade"},
    {5, "EdgeLight"}, {6, "EdgeShade"}, {7, "EdgeCenterLight2"}, {8, "EdgeCenterShade2"}, {9, "EdgeLight2"},
    {10, "EdgeShade2"}};
// With 10 as the last code, 11 is written empty, and reading that text does not change the field.
constexpr EnumDef kEdgeModeEnum{
    .className = "CEdgeModeEnum", .width = EnumWidth::Int32, .members = kEdgeModeEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// kMethodEnum has the same two names with the same codes and adds Link. Its aliases FALSE and TRUE
// are not known here, so they would leave the field unchanged.
constexpr EnumMember kEnableDisableEnumMembers[] = {{0, "Disable"}, {1, "Enable"}};
constexpr EnumDef kEnableDisableEnum{
    .className = "CEnableDisableEnum", .width = EnumWidth::Int32, .members = kEnableDisableEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The names are full words with a shared ending; Manual alone, a member of other tables, is no
// match for code 0.
constexpr EnumMember kErrorActionEnumMembers[] = {{0, "ManualOperation"}, {1, "AutomaticOperation"}};
constexpr EnumDef kErrorActionEnum{
    .className = "CErrorActionEnum", .width = EnumWidth::Int32, .members = kErrorActionEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "ManualOperation", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// CaptureImage is 0 here and in kProcessObjectEnum, but the older kinds differ: OldPreprocessA is
// 4, while OldPreprocessAImage is 2 there. RefrenceImage and ReferenceImage are likewise two
// different texts, each read by its own table only.
constexpr EnumMember kExpressionEnumMembers[] = {
    {0, "CaptureImage"}, {1, "RefrenceImage"}, {2, "PreprocessA"}, {3, "PreprocessB"}, {4, "OldPreprocessA"},
    {5, "OldPreprocessB"}, {6, "OldAllPreprocess"}};
// Code 7 has no name and is written empty, so it is not confused with CaptureImage.
constexpr EnumDef kExpressionEnum{
    .className = "CExpressionEnum", .width = EnumWidth::Int32, .members = kExpressionEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The painted shapes lie three codes above the plain ones: Rectangle 4 and 7, Circle 5 and 8,
// Ellipse 6 and 9. These are not the codes of kShapeEnum, where Line is 3, Circle 4 and Ellipse 5.
constexpr EnumMember kFigureShapeEnumMembers[] = {
    {0, "None"}, {1, "Line"}, {2, "CrossSmall"}, {3, "CrossLarge"}, {4, "Rectangle"}, {5, "Circle"}, {6, "Ellipse"},
    {7, "PaintedRectangle"}, {8, "PaintedCircle"}, {9, "PaintedEllipse"}};
// A figure code of 10 is written as None and reads back as 0.
constexpr EnumDef kFigureShapeEnum{
    .className = "CFigureShapeEnum", .width = EnumWidth::Int32, .members = kFigureShapeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "None", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The smoothing kinds are not neighbours: two are at 1 and 2 and two at 8 and 9, with the edge
// kinds and Binarize between them. A range test on the code would miss half of them.
constexpr EnumMember kFilterSettingKindEnumMembers[] = {
    {0, "None"}, {1, "SmoothAvaraging"}, {2, "SmoothMedian"}, {3, "EdgeSharpen"}, {4, "EdgeExtract"},
    {5, "EdgeHorizontal"}, {6, "EdgeVertical"}, {7, "Binarize"}, {8, "SmoothMaximum"}, {9, "SmoothMinimum"}};
// None is written by name while an unlisted code such as 10 is written empty, so the text keeps
// the two apart.
constexpr EnumDef kFilterSettingKindEnum{
    .className = "CFilterSettingKindEnum", .width = EnumWidth::Int32, .members = kFilterSettingKindEnumMembers,
    .aliases = {}, .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

// The codes follow the order of the list: closed is 0 and open is 1.
constexpr EnumMember kFlashMethodEnumMembers[] = {{0, "Normal_Close"}, {1, "Normal_Open"}};
constexpr EnumDef kFlashMethodEnum{
    .className = "CFlashMethodEnum", .width = EnumWidth::Int32, .members = kFlashMethodEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Normal_Close", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kFlashTimingEnumMembers[] = {{0, "Pre_Flash"}, {1, "Post_Flash"}};
// A code of 2 is written as Pre_Flash and reads as 0; a name outside the table does not touch the
// field.
constexpr EnumDef kFlashTimingEnum{
    .className = "CFlashTimingEnum", .width = EnumWidth::Int32, .members = kFlashTimingEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Pre_Flash", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kFormEnumMembers[] = {{0, "Fixed"}, {1, "Variable"}};
// Fixed is the entry for 0 as well as the result of both fallbacks, so the text of a stray code
// looks like that of a valid one.
constexpr EnumDef kFormEnum{
    .className = "CFormEnum", .width = EnumWidth::Int32, .members = kFormEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Fixed", .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

// The first eight entries are the same as in kSortTypeEnum; the two angle orders at 8 and 9 exist
// only here. From 2 on an even code is ascending and the next odd one is the same key descending.
constexpr EnumMember kFrameDetailSorttypeEnumMembers[] = {
    {0, "YXOrder"}, {1, "XYOrder"}, {2, "MatchAscend"}, {3, "MatchDescend"}, {4, "XAscend"}, {5, "XDescend"},
    {6, "YAscend"}, {7, "YDescend"}, {8, "AngleAscend"}, {9, "AngleDescend"}};
// ScanningLines is no member, and unmatched is Kept. A code of 10 is thus written as a text that
// reading does not recognise, and the field keeps what it held before; it does not become 0 as it
// would with a fixed name from the table.
constexpr EnumDef kFrameDetailSorttypeEnum{
    .className = "CFrameDetailSorttypeEnum", .width = EnumWidth::Int32, .members = kFrameDetailSorttypeEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "ScanningLines", .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

// GammaLineDefault is an entry with its own code 0, so choosing the default is stored like any
// other choice.
constexpr EnumMember kGammaLineEnumMembers[] = {
    {0, "GammaLineDefault"}, {1, "GammaLineStraight"}, {2, "GammaLineCurve"}};
// A code of 3 is written as the default line, and an unmatched text is read as the default line.
constexpr EnumDef kGammaLineEnum{
    .className = "CGammaLineEnum", .width = EnumWidth::Int32, .members = kGammaLineEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "GammaLineDefault", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 0};

// Several names continue a shorter one: GeometryDistance is followed by GeometryDistanceX and
// GeometryDistanceY, and GeometryLine begins GeometryLineVerticalPointLine. Comparing whole names
// keeps 8 apart from 9 and 10, and 6 apart from 7.
constexpr EnumMember kGeometryMeasKindEnumMembers[] = {
    {0, "GeometryPointCenter"}, {1, "GeometryPointCircle"}, {2, "GeometryPointGravity"},
    {3, "GeometryPointInterSection"}, {4, "GeometryPointCircleLine"}, {5, "GeometryPointCircleCircle"},
    {6, "GeometryLine"}, {7, "GeometryLineVerticalPointLine"}, {8, "GeometryDistance"}, {9, "GeometryDistanceX"},
    {10, "GeometryDistanceY"}, {11, "GeometryDistancepointLine"}, {12, "GeometryAngle3P"}, {13, "GeometryHorizontal"},
    {14, "GeometryVertical"}};
// A code of 15 is written empty; no entry of this table means none, so there is no neutral name to
// fall back to.
constexpr EnumDef kGeometryMeasKindEnum{
    .className = "CGeometryMeasKindEnum", .width = EnumWidth::Int32, .members = kGeometryMeasKindEnumMembers,
    .aliases = {}, .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

// The two gamma entries have separate codes, 2 and 3, so the sign is part of the choice and not a
// value stored beside it.
constexpr EnumMember kGraySettingKindEnumMembers[] = {
    {0, "None"}, {1, "Contrast"}, {2, "GammaPlus"}, {3, "GammaMinus"}, {4, "Linear"}, {5, "Center"}};
// A code of 6 gives an empty text, unlike 0, which is written as None.
constexpr EnumDef kGraySettingKindEnum{
    .className = "CGraySettingKindEnum", .width = EnumWidth::Int32, .members = kGraySettingKindEnumMembers,
    .aliases = {}, .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

// Standard is 1 and Fine is 2, each one higher than in kAccuracySettingExtractionEnum, because
// HightSpeed takes 0.
constexpr EnumMember kHightSpeedStandardEnumMembers[] = {{0, "HightSpeed"}, {1, "Standard"}, {2, "Fine"}};
// An unlisted text keeps the field here, whereas the extraction table with its similar names
// resets it to 0.
constexpr EnumDef kHightSpeedStandardEnum{
    .className = "CHightSpeedStandardEnum", .width = EnumWidth::Int32, .members = kHightSpeedStandardEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "HightSpeed", .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

// The percentage falls as the code rises: 100 minus 25 times the code, so 3 is 25%. The percent
// sign is part of the name, so a name must be passed to printf-like functions as an argument and
// not as the format.
constexpr EnumMember kImage_BrightnessEnumMembers[] = {{0, "100%"}, {1, "75%"}, {2, "50%"}, {3, "25%"}};
constexpr EnumDef kImage_BrightnessEnum{
    .className = "CImage_BrightnessEnum", .width = EnumWidth::Int32, .members = kImage_BrightnessEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "100%", .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

// 512x480 is 0 here and in kRegDispSizeEnum, but code 1 is 1600x1200 in this table and 256x240 in
// that one.
constexpr EnumMember kInf_ResolutionEnumMembers[] = {{0, "512x480"}, {1, "1600x1200"}};
constexpr EnumDef kInf_ResolutionEnum{
    .className = "CInf_ResolutionEnum", .width = EnumWidth::Int32, .members = kInf_ResolutionEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "512x480", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// Measure is 0, so a zeroed field counts as a measure entry and not as an unset one.
constexpr EnumMember kIOKindEnumMembers[] = {
    {0, "Measure"}, {1, "Input"}, {2, "Auxiliary"}, {3, "Output"}, {4, "System"}, {5, "Timer"}, {6, "Counter"},
    {7, "Max"}};
// The fallback name is that of code 7. An unlisted 8 is written as Max and comes back as 7, so it
// does not turn into Measure.
constexpr EnumDef kIOKindEnum{
    .className = "CIOKindEnum", .width = EnumWidth::Int32, .members = kIOKindEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Max", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kJpeg2000ConditionModeEnumMembers[] = {{0, "LosslessCoding"}, {1, "LossyCoding"}};
// Lossless coding is what a stray code is written as and what an unmatched text is read as.
constexpr EnumDef kJpeg2000ConditionModeEnum{
    .className = "CJpeg2000ConditionModeEnum", .width = EnumWidth::Int32, .members = kJpeg2000ConditionModeEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "LosslessCoding",
    .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

// The two names share their long prefix and differ only at the end, so a comparison cut short
// would always find code 0.
constexpr EnumMember kJudgementMethodEnumMembers[] = {{0, "JudgementMethodPackage"}, {1, "JudgementMethodIndividual"}};
constexpr EnumDef kJudgementMethodEnum{
    .className = "CJudgementMethodEnum", .width = EnumWidth::Int32, .members = kJudgementMethodEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "JudgementMethodPackage",
    .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

// OK is 0 and NG is 1 here. Other tables order them differently: kStatisticEnum has NG 1 and OK 2,
// kTimingEnum has OK 2 and NG 3.
constexpr EnumMember kJumpJudgEnumMembers[] = {{0, "JumpJudgOK"}, {1, "JumpJudgNG"}};
constexpr EnumDef kJumpJudgEnum{
    .className = "CJumpJudgEnum", .width = EnumWidth::Int32, .members = kJumpJudgEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// JumpMethodAnd is 0, as And is in kCellOperationEnum, but the texts differ and neither table
// reads the other's.
constexpr EnumMember kJumpMethodEnumMembers[] = {{0, "JumpMethodAnd"}, {1, "JumpMethodOr"}};
constexpr EnumDef kJumpMethodEnum{
    .className = "CJumpMethodEnum", .width = EnumWidth::Int32, .members = kJumpMethodEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kKeySpeedEnumMembers[] = {{0, "Low"}, {1, "Middle"}, {2, "High"}};
// The fallback is the middle entry, code 1: a stored 3 is written as Middle and reads back as 1,
// not as Low. A name outside the table keeps the field, so only the writing side applies the
// default.
constexpr EnumDef kKeySpeedEnum{
    .className = "CKeySpeedEnum", .width = EnumWidth::Int32, .members = kKeySpeedEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Middle", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// OR_STR comes before AND_STR, with 5 and 6, although AND itself is 3. NOP_HMI at 10 is separate
// from NOP at 0, and STR begins STR_NOT, so the whole text decides which command is meant.
constexpr EnumMember kLadderCommandEnumMembers[] = {
    {0, "NOP"}, {1, "STR"}, {2, "STR_NOT"}, {3, "AND"}, {4, "AND_NOT"}, {5, "OR_STR"}, {6, "AND_STR"}, {7, "OUT"},
    {8, "TMR"}, {9, "CNT"}, {10, "NOP_HMI"}};
// A command code of 11 is written as NOP and therefore reads back as 0; what it was cannot be
// recovered from the text.
constexpr EnumDef kLadderCommandEnum{
    .className = "CLadderCommandEnum", .width = EnumWidth::Int32, .members = kLadderCommandEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "NOP", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kLanguageEnumMembers[] = {{0, "Japanese"}, {1, "English"}};
// Codes outside the two languages are written as Japanese, the entry for 0.
constexpr EnumDef kLanguageEnum{
    .className = "CLanguageEnum", .width = EnumWidth::Int32, .members = kLanguageEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Japanese", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kLogoEnumMembers[] = {{0, "None"}, {1, "Velmo"}, {2, "Customize"}};
// The fallback name is the entry for code 1, not None at 0. A record holding 3 thus returns as 1.
constexpr EnumDef kLogoEnum{
    .className = "CLogoEnum", .width = EnumWidth::Int32, .members = kLogoEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Velmo", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The three names share the ending Line and differ at the start; the codes follow their order here
// and say nothing about brightness.
constexpr EnumMember kLSearchObjectEnumMembers[] = {{0, "BorderLine"}, {1, "BlackLine"}, {2, "WhiteLine"}};
constexpr EnumDef kLSearchObjectEnum{
    .className = "CLSearchObjectEnum", .width = EnumWidth::Int32, .members = kLSearchObjectEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "BorderLine", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The first name also appears in kLogoEnum, where it has code 1 and not 0.
constexpr EnumMember kManufacturerEnumMembers[] = {{0, "Velmo"}, {1, "Mitsubishi"}, {2, "Omron"}, {3, "Yokogawa"}};
constexpr EnumDef kManufacturerEnum{
    .className = "CManufacturerEnum", .width = EnumWidth::Int32, .members = kManufacturerEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Velmo", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kMeasurementAreaMethodEnumMembers[] = {{0, "Manual"}, {1, "Auto"}};
// Manual, 0, is what an unlisted code is written as; an unlisted text leaves the field as it was.
constexpr EnumDef kMeasurementAreaMethodEnum{
    .className = "CMeasurementAreaMethodEnum", .width = EnumWidth::Int32, .members = kMeasurementAreaMethodEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "Manual", .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

constexpr EnumMember kMethodEnumMembers[] = {{0, "Disable"}, {1, "Enable"}, {2, "Link"}};
// FALSE and TRUE are read as 0 and 1 and written back as Disable and Enable. Link, code 2, has no
// second name.
constexpr EnumMember kMethodEnumAliases[] = {{0, "FALSE"}, {1, "TRUE"}};
// A text such as Yes is in neither list and resets the field to 0, that is Disable, where
// kEnableDisableEnum would keep the old value.
constexpr EnumDef kMethodEnum{
    .className = "CMethodEnum", .width = EnumWidth::Int32, .members = kMethodEnumMembers, .aliases = kMethodEnumAliases,
    .noName = EnumNoName::FixedName, .fixedName = "Disable", .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

constexpr EnumMember kMitsubishiCommandEnumMembers[] = {{0, "WW"}, {1, "QW"}};
// A code of 2 is written as WW and so reads back as 0.
constexpr EnumDef kMitsubishiCommandEnum{
    .className = "CMitsubishiCommandEnum", .width = EnumWidth::Int32, .members = kMitsubishiCommandEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "WW", .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

// The number in the name is not the code: Type4 is 1. Reading the digit out of the text would give
// 4, which has no entry.
constexpr EnumMember kMitsubishiProcessEnumMembers[] = {{0, "Type1"}, {1, "Type4"}};
constexpr EnumDef kMitsubishiProcessEnum{
    .className = "CMitsubishiProcessEnum", .width = EnumWidth::Int32, .members = kMitsubishiProcessEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "Type1", .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

// The codes run from 0 to 25 without a gap. A new entry belongs at the end; inserting one in the
// middle would shift the later codes and change the meaning of stored records.
constexpr EnumMember kModuleCodeEnumMembers[] = {
    {0, "None"}, {1, "Capture"}, {2, "Trigger"}, {3, "GraySearch"}, {4, "Edge"}, {5, "Area"}, {6, "Blob"},
    {7, "Position"}, {8, "PIn"}, {9, "POut"}, {10, "Numeric"}, {11, "Geometry"}, {12, "Jump"}, {13, "Wait"},
    {14, "Lux"}, {15, "ASearch"}, {16, "CSearch"}, {17, "Defect"}, {18, "JPOut"}, {19, "LSearch"}, {20, "Shape"},
    {21, "Pitch"}, {22, "Point"}, {23, "Shift"}, {24, "Frame"}, {25, "Object"}};
// A module code of 26 is written as None and reads as 0, so the text no longer says which type it
// was. An unlisted name keeps the field.
constexpr EnumDef kModuleCodeEnum{
    .className = "CModuleCodeEnum", .width = EnumWidth::Int32, .members = kModuleCodeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "None", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// MeasurmentValue is matched by these exact letters; a text with any other spelling keeps the
// field, since unmatched is Kept.
constexpr EnumMember kModuleElementInfoOutputKindEnumMembers[] = {
    {0, "JudgementValue"}, {1, "MeasurmentValue"}, {2, "SetupValue"}};
// These names parallel kConditionKindEnum, but an unlisted code gives an empty text here and not
// the name of code 0.
constexpr EnumDef kModuleElementInfoOutputKindEnum{
    .className = "CModuleElementInfoOutputKindEnum", .width = EnumWidth::Int32,
    .members = kModuleElementInfoOutputKindEnumMembers, .aliases = {}, .noName = EnumNoName::EmptyValue,
    .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kModulePitchTargetEnumMembers[] = {{0, "LightPart"}, {1, "ShadePart"}};
// LightPart is the outcome of both fallbacks, so a text of the other light and shade tables, such
// as LightLength, reads as 0.
constexpr EnumDef kModulePitchTargetEnum{
    .className = "CModulePitchTargetEnum", .width = EnumWidth::Int32, .members = kModulePitchTargetEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "LightPart", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 0};

constexpr EnumMember kNoiseModeEnumMembers[] = {{0, "LightNoise"}, {1, "HeavyNoise"}};
// LightNoise stands in for any unlisted code and any unmatched text.
constexpr EnumDef kNoiseModeEnum{
    .className = "CNoiseModeEnum", .width = EnumWidth::Int32, .members = kNoiseModeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "LightNoise", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 0};

// Expanding is 1 and contracting 2; these are alternatives and not bits, and 3 for both is not an
// entry.
constexpr EnumMember kNoiseRemoveEnumMembers[] = {
    {0, "NoiseRemoveNone"}, {1, "NoiseRemoveExpand"}, {2, "NoiseRemoveContract"}};
constexpr EnumDef kNoiseRemoveEnum{
    .className = "CNoiseRemoveEnum", .width = EnumWidth::Int32, .members = kNoiseRemoveEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The percentages do not rise evenly: 69 plus 3 times the code holds up to 84% at 5, but would
// give 87 for code 6, where the entry is 88%. They have to be looked up, not computed.
constexpr EnumMember kNTSCLiminanceEnumMembers[] = {
    {0, "69%"}, {1, "72%"}, {2, "75%"}, {3, "78%"}, {4, "81%"}, {5, "84%"}, {6, "88%"}, {7, "91%"}, {8, "94%"},
    {9, "97%"}, {10, "100%"}};
// A code of 11 is written as 69%, the lowest entry, and not as the highest one next to it.
constexpr EnumDef kNTSCLiminanceEnum{
    .className = "CNTSCLiminanceEnum", .width = EnumWidth::Int32, .members = kNTSCLiminanceEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "69%", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The codes come in three separate blocks, 0 to 4, 100 to 109 and 200 to 232, so neither the array
// position nor the array length can be used as a code: NumTypePlus is 100 at index 5. Names may
// also begin alike, as NumTypeSQR and NumTypeSQRT or NumTypeAVE and NumTypeAVER do, and NumTypeMAX
// and NumTypeMaxR differ in the case of their letters as well.
constexpr EnumMember kNumTypeEnumMembers[] = {
    {0, "NumTypeNone"}, {1, "NumTypeModule"}, {2, "NumTypeConstant"}, {3, "NumTypeVariableSystem"},
    {4, "NumTypeVariableModule"}, {100, "NumTypePlus"}, {101, "NumTypeMinus"}, {102, "NumTypeMultiplication"},
    {103, "NumTypeDivision"}, {104, "NumTypeComma"}, {105, "NumTypeBracketStart"}, {106, "NumTypeBracketEnd"},
    {107, "NumTypeAND"}, {108, "NumTypeOR"}, {109, "NumTypeXOR"}, {200, "NumTypeABS"}, {201, "NumTypeMOD"},
    {202, "NumTypeMAX"}, {203, "NumTypeMIN"}, {204, "NumTypeSQR"}, {205, "NumTypeSQRT"}, {206, "NumTypeSIN"},
    {207, "NumTypeCOS"}, {208, "NumTypeTAN"}, {209, "NumTypeASIN"}, {210, "NumTypeACOS"}, {211, "NumTypeATAN"},
    {212, "NumTypeScaleX"}, {213, "NumTypeScaleY"}, {214, "NumTypeUnScaleX"}, {215, "NumTypeUnScaleY"},
    {216, "NumTypeNot"}, {217, "NumTypeGT"}, {218, "NumTypeLT"}, {219, "NumTypeGE"}, {220, "NumTypeLE"},
    {221, "NumTypeEQ"}, {222, "NumTypePow"}, {223, "NumTypeFloor"}, {224, "NumTypeCeil"}, {225, "NumTypeTruncate"},
    {226, "NumTypeRound"}, {227, "NumTypeAVE"}, {228, "NumTypeAVER"}, {229, "NumTypeMaxR"}, {230, "NumTypeMinR"},
    {231, "NumTypeMaxN"}, {232, "NumTypeMinN"}};
// The gaps between the blocks count as unlisted: 5, 99 or 150 is written as an empty text, which
// reading does not turn into NumTypeNone.
constexpr EnumDef kNumTypeEnum{
    .className = "CNumTypeEnum", .width = EnumWidth::Int32, .members = kNumTypeEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kOperationKindEnumMembers[] = {{0, "None"}, {1, "Substruction"}, {2, "Absolute"}};
// None is a named choice at 0, while 3 and above give an empty text.
constexpr EnumDef kOperationKindEnum{
    .className = "COperationKindEnum", .width = EnumWidth::Int32, .members = kOperationKindEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kOutputControlEnumMembers[] = {
    {0, "Output_MPLC"}, {1, "Output_Numeric32"}, {2, "Output_Numeric16"}};
// Output_Numeric also begins both Output_Numeric32 and Output_Numeric16, so only a comparison of
// the whole name gives it its code 1. Output_Module reads as 2 and is written back as
// Output_Numeric16.
constexpr EnumMember kOutputControlEnumAliases[] = {{1, "Output_Numeric"}, {2, "Output_Module"}};
// Aliases are tried for reading only, so the text written for 1 is the member name. A text that
// neither list holds leaves the field unchanged.
constexpr EnumDef kOutputControlEnum{
    .className = "COutputControlEnum", .width = EnumWidth::Int32, .members = kOutputControlEnumMembers,
    .aliases = kOutputControlEnumAliases, .noName = EnumNoName::FixedName, .fixedName = "Output_MPLC",
    .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// Synchronous_Handshake is not contained at the start of the other name, but its last word is, so
// a search for Handshake alone would find both.
constexpr EnumMember kOutputSynchronousEnumMembers[] = {{0, "Synchronous_Non_Handshake"}, {1, "Synchronous_Handshake"}};
constexpr EnumDef kOutputSynchronousEnum{
    .className = "COutputSynchronousEnum", .width = EnumWidth::Int32, .members = kOutputSynchronousEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "Synchronous_Non_Handshake",
    .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// InToOut and OutToIn are 6 and 7 here but 4 and 5 in kShiftDirectionEnum, since the two rotations
// take 4 and 5. The rotations end in Cw and Ccw, in other letters than the CW and CCW of
// kDirectionEnum.
constexpr EnumMember kPitchDirectionEnumMembers[] = {
    {0, "PitchDirectionRight"}, {1, "PitchDirectionLeft"}, {2, "PitchDirectionDown"}, {3, "PitchDirectionUp"},
    {4, "PitchDirectionCw"}, {5, "PitchDirectionCcw"}, {6, "PitchDirectionInToOut"}, {7, "PitchDirectionOutToIn"}};
// A code of 8 and an unmatched text both lead to PitchDirectionRight, 0.
constexpr EnumDef kPitchDirectionEnum{
    .className = "CPitchDirectionEnum", .width = EnumWidth::Int32, .members = kPitchDirectionEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "PitchDirectionRight", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 0};

// Binary is 0 and Average 1; a Majority from kCellOperationEnum is unknown here and reads as 0.
constexpr EnumMember kPointDetailModeEnumMembers[] = {{0, "Binary"}, {1, "Average"}};
constexpr EnumDef kPointDetailModeEnum{
    .className = "CPointDetailModeEnum", .width = EnumWidth::Int32, .members = kPointDetailModeEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "Binary", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 0};

constexpr EnumMember kPrecisionEnumMembers[] = {{0, "HighlyPrecision"}, {1, "NormalPrecision"}, {2, "HigheSpeed"}};
// The fallback is the entry for 1, between the other two: a code of 3 is written as
// NormalPrecision and returns as 1.
constexpr EnumDef kPrecisionEnum{
    .className = "CPrecisionEnum", .width = EnumWidth::Int32, .members = kPrecisionEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "NormalPrecision", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// All names end in Image, and that ending is what separates OldPreprocessAImage from the
// OldPreprocessA of kExpressionEnum, which has another code.
constexpr EnumMember kProcessObjectEnumMembers[] = {
    {0, "CaptureImage"}, {1, "ReferenceImage"}, {2, "OldPreprocessAImage"}, {3, "OldPreprocessBImage"},
    {4, "OldAllPreprocessImage"}};
// A code of 5, though valid in kExpressionEnum, has no name here and is written empty.
constexpr EnumDef kProcessObjectEnum{
    .className = "CProcessObjectEnum", .width = EnumWidth::Int32, .members = kProcessObjectEnumMembers, .aliases = {},
    .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kProtocolEnumMembers[] = {{0, "UDPIP"}, {1, "TCPIP"}};
// UDPIP is written for a code such as 2; an unlisted text does not switch the field to it.
constexpr EnumDef kProtocolEnum{
    .className = "CProtocolEnum", .width = EnumWidth::Int32, .members = kProtocolEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "UDPIP", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kRateChangeEnumMembers[] = {{0, "Value"}, {1, "Rate"}};
// Value, 0, is taken whenever the code or the text is not in the table.
constexpr EnumDef kRateChangeEnum{
    .className = "CRateChangeEnum", .width = EnumWidth::Int32, .members = kRateChangeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Value", .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

// The sizes are not in order: 256x480 is 3, 512x240 is 4 and 384x480 is 5. Comparing codes does
// not tell which size is larger.
constexpr EnumMember kRegDispSizeEnumMembers[] = {
    {0, "512x480"}, {1, "256x240"}, {2, "128x120"}, {3, "256x480"}, {4, "512x240"}, {5, "384x480"}, {6, "512x360"}};
// A text such as 1600x1200, valid in kInf_ResolutionEnum, is unmatched here and reads as 512x480.
constexpr EnumDef kRegDispSizeEnum{
    .className = "CRegDispSizeEnum", .width = EnumWidth::Int32, .members = kRegDispSizeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "512x480", .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

// The code counts back from the latest record, so Past3rd is 3. The name for 2 is matched with the
// letters as they stand.
constexpr EnumMember kRegionRecImageRecordEnumMembers[] = {
    {0, "Latest"}, {1, "Past1st"}, {2, "Past2dn"}, {3, "Past3rd"}, {4, "Past4th"}};
// A code of 5 is written as Latest, which moves the reference to entry 0 when the text is read.
constexpr EnumDef kRegionRecImageRecordEnum{
    .className = "CRegionRecImageRecordEnum", .width = EnumWidth::Int32, .members = kRegionRecImageRecordEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "Latest", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 0};

// StillNG is 2 and StillOK is 3, the other way round than NG and OK in kTimingEnum and
// kStoreModeEnum.
constexpr EnumMember kRenewal_ModeEnumMembers[] = {{0, "Live"}, {1, "StillTrigger"}, {2, "StillNG"}, {3, "StillOK"}};
constexpr EnumDef kRenewal_ModeEnum{
    .className = "CRenewal_ModeEnum", .width = EnumWidth::Int32, .members = kRenewal_ModeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Live", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kRunZoomModeEnumMembers[] = {{0, "RunZoomModeFix"}, {1, "RunZoomModeFree"}};
// Fix is the name written for an unlisted code; on reading, a text outside the table keeps the
// field.
constexpr EnumDef kRunZoomModeEnum{
    .className = "CRunZoomModeEnum", .width = EnumWidth::Int32, .members = kRunZoomModeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "RunZoomModeFix", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The name is the rate and the code is its place in the list: the text 9600 is code 2. The rates
// double from 2400 to 38400, but code 5 is 57600 and not 76800, so the rate cannot be had by
// shifting 2400.
constexpr EnumMember kSerialBaudrateEnumMembers[] = {
    {0, "2400"}, {1, "4800"}, {2, "9600"}, {3, "19200"}, {4, "38400"}, {5, "57600"}, {6, "115200"}, {7, "230400"}};
// The fallback is 115200, code 6, and not the slowest rate at 0. A stored 8 thus comes back as 6.
constexpr EnumDef kSerialBaudrateEnum{
    .className = "CSerialBaudrateEnum", .width = EnumWidth::Int32, .members = kSerialBaudrateEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "115200", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The names are digits but not the codes: the text 7 is code 0 and the text 8 is code 1. Storing
// the parsed number would give codes without a name.
constexpr EnumMember kSerialDataEnumMembers[] = {{0, "7"}, {1, "8"}};
constexpr EnumDef kSerialDataEnum{
    .className = "CSerialDataEnum", .width = EnumWidth::Int32, .members = kSerialDataEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "7", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The number in the name is not the code: 2Wire is 0 and 4Wire is 1.
constexpr EnumMember kSerialMethodEnumMembers[] = {{0, "2Wire"}, {1, "4Wire"}};
constexpr EnumDef kSerialMethodEnum{
    .className = "CSerialMethodEnum", .width = EnumWidth::Int32, .members = kSerialMethodEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "2Wire", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kSerialModeEnumMembers[] = {{0, "General"}, {1, "PLCLink"}};
// A code of 2 is written as General and reads back as 0.
constexpr EnumDef kSerialModeEnum{
    .className = "CSerialModeEnum", .width = EnumWidth::Int32, .members = kSerialModeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "General", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// Odd is 1 and Even is 2, so the code's own parity happens to fit the name, and None takes 0.
constexpr EnumMember kSerialParityEnumMembers[] = {{0, "None"}, {1, "Odd"}, {2, "Even"}};
constexpr EnumDef kSerialParityEnum{
    .className = "CSerialParityEnum", .width = EnumWidth::Int32, .members = kSerialParityEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "None", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The text 1 is code 0 and the text 2 is code 1. Here a mix-up would not show at once, since
// storing a parsed 1 gives a valid code, the one for 2.
constexpr EnumMember kSerialStopEnumMembers[] = {{0, "1"}, {1, "2"}};
constexpr EnumDef kSerialStopEnum{
    .className = "CSerialStopEnum", .width = EnumWidth::Int32, .members = kSerialStopEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "1", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kSettingMenuEnumMembers[] = {{0, "SettingMenuStandard"}, {1, "SettingMenuCustom"}};
// Both fallbacks choose the standard menu, so a damaged text does not select the custom one.
constexpr EnumDef kSettingMenuEnum{
    .className = "CSettingMenuEnum", .width = EnumWidth::Int32, .members = kSettingMenuEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "SettingMenuStandard", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 0};

// These short names carry no prefix, so texts of kDesignationEnum such as DesignationAll do not
// match and keep the field.
constexpr EnumMember kShapeDesignationEnumMembers[] = {{0, "All"}, {1, "Specify"}};
constexpr EnumDef kShapeDesignationEnum{
    .className = "CShapeDesignationEnum", .width = EnumWidth::Int32, .members = kShapeDesignationEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "All", .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

// The shapes of a family are spread over the list: the rectangles are at 1, 2, 12, 13 and 16, the
// circles at 4, 6 and 11. A test for a family has to name its codes and cannot use a range.
constexpr EnumMember kShapeEnumMembers[] = {
    {0, "None"}, {1, "Rect"}, {2, "ProjectionRect"}, {3, "Line"}, {4, "Circle"}, {5, "Ellipse"}, {6, "EdgeCircle"},
    {7, "EdgeEllipse"}, {8, "Polygon"}, {9, "CrossCursor"}, {10, "Outline"}, {11, "DoubleCircle"}, {12, "RotateRect"},
    {13, "RotateProjectionRect"}, {14, "Arc"}, {15, "ArrayPoint"}, {16, "RectMove"}};
// A code of 17 is written as None and reads back as 0, the same as a record without a shape.
constexpr EnumDef kShapeEnum{
    .className = "CShapeEnum", .width = EnumWidth::Int32, .members = kShapeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "None", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// LightLength and DarkLength are 1 and 2 after PointMode at 0, so a test for nonzero picks out the
// two length modes.
constexpr EnumMember kShiftAreaEdgeModeEnumMembers[] = {{0, "PointMode"}, {1, "LightLength"}, {2, "DarkLength"}};
constexpr EnumDef kShiftAreaEdgeModeEnum{
    .className = "CShiftAreaEdgeModeEnum", .width = EnumWidth::Int32, .members = kShiftAreaEdgeModeEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "PointMode", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 0};

// There are no rotations here, so InToOut follows directly on the four straight directions, as 4.
constexpr EnumMember kShiftDirectionEnumMembers[] = {
    {0, "ShiftDirectionRight"}, {1, "ShiftDirectionLeft"}, {2, "ShiftDirectionDown"}, {3, "ShiftDirectionUp"},
    {4, "ShiftDirectionInToOut"}, {5, "ShiftDirectionOutToIn"}};
// PitchDirectionRight is not a name of this table; it would still read as 0, but only through the
// fallback, and PitchDirectionLeft would read as 0 as well.
constexpr EnumDef kShiftDirectionEnum{
    .className = "CShiftDirectionEnum", .width = EnumWidth::Int32, .members = kShiftDirectionEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "ShiftDirectionRight", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 0};

// Down is 1 here, whereas kShiftDirectionEnum has left at 1 and down at 2.
constexpr EnumMember kShiftWayEnumMembers[] = {{0, "ShiftWayRight"}, {1, "ShiftWayDown"}, {2, "ShiftWayCcw"}};
// A code of 3, valid as a shift direction, is unlisted here and is written as ShiftWayRight.
constexpr EnumDef kShiftWayEnum{
    .className = "CShiftWayEnum", .width = EnumWidth::Int32, .members = kShiftWayEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "ShiftWayRight", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 0};

// From 1 to 18 an odd code sorts ascending and the even code after it sorts by the same key
// descending, for example 9 and 10 for the X of gravity. The two combined orders at 19 and 20 have
// no descending partner.
constexpr EnumMember kSortLabelEnumMembers[] = {
    {0, "SortLabelScanningLine"}, {1, "SortLabelAreaAscend"}, {2, "SortLabelAreaDescend"},
    {3, "SortLabelOutLineAscend"}, {4, "SortLabelOutLineDescend"}, {5, "SortLabelFeretXAscend"},
    {6, "SortLabelFeretXDescend"}, {7, "SortLabelFeretYAscend"}, {8, "SortLabelFeretYDescend"},
    {9, "SortLabelGravityXAscend"}, {10, "SortLabelGravityXDescend"}, {11, "SortLabelGravityYAscend"},
    {12, "SortLabelGravityYDescend"}, {13, "SortLabelCenterXAscend"}, {14, "SortLabelCenterXDescend"},
    {15, "SortLabelCenterYAscend"}, {16, "SortLabelCenterYDescend"}, {17, "SortLabelAxisAscend"},
    {18, "SortLabelAxisDescend"}, {19, "SortLabelXAscendYAscend"}, {20, "SortLabelYAscendXAscend"}};
// These are the names of kBinOrderEnum for codes 0 to 2, and the codes are equal in both tables.
// The orders by X and Y are numbered differently: 3 and 4 there, 19 and 20 here.
constexpr EnumMember kSortLabelEnumAliases[] = {
    {0, "BinOrderScanningLine"}, {1, "BinOrderAreaAscend"}, {2, "BinOrderAreaDescend"}};
// A text in neither list is read as 0, and a code of 21 is written as SortLabelScanningLine, so
// both fallbacks give the scanning order.
constexpr EnumDef kSortLabelEnum{
    .className = "CSortLabelEnum", .width = EnumWidth::Int32, .members = kSortLabelEnumMembers,
    .aliases = kSortLabelEnumAliases, .noName = EnumNoName::FixedName, .fixedName = "SortLabelScanningLine",
    .unmatched = EnumUnmatched::FixedValue, .fixedValue = 0};

// This is kFrameDetailSorttypeEnum without its angle orders; a text with AngleAscend is unmatched
// here and keeps the field.
constexpr EnumMember kSortTypeEnumMembers[] = {
    {0, "YXOrder"}, {1, "XYOrder"}, {2, "MatchAscend"}, {3, "MatchDescend"}, {4, "XAscend"}, {5, "XDescend"},
    {6, "YAscend"}, {7, "YDescend"}};
// As in the frame table, ScanningLines is only ever written and is no member. A code of 8 goes out
// under that name, and reading it leaves the field at its earlier value, which need not be 8.
constexpr EnumDef kSortTypeEnum{
    .className = "CSortTypeEnum", .width = EnumWidth::Int32, .members = kSortTypeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "ScanningLines", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The automatic positions run by side first and height second: left upper 0, left bottom 1, right
// upper 2, right bottom 3. Manual is 5, after the centre, so codes below 5 are automatic.
constexpr EnumMember kStandardPositionEnumMembers[] = {
    {0, "AutoLeftUpper"}, {1, "AutoLeftBottom"}, {2, "AutoRightUpper"}, {3, "AutoRightBottom"}, {4, "AutoCenter"},
    {5, "Manual"}};
// A code of 6 is written empty and not as a position.
constexpr EnumDef kStandardPositionEnum{
    .className = "CStandardPositionEnum", .width = EnumWidth::Int32, .members = kStandardPositionEnumMembers,
    .aliases = {}, .noName = EnumNoName::EmptyValue, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

constexpr EnumMember kStartupModeEnumMembers[] = {{0, "Setting"}, {1, "Run"}};
// The fallback name is Run, code 1: an unlisted 2 comes back as 1 and not as Setting. An unlisted
// text keeps the mode already in the field.
constexpr EnumDef kStartupModeEnum{
    .className = "CStartupModeEnum", .width = EnumWidth::Int32, .members = kStartupModeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Run", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// NG comes before OK, as in kRenewal_ModeEnum, but the codes are 1 and 2 here and 2 and 3 there.
constexpr EnumMember kStatisticEnumMembers[] = {{0, "StatisticTrigger"}, {1, "StatisticNG"}, {2, "StatisticOK"}};
// A name without the prefix, such as NG, is unmatched and reads as 0, the trigger entry.
constexpr EnumDef kStatisticEnum{
    .className = "CStatisticEnum", .width = EnumWidth::Int32, .members = kStatisticEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "StatisticTrigger", .unmatched = EnumUnmatched::FixedValue,
    .fixedValue = 0};

// None is 0, so a nonzero code means that one of the two kinds is chosen.
constexpr EnumMember kStatisticExecuteEnumMembers[] = {{0, "None"}, {1, "DataSampling"}, {2, "Memory"}};
constexpr EnumDef kStatisticExecuteEnum{
    .className = "CStatisticExecuteEnum", .width = EnumWidth::Int32, .members = kStatisticExecuteEnumMembers,
    .aliases = {}, .noName = EnumNoName::FixedName, .fixedName = "None", .unmatched = EnumUnmatched::Kept,
    .fixedValue = 0};

// The order none, trigger, OK, NG is that of kTimingEnum, so the codes agree; only the Mode prefix
// keeps the texts apart.
constexpr EnumMember kStoreModeEnumMembers[] = {{0, "ModeNone"}, {1, "ModeTrigger"}, {2, "ModeOK"}, {3, "ModeNG"}};
constexpr EnumDef kStoreModeEnum{
    .className = "CStoreModeEnum", .width = EnumWidth::Int32, .members = kStoreModeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "ModeNone", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The codes are alternatives and not bit flags. Light is 0, Middle 1 and Drak 2, and
// LightAndMiddle is 3, not the 1 that combining the bits of 0 and 1 would give. A test for one
// part has to list each code that includes it: 0, 3 and 5 for Light.
constexpr EnumMember kTargetEnumMembers[] = {
    {0, "Light"}, {1, "Middle"}, {2, "Drak"}, {3, "LightAndMiddle"}, {4, "MiddleAndDrak"}, {5, "LightAndDrak"}};
// A code of 6 is written as Light and comes back as 0; there is no entry for all three parts
// together.
constexpr EnumDef kTargetEnum{
    .className = "CTargetEnum", .width = EnumWidth::Int32, .members = kTargetEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Light", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kTextSizeEnumMembers[] = {{0, "Normal"}, {1, "Enlarge"}};
// Two pairs of names fold into the same two codes, so values repeat among the aliases. HalfEnlarge
// and FullEnlarge both read as 1 and are written back as Enlarge; whether the text said half or
// full is not kept.
constexpr EnumMember kTextSizeEnumAliases[] = {
    {0, "HalfNormal"}, {1, "HalfEnlarge"}, {0, "FullNormal"}, {1, "FullEnlarge"}};
// An alias counts as a match, so Kept applies only to a text found in none of the six names.
constexpr EnumDef kTextSizeEnum{
    .className = "CTextSizeEnum", .width = EnumWidth::Int32, .members = kTextSizeEnumMembers,
    .aliases = kTextSizeEnumAliases, .noName = EnumNoName::FixedName, .fixedName = "Normal",
    .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// OK is 2 and NG is 3, the opposite of StillNG and StillOK in kRenewal_ModeEnum.
constexpr EnumMember kTimingEnumMembers[] = {{0, "None"}, {1, "Trigger"}, {2, "OK"}, {3, "NG"}};
constexpr EnumDef kTimingEnum{
    .className = "CTimingEnum", .width = EnumWidth::Int32, .members = kTimingEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "None", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kTriggerModeEnumMembers[] = {{0, "Single"}, {1, "Independent"}};
// Single is written for a code of 2 or more and reads as 0.
constexpr EnumDef kTriggerModeEnum{
    .className = "CTriggerModeEnum", .width = EnumWidth::Int32, .members = kTriggerModeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Single", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kTriggerSelectEnumMembers[] = {{0, "External"}, {1, "Internal"}};
// An unlisted code is written as External; an unlisted text does not change the source already
// set.
constexpr EnumDef kTriggerSelectEnum{
    .className = "CTriggerSelectEnum", .width = EnumWidth::Int32, .members = kTriggerSelectEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "External", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// The units grow with the code but not evenly: from um to mm is a factor of 1000, from mm to cm 10
// and from cm to m 100, so a scale cannot be computed from the code. The text m also begins mm,
// which a prefix match would confuse.
constexpr EnumMember kUnitEnumMembers[] = {{0, "None"}, {1, "um"}, {2, "mm"}, {3, "cm"}, {4, "m"}};
constexpr EnumDef kUnitEnum{
    .className = "CUnitEnum", .width = EnumWidth::Int32, .members = kUnitEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "None", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kWindowLineSizeEnumMembers[] = {{0, "Normal"}, {1, "Wide"}, {2, "WWide"}, {3, "Max"}};
// Like kColorEnum, this table writes no line for an unlisted code. Max is listed, so 3 still gets
// its line and 4 is the first code without one.
constexpr EnumDef kWindowLineSizeEnum{
    .className = "CWindowLineSizeEnum", .width = EnumWidth::Int32, .members = kWindowLineSizeEnumMembers, .aliases = {},
    .noName = EnumNoName::NoLine, .fixedName = nullptr, .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

constexpr EnumMember kWindowThemeEnumMembers[] = {{0, "Normal"}, {1, "SeeThrough"}};
// A theme code of 2 is written as Normal and reads back as 0.
constexpr EnumDef kWindowThemeEnum{
    .className = "CWindowThemeEnum", .width = EnumWidth::Int32, .members = kWindowThemeEnumMembers, .aliases = {},
    .noName = EnumNoName::FixedName, .fixedName = "Normal", .unmatched = EnumUnmatched::Kept, .fixedValue = 0};

// Returns pointers to the definitions themselves, not copies, in the order in which they are
// defined above, so an entry can be identified by its address.
std::span<const EnumDef* const> AllEnumDefs()
{
    // The array is static, so the returned span stays valid after the call. The list is kept by
    // hand: a definition left out still compiles and works where it is used directly, but code
    // that walks this list does not see it.
    static constexpr const EnumDef* kAll[] = {
        &kAccuracySettingExtractionEnum,
        &kAccuracySettingFinalPatarnEnum,
        &kAdjustModeEnum,
        &kAutoShapeEnum,
        &kBinarizeEnum,
        &kBinaryReversModeEnum,
        &kBinBoarderEnum,
        &kBinHoleFillEnum,
        &kBinOrderEnum,
        &kCameraCaptureEnum,
        &kCameraEnum,
        &kCameraKindEnum,
        &kCameraNumberEnum,
        &kCellOperationEnum,
        &kCircleEnum,
        &kColorEnum,
        &kCompressEnum,
        &kConditionKindEnum,
        &kCoordinateEnum,
        &kCustomDisplayEnum,
        &kCustomDisplayRegionKindEnum,
        &kCustomMenuKindEnum,
        &kCustomScreenModeEnum,
        &kDefault_ImageEnum,
        &kDefault_MenuEnum,
        &kDefault_WindowEnum,
        &kDefectDesignationEnum,
        &kDesignationEnum,
        &kDestinationEnum,
        &kDeviateSettingPositionEnum,
        &kDigitEnum,
        &kDirectionEnum,
        &kDisplayTriggerEnum,
        &kDivideThresholdEnum,
        &kDivisionEnum,
        &kEdgeModeEnum,
        &kEnableDisableEnum,
        &kErrorActionEnum,
        &kExpressionEnum,
        &kFigureShapeEnum,
        &kFilterSettingKindEnum,
        &kFlashMethodEnum,
        &kFlashTimingEnum,
        &kFormEnum,
        &kFrameDetailSorttypeEnum,
        &kGammaLineEnum,
        &kGeometryMeasKindEnum,
        &kGraySettingKindEnum,
        &kHightSpeedStandardEnum,
        &kImage_BrightnessEnum,
        &kInf_ResolutionEnum,
        &kIOKindEnum,
        &kJpeg2000ConditionModeEnum,
        &kJudgementMethodEnum,
        &kJumpJudgEnum,
        &kJumpMethodEnum,
        &kKeySpeedEnum,
        &kLadderCommandEnum,
        &kLanguageEnum,
        &kLogoEnum,
        &kLSearchObjectEnum,
        &kManufacturerEnum,
        &kMeasurementAreaMethodEnum,
        &kMethodEnum,
        &kMitsubishiCommandEnum,
        &kMitsubishiProcessEnum,
        &kModuleCodeEnum,
        &kModuleElementInfoOutputKindEnum,
        &kModulePitchTargetEnum,
        &kNoiseModeEnum,
        &kNoiseRemoveEnum,
        &kNTSCLiminanceEnum,
        &kNumTypeEnum,
        &kOperationKindEnum,
        &kOutputControlEnum,
        &kOutputSynchronousEnum,
        &kPitchDirectionEnum,
        &kPointDetailModeEnum,
        &kPrecisionEnum,
        &kProcessObjectEnum,
        &kProtocolEnum,
        &kRateChangeEnum,
        &kRegDispSizeEnum,
        &kRegionRecImageRecordEnum,
        &kRenewal_ModeEnum,
        &kRunZoomModeEnum,
        &kSerialBaudrateEnum,
        &kSerialDataEnum,
        &kSerialMethodEnum,
        &kSerialModeEnum,
        &kSerialParityEnum,
        &kSerialStopEnum,
        &kSettingMenuEnum,
        &kShapeDesignationEnum,
        &kShapeEnum,
        &kShiftAreaEdgeModeEnum,
        &kShiftDirectionEnum,
        &kShiftWayEnum,
        &kSortLabelEnum,
        &kSortTypeEnum,
        &kStandardPositionEnum,
        &kStartupModeEnum,
        &kStatisticEnum,
        &kStatisticExecuteEnum,
        &kStoreModeEnum,
        &kTargetEnum,
        &kTextSizeEnum,
        &kTimingEnum,
        &kTriggerModeEnum,
        &kTriggerSelectEnum,
        &kUnitEnum,
        &kWindowLineSizeEnum,
        &kWindowThemeEnum,
    };
    // The span takes its length from the array's type, so a new entry needs no count to be
    // adjusted.
    return kAll;
}
