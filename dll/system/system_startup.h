#pragma once
// The start-up and display settings, the password and the reaction to measurement errors
// of the system setting. Presets are the values a system record built from text starts
// from; a field without one starts at 0.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"

// SettingMenu, CustomDisplay and DisplayTrigger need no rule of their own for a missing key:
// their enumerations store 0, 0 and 2 (Trigger_Max) for any text without a name.
inline constexpr int64_t kSpecifiedObjtypePresets[] = {0, 16};
inline constexpr Field kStStartupFields[] = {
    row::Enum(0, "Logo", kLogoEnum).Preset(1),
    row::Enum(4, "Language", kLanguageEnum),
    row::Enum(8, "Mode", kStartupModeEnum).Preset(1),
    row::Enum(12, "KeySpeed", kKeySpeedEnum).Preset(1),
    row::Enum(16, "NTSCLiminance", kNTSCLiminanceEnum),
    row::Enum(20, "WindowTheme", kWindowThemeEnum),
    row::Enum(24, "SettingMenu", kSettingMenuEnum),
    row::Enum(28, "CustomDisplay", kCustomDisplayEnum),
    row::Enum(32, "WindowLineSize", kWindowLineSizeEnum).Preset(1),
    row::Enum(36, "BinaryColor", kColorEnum).Preset(3),
    row::Flag(40, "ObjtypeSpecify").MissingStores(0),
    row::Bytes(41, 3),
    row::Enum(44, "DisplayTrigger", kDisplayTriggerEnum),
    row::I16(48, "SpecifiedObjtype").Array(2).PresetEach(kSpecifiedObjtypePresets).MissingStores(0),
    row::Flag(52, "AutoExecute").MissingStores(0),
    row::Bytes(53, 3),
};
inline constexpr RecordTable kStStartupTable{"StStartup", 56, kStStartupFields};
class CStStartupConv final : public CTableConv<kStStartupTable> {};

// The password a sensor has until its user sets one.
inline constexpr char kDefaultPassword[] = "0000";
static_assert(sizeof kDefaultPassword == 5, "four characters and the NUL fill the Password field");

// A longer password text is cut to the four characters the field holds.
inline constexpr Field kStPasswordFields[] = {
    row::Flag(0, "State"),
    row::Text(1, "Password", 5).PresetText(kDefaultPassword),
    row::Bytes(6, 2),
};
inline constexpr RecordTable kStPasswordTable{"StPassword", 8, kStPasswordFields};
class CStPasswordConv final : public CTableConv<kStPasswordTable> {};

inline constexpr Field kStErrorFields[] = {
    row::Enum(0, "ErrorAction", kErrorActionEnum),
    row::Enum(4, "MeasurementError", kEnableDisableEnum).Preset(1),
};
inline constexpr RecordTable kStErrorTable{"StError", 8, kStErrorFields};
class CStErrorConv final : public CTableConv<kStErrorTable> {};
