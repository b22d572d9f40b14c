/*
 * Lets the user edit the sampling keys of harvmon.ini through one dialog built from a static
 * control table. OnInitDialog fills the controls with defaults and then lays the file's values
 * over them, so a stored number that is out of range leaves the default standing. Clicks arrive
 * through OnCommand, typing through textEdited, and both enable Apply. OK and Apply share
 * CheckAndSave, which runs CheckSettings and writes only when it passes. The enabled state of a
 * field is shared state: EnableDependents sets it from the radio buttons, and the checks and the
 * save read it back to decide which numbers count.
 */
#include "harvmon/app/dlg_opt_sampling.h"

#include <string>

#include <QLineEdit>

#include "harvmon/app/choose_folder.h"
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/settings_paths.h"
#include "harvmon/harvmon_ini.h"
#include "platform/format.h"
#include "platform/name_chars.h"
#include "platform/settings_rewrite.h"
#include "ui/screen_text.h"

namespace {

using enum ControlKind;

// The radio buttons of each choice follow each other, each choice beginning a group.
constexpr ControlTemplate kControls[] = {
    {IDC_SAMPLING_ITEM_GROUP, GroupBox, 10, 8, 460, 56, "Sampling item"},
    {IDC_SAMPLING_RESULT, CheckBox, 20, 30, 210, 22, "Measurement result"},
    {IDC_SAMPLING_IMAGE, CheckBox, 240, 30, 210, 22, "Image"},
    {IDC_SAMPLING_COUNT_GROUP, GroupBox, 10, 70, 460, 56, "Result sampling count"},
    {IDC_SAMPLING_WITH_LIMIT, RadioButton, 20, 92, 170, 22, "With restrictions", kRadioGroup},
    {IDC_SAMPLING_WITHOUT_LIMIT, RadioButton, 280, 92, 180, 22, "Without restrictions"},
    {IDC_SAMPLING_COUNT, NumberEdit, 195, 90, 70, 24},
    {IDC_SAMPLING_CAPACITY_GROUP, GroupBox, 10, 134, 460, 48, ""},
    {IDC_SAMPLING_CAPACITY, NumberEdit, 20, 152, 70, 24},
    {IDC_SAMPLING_CAPACITY_UNIT, Static, 95, 155, 60, 20, "Mbyte"},
    {IDC_SAMPLING_RESULT_LABEL, Static, 10, 134, 300, 20, "Result Save Path"},
    {IDC_SAMPLING_RESULT_PATH, Edit, 10, 156, 370, 24},
    {IDC_SAMPLING_RESULT_REFERENCE, PushButton, 385, 155, 85, 26, "Reference"},
    {IDC_SAMPLING_CSV_GROUP, GroupBox, 10, 188, 460, 78, ""},
    {IDC_SAMPLING_CSV_HISTOGRAM, CheckBox, 20, 208, 200, 22, "Histogram"},
    {IDC_SAMPLING_CSV_TREND, CheckBox, 240, 208, 200, 22, "Trend"},
    {IDC_SAMPLING_CSV_LABEL, Static, 20, 236, 100, 20, ""},
    {IDC_SAMPLING_CSV_PATH, Edit, 120, 234, 250, 24},
    {IDC_SAMPLING_CSV_REFERENCE, PushButton, 375, 233, 85, 26, "Reference"},
    {IDC_SAMPLING_INTERVAL_GROUP, GroupBox, 10, 188, 460, 78, "Data transfer interval"},
    {IDC_SAMPLING_INTERVAL_ON, RadioButton, 20, 208, 200, 22, "Interval specification", kRadioGroup},
    {IDC_SAMPLING_INTERVAL_OFF, RadioButton, 20, 236, 260, 22, "No interval specification"},
    {IDC_SAMPLING_INTERVAL, NumberEdit, 225, 207, 70, 24},
    {IDC_SAMPLING_MSEC_LABEL, Static, 300, 210, 100, 20, "msec"},
    {IDC_SAMPLING_TIMING_GROUP, GroupBox, 10, 272, 460, 86, "File update timing"},
    {IDC_SAMPLING_TIMING_TIME, RadioButton, 20, 294, 160, 22, "Time(cycle)", kRadioGroup},
    {IDC_SAMPLING_TIMING_LINES, RadioButton, 20, 326, 160, 22, "Frequency(lines)"},
    {IDC_SAMPLING_UNIT_DAY, RadioButton, 185, 294, 80, 22, "Day", kRadioGroup},
    {IDC_SAMPLING_UNIT_HOUR, RadioButton, 270, 294, 80, 22, "Hour"},
    {IDC_SAMPLING_UNIT_MINUTE, RadioButton, 355, 294, 100, 22, "Minute"},
    {IDC_SAMPLING_LINES, NumberEdit, 185, 324, 80, 24},
    {IDC_SAMPLING_OUTPUT_LABEL, Static, 10, 366, 300, 20, "Output Path"},
    {IDC_SAMPLING_OUTPUT_PATH, Edit, 10, 388, 370, 24},
    {IDC_SAMPLING_OUTPUT_REFERENCE, PushButton, 385, 387, 85, 26, "Reference"},
    {IDC_SAMPLING_DEFAULT, PushButton, 10, 428, 96, 28, "Default"},
    {IDOK, PushButton, 180, 428, 90, 28, "OK"},
    {IDCANCEL, PushButton, 280, 428, 90, 28, "Cancel"},
    {IDC_SAMPLING_APPLY, PushButton, 380, 428, 90, 28, "Apply"},
};
constexpr DialogTemplate kTemplate{IDD_OPT_SAMPLING, 480, 466, "Sampling settings", kControls};

// Replaces the English text of the template with the application's strings. Controls without an
// entry, such as the capacity unit "Mbyte", are given no string here. A new visible control with
// text needs a line in this table as well as in kControls.
constexpr CaptionEntry kCaptions[] = {
    {IDC_SAMPLING_ITEM_GROUP, IDS_OPT_SAMPLING_ITEM},
    {IDC_SAMPLING_RESULT, IDS_OPT_COLLECT_RESULT},
    {IDC_SAMPLING_IMAGE, IDS_OPT_COLLECT_IMAGE},
    {IDC_SAMPLING_COUNT_GROUP, IDS_OPT_SAMPLING_COUNT},
    {IDC_SAMPLING_WITH_LIMIT, IDS_OPT_WITH_LIMIT},
    {IDC_SAMPLING_WITHOUT_LIMIT, IDS_OPT_WITHOUT_LIMIT},
    {IDC_SAMPLING_RESULT_LABEL, IDS_OPT_RESULT_PATH},
    {IDC_SAMPLING_RESULT_REFERENCE, IDS_OPT_REFERENCE},
    {IDC_SAMPLING_CSV_REFERENCE, IDS_OPT_REFERENCE},
    {IDC_SAMPLING_INTERVAL_GROUP, IDS_OPT_INTERVAL},
    {IDC_SAMPLING_INTERVAL_ON, IDS_OPT_INTERVAL_ON},
    {IDC_SAMPLING_INTERVAL_OFF, IDS_OPT_INTERVAL_OFF},
    {IDC_SAMPLING_MSEC_LABEL, IDS_OPT_MSEC},
    {IDC_SAMPLING_TIMING_GROUP, IDS_OPT_UPDATE_TIMING},
    {IDC_SAMPLING_TIMING_TIME, IDS_OPT_TIMING_TIME},
    {IDC_SAMPLING_TIMING_LINES, IDS_OPT_TIMING_LINES},
    {IDC_SAMPLING_UNIT_DAY, IDS_OPT_UNIT_DAY},
    {IDC_SAMPLING_UNIT_HOUR, IDS_OPT_UNIT_HOUR},
    {IDC_SAMPLING_UNIT_MINUTE, IDS_OPT_UNIT_MINUTE},
    {IDC_SAMPLING_OUTPUT_LABEL, IDS_OPT_OUTPUT_PATH},
    {IDC_SAMPLING_OUTPUT_REFERENCE, IDS_OPT_REFERENCE},
    {IDC_SAMPLING_DEFAULT, IDS_OPT_SAMPLING_DEFAULT},
    {IDOK, IDS_OPT_SAMPLING_OK},
    {IDCANCEL, IDS_OPT_SAMPLING_CANCEL},
    {IDC_SAMPLING_APPLY, IDS_OPT_SAMPLING_APPLY},
};

// These controls are created but not shown. Their places in kControls are shared with visible
// ones: the CSV group has the same rectangle as the interval group (10, 188, 460 by 78), and the
// capacity group starts where the result path label does. Showing them again therefore needs a new
// layout. Their fields still take part in loading and saving.
constexpr int kHiddenControls[] = {IDC_SAMPLING_CSV_GROUP,     IDC_SAMPLING_CSV_HISTOGRAM,  IDC_SAMPLING_CSV_TREND,
                                   IDC_SAMPLING_CSV_LABEL,     IDC_SAMPLING_CSV_PATH,       IDC_SAMPLING_CSV_REFERENCE,
                                   IDC_SAMPLING_CAPACITY_GROUP, IDC_SAMPLING_CAPACITY,      IDC_SAMPLING_CAPACITY_UNIT};
// The fields whose typing enables Apply. An edit control added to the dialog must be listed here,
// or changing only its text would leave Apply grey.
constexpr int kEdits[] = {IDC_SAMPLING_COUNT,       IDC_SAMPLING_CAPACITY,   IDC_SAMPLING_RESULT_PATH,
                          IDC_SAMPLING_CSV_PATH,    IDC_SAMPLING_INTERVAL,   IDC_SAMPLING_LINES,
                          IDC_SAMPLING_OUTPUT_PATH};

// The limits are inclusive on both sides in CheckSettings: a count of 1000 passes and 1001 is
// refused, an interval of 3 passes and 2 is refused. The interval is in msec and the capacity in
// Mbyte, as their labels say.
constexpr int kMaxCount = 1000;
constexpr int kMinInterval = 3;
constexpr int kMaxInterval = 10000;
constexpr int kMaxCapacity = 50;
constexpr int kMinLines = 1;
constexpr int kMaxLines = 50000;
// Each default must stay within its limits above. OnDefault puts them in the fields, and
// CheckSettings puts the count's default back after refusing a count, so a default out of range
// would be refused again on the next try.
constexpr int kDefaultCount = 100;
constexpr int kDefaultInterval = 100;
constexpr int kDefaultLines = 1000;
// A folder typed with one of these characters would not name one folder (the byte of one as the
// second byte of a code page 932 character is no such character). '/' separates folders here,
// as the backslash does where these settings come from, so it is not among them.
constexpr const char* kRefusedPathCharacters = "*?\"<>|";

// Reads a field as a number without judging its range. CheckSettings compares the result with the
// limits, while SaveSettings writes it as it comes.
int Number(const CDialog& dialog, int control)
{
    return ParseScreenLong32(dialog.GetDlgItemText(control));
}

} // namespace

// The template is a constant with static storage, so the returned reference stays valid for the
// whole run.
const DialogTemplate& OptSamplingDialogTemplate()
{
    return kTemplate;
}

CDlgOptSampling::CDlgOptSampling(CGleanorApp& app, QWidget* parent) : CDialog(app, kTemplate, parent), app_(app) {}

bool CDlgOptSampling::OnInitDialog()
{
    // The defaults go in first because LoadSettings skips an interval or line count that is out of
    // range, and those fields would otherwise start empty.
    OnDefault();
    // OnDefault has just enabled Apply, but nothing has been changed by the user yet.
    EnableDlgItem(IDC_SAMPLING_APPLY, false);
    LoadSettings();
    setWindowTitle(app_.Strings().Text(IDS_OPT_SAMPLING_TITLE));
    SetCaptions(kCaptions);
    for (const int id : kHiddenControls)
        ShowDlgItem(id, false);
    // LoadSettings moves the radio buttons without touching the fields that depend on them, so the
    // enabled states left by OnDefault have to be worked out again.
    EnableDependents();
    // Qt emits textEdited for the user's typing but not for text set by the program. Filling a
    // field from code therefore does not enable Apply, and code that wants that must do it itself,
    // as OnDefault and OnReference do.
    for (const int id : kEdits)
        if (auto* edit = Item<QLineEdit>(id))
            QObject::connect(edit, &QLineEdit::textEdited, this,
                             [this] { EnableDlgItem(IDC_SAMPLING_APPLY, true); });
    return true;
}

void CDlgOptSampling::OnCommand(int id)
{
    switch (id) {
    case IDC_SAMPLING_DEFAULT:
        OnDefault();
        return;
    case IDC_SAMPLING_APPLY:
        OnApply();
        return;
    case IDC_SAMPLING_RESULT_REFERENCE:
        OnReference(IDC_SAMPLING_RESULT_PATH, IDS_OPT_CHOOSE_RESULT_FOLDER);
        return;
    case IDC_SAMPLING_CSV_REFERENCE:
        OnReference(IDC_SAMPLING_CSV_PATH, IDS_OPT_CHOOSE_CSV_FOLDER);
        return;
    case IDC_SAMPLING_OUTPUT_REFERENCE:
        OnReference(IDC_SAMPLING_OUTPUT_PATH, IDS_OPT_CHOOSE_OUTPUT_FOLDER);
        return;
    // Every check box and radio button ends here. Some of them have no dependent field, but
    // recomputing all of them is harmless and keeps one path for all choices.
    case IDC_SAMPLING_RESULT:
    case IDC_SAMPLING_IMAGE:
    case IDC_SAMPLING_CSV_HISTOGRAM:
    case IDC_SAMPLING_CSV_TREND:
    case IDC_SAMPLING_WITH_LIMIT:
    case IDC_SAMPLING_WITHOUT_LIMIT:
    case IDC_SAMPLING_INTERVAL_ON:
    case IDC_SAMPLING_INTERVAL_OFF:
    case IDC_SAMPLING_TIMING_TIME:
    case IDC_SAMPLING_TIMING_LINES:
    case IDC_SAMPLING_UNIT_DAY:
    case IDC_SAMPLING_UNIT_HOUR:
    case IDC_SAMPLING_UNIT_MINUTE:
        EnableDependents();
        EnableDlgItem(IDC_SAMPLING_APPLY, true);
        return;
    // Buttons not handled above, OK and Cancel among them, are left to the base class.
    default:
        CDialog::OnCommand(id);
        return;
    }
}

// More than appearance depends on this: CheckSettings skips the range check of a disabled count,
// interval or line field, and SaveSettings leaves out a disabled count. It has to run after any
// change to the radio buttons, whether by a click or by code.
void CDlgOptSampling::EnableDependents()
{
    EnableDlgItem(IDC_SAMPLING_COUNT, IsDlgButtonChecked(IDC_SAMPLING_WITH_LIMIT));
    EnableDlgItem(IDC_SAMPLING_INTERVAL, IsDlgButtonChecked(IDC_SAMPLING_INTERVAL_ON));
    const bool byTime = IsDlgButtonChecked(IDC_SAMPLING_TIMING_TIME);
    for (const int id : {IDC_SAMPLING_UNIT_DAY, IDC_SAMPLING_UNIT_HOUR, IDC_SAMPLING_UNIT_MINUTE})
        EnableDlgItem(id, byTime);
    EnableDlgItem(IDC_SAMPLING_LINES, IsDlgButtonChecked(IDC_SAMPLING_TIMING_LINES));
}

// Changes only the controls. The file keeps its old values until OK or Apply, so Cancel after
// Default discards the defaults.
void CDlgOptSampling::OnDefault()
{
    CheckDlgButton(IDC_SAMPLING_RESULT, true);
    CheckDlgButton(IDC_SAMPLING_IMAGE, true);
    CheckRadioButton(IDC_SAMPLING_WITH_LIMIT, IDC_SAMPLING_WITHOUT_LIMIT, IDC_SAMPLING_WITH_LIMIT);
    SetDlgItemText(IDC_SAMPLING_COUNT, QString::number(kDefaultCount));
    SetDlgItemText(IDC_SAMPLING_CAPACITY, QStringLiteral("0"));
    SetDlgItemPath(IDC_SAMPLING_RESULT_PATH, FolderUnderCurrent(MadeFolderKind::result).keyText);
    CheckDlgButton(IDC_SAMPLING_CSV_HISTOGRAM, false);
    CheckDlgButton(IDC_SAMPLING_CSV_TREND, false);
    SetDlgItemPath(IDC_SAMPLING_CSV_PATH, FolderUnderCurrent(MadeFolderKind::csv).keyText);
    CheckRadioButton(IDC_SAMPLING_INTERVAL_ON, IDC_SAMPLING_INTERVAL_OFF, IDC_SAMPLING_INTERVAL_OFF);
    SetDlgItemText(IDC_SAMPLING_INTERVAL, QString::number(kDefaultInterval));
    CheckRadioButton(IDC_SAMPLING_TIMING_TIME, IDC_SAMPLING_TIMING_LINES, IDC_SAMPLING_TIMING_TIME);
    CheckRadioButton(IDC_SAMPLING_UNIT_DAY, IDC_SAMPLING_UNIT_MINUTE, IDC_SAMPLING_UNIT_MINUTE);
    SetDlgItemText(IDC_SAMPLING_LINES, QString::number(kDefaultLines));
    SetDlgItemPath(IDC_SAMPLING_OUTPUT_PATH, FolderUnderCurrent(MadeFolderKind::output).keyText);
    EnableDependents();
    EnableDlgItem(IDC_SAMPLING_APPLY, true);
}

void CDlgOptSampling::LoadSettings()
{
    CHarvMonIni ini;
    ini.SetFileName(HARVMON_INI_NAME);
    CheckDlgButton(IDC_SAMPLING_RESULT, ini.GetValue(HARVMON_CHK_RESULT) != 0);
    CheckDlgButton(IDC_SAMPLING_IMAGE, ini.GetValue(HARVMON_CHK_NGPIC) != 0);
    // Only the value 1 switches the interval on; any other number reads as off. The count limit
    // and the change by lines below follow the same rule.
    const bool intervalOn = ini.GetValue(HARVMON_SENDINTERVAL_ONOFF) == 1;
    CheckRadioButton(IDC_SAMPLING_INTERVAL_ON, IDC_SAMPLING_INTERVAL_OFF,
                     intervalOn ? IDC_SAMPLING_INTERVAL_ON : IDC_SAMPLING_INTERVAL_OFF);
    // An interval outside 3 to 10000 is not shown. With 2 in the file, the field keeps the 100
    // that OnDefault put there when the dialog opened.
    const int interval = ini.GetValue(HARVMON_SENDINTERVAL_NUM);
    if (interval >= kMinInterval && interval <= kMaxInterval)
        SetDlgItemText(IDC_SAMPLING_INTERVAL, QString::number(interval));
    const bool limited = ini.GetValue(HARVMON_SMP_NUMONOFF) == 1;
    CheckRadioButton(IDC_SAMPLING_WITH_LIMIT, IDC_SAMPLING_WITHOUT_LIMIT,
                     limited ? IDC_SAMPLING_WITH_LIMIT : IDC_SAMPLING_WITHOUT_LIMIT);
    // Unlike the interval, the count is shown as stored, whatever its size. A count above 1000 is
    // then refused by CheckSettings if the limit is on.
    SetDlgItemText(IDC_SAMPLING_COUNT, QString::number(ini.GetValue(HARVMON_SMP_NUM)));
    SetDlgItemText(IDC_SAMPLING_CAPACITY, QString::number(ini.GetValue(HARVMON_BYTE_RESULT)));
    // A folder made from the current folder is shown, and kept, only as far as harvmon.ini
    // gives it back whole: else the empty text, which stands for the same folder (the folders
    // typed or chosen are checked where they are entered).
    const auto path = [&](int option, int control, MadeFolderKind kind) {
        std::string text;
        ini.GetString(option, text);
        SetDlgItemPath(control, text.empty() ? FolderUnderCurrent(kind).keyText : text);
    };
    path(HARVMON_RESULT_SAVEPATH, IDC_SAMPLING_RESULT_PATH, MadeFolderKind::result);
    // The CSV boxes are cleared whatever the file holds, matching SaveSettings, which writes 0 for
    // both.
    CheckDlgButton(IDC_SAMPLING_CSV_HISTOGRAM, false);
    CheckDlgButton(IDC_SAMPLING_CSV_TREND, false);
    path(HARVMON_CSV_SAVEPATH, IDC_SAMPLING_CSV_PATH, MadeFolderKind::csv);
    path(HARVMON_OUTPUT_SAVEPATH, IDC_SAMPLING_OUTPUT_PATH, MadeFolderKind::output);
    const bool byLines = ini.GetValue(HARVMON_OUTPUTFILE_CHANGE_TIMING) == 1;
    CheckRadioButton(IDC_SAMPLING_TIMING_TIME, IDC_SAMPLING_TIMING_LINES,
                     byLines ? IDC_SAMPLING_TIMING_LINES : IDC_SAMPLING_TIMING_TIME);
    // 1 is day, 2 is hour, and anything else is minute, which SaveSettings stores as 0. The two
    // mappings must be changed together.
    const int unit = ini.GetValue(HARVMON_OUTPUTFILE_CHANGE_TIME);
    CheckRadioButton(IDC_SAMPLING_UNIT_DAY, IDC_SAMPLING_UNIT_MINUTE,
                     unit == 1 ? IDC_SAMPLING_UNIT_DAY : unit == 2 ? IDC_SAMPLING_UNIT_HOUR : IDC_SAMPLING_UNIT_MINUTE);
    const int lines = ini.GetValue(HARVMON_OUTPUTFILE_CHANGE_COUNT);
    if (lines > 0 && lines <= kMaxLines)
        SetDlgItemText(IDC_SAMPLING_LINES, QString::number(lines));
}

// Fills numbers into a string resource. The text goes through code page 932 because Format takes a
// narrow C string, and comes back for the screen. A text that cannot be converted gives an empty
// message. Formats with one number, such as IDS_OPT_MAX_IS, leave b at 0.
QString CDlgOptSampling::Message(uint32_t format, int a, int b) const
{
    const std::string cp932 = ScreenToCp932(app_.Strings().Text(format)).value_or(std::string());
    return Cp932ToScreen(Format(cp932.c_str(), a, b));
}

// Stops at the first refusal, so the user sees one message at a time. A refused count or capacity
// is reset to its default, while a refused interval, path or line count stays in its field to be
// corrected.
bool CDlgOptSampling::CheckSettings()
{
    if (!IsDlgButtonChecked(IDC_SAMPLING_RESULT) && !IsDlgButtonChecked(IDC_SAMPLING_IMAGE)) {
        app_.MessageBoxById(this, IDS_NO_STATION_SELECTED);
        return false;
    }
    // A field switched off by its radio button is not checked, so a stale number in it cannot
    // block OK.
    const auto enabled = [this](int id) { return GetDlgItem(id) && GetDlgItem(id)->isEnabled(); };
    if (const int count = Number(*this, IDC_SAMPLING_COUNT);
        enabled(IDC_SAMPLING_COUNT) && (count < 0 || count > kMaxCount)) {
        OptionMessageBox(app_, this, IDS_OPT_COUNT_RANGE, IDS_OPT_SAMPLING_CAPTION, MB_OK,
                         Message(IDS_OPT_MAX_IS, kMaxCount));
        SetDlgItemText(IDC_SAMPLING_COUNT, QString::number(kDefaultCount));
        return false;
    }
    if (const int interval = Number(*this, IDC_SAMPLING_INTERVAL);
        enabled(IDC_SAMPLING_INTERVAL) && (interval < kMinInterval || interval > kMaxInterval)) {
        OptionMessageBox(app_, this, IDS_OPT_INTERVAL_RANGE, IDS_OPT_SAMPLING_CAPTION, MB_OK,
                         Message(IDS_OPT_RANGE_IS, kMinInterval, kMaxInterval));
        return false;
    }
    // The capacity has no enabled test, so it is checked although its field is hidden. A value of
    // 60 loaded from the file is refused here and set to 0, and the next try gets past this check.
    if (const int capacity = Number(*this, IDC_SAMPLING_CAPACITY); capacity < 0 || capacity > kMaxCapacity) {
        OptionMessageBox(app_, this, IDS_OPT_CAPACITY_RANGE, IDS_OPT_SAMPLING_CAPTION, MB_OK,
                         Message(IDS_OPT_MAX_IS, kMaxCapacity));
        SetDlgItemText(IDC_SAMPLING_CAPACITY, QStringLiteral("0"));
        return false;
    }
    for (const int id : {IDC_SAMPLING_RESULT_PATH, IDC_SAMPLING_OUTPUT_PATH}) {
        if (FindAnyInName(GetDlgItemPath(id), kRefusedPathCharacters) != std::string::npos) {
            app_.MessageBoxById(this, IDS_OPT_PATH_CHARACTERS);
            return false;
        }
        // Only a path that the settings file can hold whole is accepted; the fit also selects the
        // message that explains the refusal.
        if (const IniTextFit fit = CIniFile::Fit(GetDlgItemPath(id)); fit != IniTextFit::whole) {
            app_.MessageBoxById(this, PathRefusal(fit), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    if (const int lines = Number(*this, IDC_SAMPLING_LINES);
        enabled(IDC_SAMPLING_LINES) && (lines < kMinLines || lines > kMaxLines)) {
        OptionMessageBox(app_, this, IDS_OPT_LINES_RANGE, IDS_OPT_SAMPLING_CAPTION, MB_OK,
                         Message(IDS_OPT_RANGE_IS, kMinLines, kMaxLines));
        return false;
    }
    return true;
}

// Writes the fields as they stand, so CheckSettings must have passed first; CheckAndSave keeps
// that order.
bool CDlgOptSampling::SaveSettings(SettingsWriteFailure* failure)
{
    const auto text = [this](int id) { return GetDlgItemPath(id); };
    // With the limit off, the stored count is left as it was in the file and is there again when
    // the limit is switched back on.
    const bool countShown = GetDlgItem(IDC_SAMPLING_COUNT)->isEnabled();
    const int unit = IsDlgButtonChecked(IDC_SAMPLING_UNIT_DAY) ? 1 : IsDlgButtonChecked(IDC_SAMPLING_UNIT_HOUR) ? 2 : 0;
    return WriteSettingsTogether<CHarvMonIni>(HARVMON_INI_NAME, [&](CHarvMonIni& ini) {
        // The chain ends at the first key that cannot be set, and the false result is handed to
        // WriteSettingsTogether. A new key belongs inside this chain so that its failure is
        // reported with the others.
        return ini.SetValue(HARVMON_CHK_RESULT, IsDlgButtonChecked(IDC_SAMPLING_RESULT)) &&
               ini.SetValue(HARVMON_CHK_NGPIC, IsDlgButtonChecked(IDC_SAMPLING_IMAGE)) &&
               ini.SetValue(HARVMON_SENDINTERVAL_ONOFF, IsDlgButtonChecked(IDC_SAMPLING_INTERVAL_ON)) &&
               ini.SetValue(HARVMON_SENDINTERVAL_NUM, Number(*this, IDC_SAMPLING_INTERVAL)) &&
               ini.SetValue(HARVMON_SMP_NUMONOFF, IsDlgButtonChecked(IDC_SAMPLING_WITH_LIMIT)) &&
               (!countShown || ini.SetValue(HARVMON_SMP_NUM, Number(*this, IDC_SAMPLING_COUNT))) &&
               ini.SetValue(HARVMON_BYTE_RESULT, Number(*this, IDC_SAMPLING_CAPACITY)) &&
               ini.SetString(HARVMON_RESULT_SAVEPATH, text(IDC_SAMPLING_RESULT_PATH)) &&
               ini.SetValue(HARVMON_CHK_CSVHISTGRAM, 0) && ini.SetValue(HARVMON_CHK_CSVTRENDGRAPH, 0) &&
               ini.SetString(HARVMON_CSV_SAVEPATH, text(IDC_SAMPLING_CSV_PATH)) &&
               ini.SetString(HARVMON_OUTPUT_SAVEPATH, text(IDC_SAMPLING_OUTPUT_PATH)) &&
               ini.SetValue(HARVMON_OUTPUTFILE_CHANGE_TIMING, IsDlgButtonChecked(IDC_SAMPLING_TIMING_LINES)) &&
               ini.SetValue(HARVMON_OUTPUTFILE_CHANGE_TIME, unit) &&
               ini.SetValue(HARVMON_OUTPUTFILE_CHANGE_COUNT, Number(*this, IDC_SAMPLING_LINES));
    }, failure);
}

bool CDlgOptSampling::CheckAndSave()
{
    if (!CheckSettings())
        return false;
    SettingsWriteFailure failure;
    if (SaveSettings(&failure)) {
        // Set after a successful write and not cleared again, so a later failed save or a Cancel
        // does not hide that the file has changed.
        saved_ = true;
        return true;
    }
    ReportSettingsNotWritten(app_, this, HARVMON_INI_NAME, IDS_OPT_SAMPLING_CAPTION, failure);
    return false;
}

void CDlgOptSampling::OnOK()
{
    // A refused entry or a file that could not be written keeps the dialog open.
    if (CheckAndSave())
        EndDialog(IDOK);
}

// Apply goes grey only after a successful save. After a refusal or a failed write it stays enabled
// for another try.
void CDlgOptSampling::OnApply()
{
    if (CheckAndSave())
        EnableDlgItem(IDC_SAMPLING_APPLY, false);
}

// Serves all three Reference buttons, with the edit's id deciding where the choice goes. The
// dialog starts from the folder now in the field, and leaving it without choosing changes nothing.
void CDlgOptSampling::OnReference(int edit, uint32_t title)
{
    ClearChooseFolderStart();
    std::string folder;
    const std::string start = GetDlgItemPath(edit);
    if (ChooseFolder(app_, this, app_.Strings().Text(title), start, folder) != CHOOSE_FOLDER_CHOSEN)
        return;
    // Checked before the field is touched, so a folder the file could not hold whole leaves the
    // previous path in place.
    if (const IniTextFit fit = CIniFile::Fit(folder); fit != IniTextFit::whole) {
        app_.MessageBoxById(this, PathRefusal(fit), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SetDlgItemPath(edit, folder);
    // The path was set by code, which does not raise textEdited, so Apply is enabled here.
    EnableDlgItem(IDC_SAMPLING_APPLY, true);
}
