/*
 * Lets the user choose a day history and a time range, and turns the range into the list of data
 * files to replay. Opening the dialog, choosing a file and creating histories lead to
 * LoadHistoryList, which fills the rows; the current row fills the pickers, and OnOK takes its
 * range from the pickers, not from the rows. historyPath_ is what is shown and historyFolder_ is
 * what OnOK searches, so the two have to change together. files_ and settingsFolder_ are filled
 * only by an OK whose selection succeeds.
 */
#include "harvmon/app/data_read_dlg.h"

#include <cerrno>

#include <optional>
#include <utility>

#include <QDateEdit>
#include <QDateTime>
#include <QHeaderView>
#include <QStringList>
#include <QTimeEdit>
#include <QTreeWidget>

#include "harvmon/app/choose_folder.h"
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/settings_paths.h"
#include "harvmon/app/writer_failure_text.h"
#include "harvmon/data_read.h"
#include "harvmon/harvmon_ini.h"
#include "harvmon/history_create.h"
#include "platform/files.h"
#include "platform/name_chars.h"
#include "platform/settings_rewrite.h"
#include "ui/screen_text.h"

namespace {

using enum ControlKind;

// A day history holds a line of 41 bytes a run; a file past this bound (a data file or a picture
// chosen by mistake under "All Files") is no day history, and is refused before it is read.
constexpr size_t kDayHistoryLimit = 1024 * 1024;

enum class HistoryRead { read, unread, tooLarge };

// The day history file read whole up to the bound.
HistoryRead ReadDayHistory(const std::string& path, std::string& text)
{
    if (ReadWholeFile(path, text, nullptr, kDayHistoryLimit))
        return HistoryRead::read;
    // errno has to be kept before a later call can change it. The text is emptied so that a failed
    // read hands no part of a file on.
    const bool tooLarge = errno == EFBIG;
    text.clear();
    return tooLarge ? HistoryRead::tooLarge : HistoryRead::unread;
}

constexpr ControlTemplate kControls[] = {
    {IDC_DATA_READ_PATH_LABEL, Static, 10, 8, 330, 40, "Data Read Path\n(Please Select to result history File)"},
    {IDC_DATA_READ_PATH, ReadOnlyEdit, 10, 52, 330, 24},
    {IDC_DATA_READ_REFERENCE, PushButton, 350, 50, 90, 28, "Reference"},
    {IDC_DATA_READ_HISTORY_CREATE, PushButton, 446, 8, 100, 70, "History\nCreate"},
    {IDC_DATA_READ_START_LABEL, Static, 10, 90, 120, 22, "Start DateTime"},
    {IDC_DATA_READ_START_DATE, DatePicker, 135, 88, 130, 26},
    {IDC_DATA_READ_START_TIME, TimePicker, 275, 88, 110, 26},
    {IDC_DATA_READ_END_LABEL, Static, 10, 122, 120, 22, "End DateTime"},
    {IDC_DATA_READ_END_DATE, DatePicker, 135, 120, 130, 26},
    {IDC_DATA_READ_END_TIME, TimePicker, 275, 120, 110, 26},
    {IDC_DATA_READ_STATUS, Static, 10, 156, 530, 40, ""},
    {IDC_DATA_READ_LIST, ReportList, 10, 200, 320, 180},
    {IDOK, PushButton, 350, 352, 90, 28, "OK"},
    {IDCANCEL, PushButton, 450, 352, 90, 28, "Cancel"},
};
constexpr DialogTemplate kTemplate {IDD_DATA_READ, 550, 392, "SelectSaveData", kControls};

// The status line has no entry, as its text changes while the dialog runs and is set by the
// methods themselves.
constexpr CaptionEntry kCaptions[] = {
    {IDC_DATA_READ_PATH_LABEL, IDS_DATA_READ_PATH},
    {IDC_DATA_READ_REFERENCE, IDS_DATA_READ_REFERENCE},
    {IDC_DATA_READ_HISTORY_CREATE, IDS_DATA_READ_HISTORY_CREATE},
    {IDC_DATA_READ_START_LABEL, IDS_DATA_READ_START},
    {IDC_DATA_READ_END_LABEL, IDS_DATA_READ_END},
    {IDOK, IDS_GRAPH_OK},
    {IDCANCEL, IDS_GRAPH_CANCEL},
};

// "/data/run/a.dsh" gives "/data/run"; a path with no slash comes back whole.
std::string FolderPart(const std::string& path)
{
    const size_t slash = FindLastInName(path, "/");
    return slash == std::string::npos ? path : path.substr(0, slash);
}

SystemTime PickerTime(const QDate& date, const QTime& time)
{
    return DateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

// "2024/03/05 10:15:00" cut at its fixed positions.
SystemTime RowTime(const QString& text)
{
    // toInt gives 0 for a part that is missing or no number, so a malformed row is not caught here
    // but left to the IsValidTime check in OnRowSelected.
    const auto part = [&](int at, int length) { return text.mid(at, length).toInt(); };
    return DateTime(part(0, 4), part(5, 2), part(8, 2), part(11, 2), part(14, 2), part(17, 2));
}

} // namespace

CDataReadDlg::CDataReadDlg(CGleanorApp& app, QWidget* parent) : CDialog(app, kTemplate, parent), app_(app) {}

QTreeWidget* CDataReadDlg::List() const
{
    return Item<QTreeWidget>(IDC_DATA_READ_LIST);
}

bool CDataReadDlg::OnInitDialog()
{
    setWindowTitle(app_.Strings().Text(IDS_DATA_READ_TITLE));
    SetCaptions(kCaptions);
    SetDlgItemText(IDC_DATA_READ_STATUS, app_.Strings().Text(IDS_DATA_READ_HISTORY));
    if (QTreeWidget* list = List()) {
        list->setColumnCount(2);
        list->setHeaderLabels({app_.Strings().Text(IDS_DATA_READ_START), app_.Strings().Text(IDS_DATA_READ_END)});
        // Twice 155 makes 310, within the list's width of 320 in kControls.
        list->setColumnWidth(0, 155);
        list->setColumnWidth(1, 155);
        // Emptying a list that has a current row also raises this signal, with no row current;
        // OnRowSelected then leaves the pickers alone.
        QObject::connect(list, &QTreeWidget::currentItemChanged, this, [this] { OnRowSelected(); });
    }

    CHarvMonIni ini;
    ini.SetFileName(HARVMON_INI_NAME);
    std::string road, save;
    ini.GetString(HARVMON_RESULT_ROADPATH, road);
    if (!road.empty()) {
        historyPath_ = road;
        // An OK without a day history file chosen keeps the result folder itself: its day
        // folders are searched in it, not in its parent.
        historyFolder_ = FolderExists(road) ? road : FolderPart(road);
    } else {
        // With no path kept in the settings, the folder for saved results is taken, and failing
        // that the result folder under the current one. Path and search folder are then the same.
        ini.GetString(HARVMON_RESULT_SAVEPATH, save);
        if (save.empty())
            save = FolderUnderCurrent(MadeFolderKind::result).path;
        historyPath_ = historyFolder_ = save;
    }
    SetDlgItemPath(IDC_DATA_READ_PATH, historyPath_);

    QDateTime now = QDateTime::currentDateTime();
    // The seconds are cut, so 10:15:42 becomes 10:15:00, and start and end both get that minute.
    now.setTime(QTime(now.time().hour(), now.time().minute(), 0));
    const SystemTime at = PickerTime(now.date(), now.time());
    // The present time has to be set before the history is loaded: a valid last row then replaces
    // it, and without one it stays in the pickers.
    SetRange(at, at);
    LoadHistoryList(historyPath_);
    return true;
}

void CDataReadDlg::OnCommand(int id)
{
    switch (id) {
    case IDC_DATA_READ_REFERENCE:
        OnBnClickedReference();
        return;
    case IDC_DATA_READ_HISTORY_CREATE:
        OnBnClickedHistoryCreate();
        return;
    default:
        CDialog::OnCommand(id);
        return;
    }
}

void CDataReadDlg::SetRange(const SystemTime& start, const SystemTime& end)
{
    Item<QDateEdit>(IDC_DATA_READ_START_DATE)->setDate(QDate(start.year, start.month, start.day));
    Item<QTimeEdit>(IDC_DATA_READ_START_TIME)->setTime(QTime(start.hour, start.minute, start.second));
    Item<QDateEdit>(IDC_DATA_READ_END_DATE)->setDate(QDate(end.year, end.month, end.day));
    Item<QTimeEdit>(IDC_DATA_READ_END_TIME)->setTime(QTime(end.hour, end.minute, end.second));
}

SystemTime CDataReadDlg::RangeStart() const
{
    return PickerTime(Item<QDateEdit>(IDC_DATA_READ_START_DATE)->date(),
                      Item<QTimeEdit>(IDC_DATA_READ_START_TIME)->time());
}

SystemTime CDataReadDlg::RangeEnd() const
{
    return PickerTime(Item<QDateEdit>(IDC_DATA_READ_END_DATE)->date(), Item<QTimeEdit>(IDC_DATA_READ_END_TIME)->time());
}

void CDataReadDlg::AddRow(const QString& start, const QString& end)
{
    // Building the row with the list as its parent appends it and gives the list its ownership.
    auto* row = new QTreeWidgetItem(List());
    row->setText(0, start);
    row->setText(1, end);
}

void CDataReadDlg::LoadHistoryList(const std::string& path)
{
    QTreeWidget* list = List();
    list->clear();
    // Disabled until rows are in, so that each early return below leaves the list empty and
    // disabled.
    list->setEnabled(false);
    std::string text;
    switch (ReadDayHistory(path, text)) {
    case HistoryRead::read:
        break;
    case HistoryRead::unread:
        return;
    case HistoryRead::tooLarge:
        // Told once for the file shown: the list loaded again (an OK refused) keeps quiet.
        if (!std::exchange(tooLargeTold_, true))
            OptionMessageBox(app_, this, IDS_DATA_READ_HISTORY_TOO_LARGE, IDS_SAVE_ERROR_TITLE,
                             MB_OK | MB_ICONEXCLAMATION, FileNameToScreen(path));
        return;
    }
    // A line "2024/03/05 10:15:00_2024/03/05 11:00:00" gives the start as field 1 and the end as
    // field 2.
    for (const std::string& line : DayHistoryFileLines(text)) {
        const std::string start = app_.Binder().GetStringForCSV(line, 1, "_");
        const std::string finish = app_.Binder().GetStringForCSV(line, 2, "_");
        AddRow(Cp932ToScreen(start), Cp932ToScreen(finish));
    }
    if (list->topLevelItemCount() > 0) {
        list->setEnabled(true);
        QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1);
        list->setCurrentItem(last);
        last->setSelected(true);
        // Making the row current may already have run this through the signal; a second run sets
        // the same range again and does no harm.
        OnRowSelected();
    }
}

void CDataReadDlg::OnRowSelected()
{
    const QTreeWidgetItem* row = List()->currentItem();
    if (!row)
        return;
    const SystemTime start = RowTime(row->text(0));
    const SystemTime end = RowTime(row->text(1));
    // A row that holds no valid date-time leaves the pickers as they are.
    if (IsValidTime(start) && IsValidTime(end))
        SetRange(start, end);
}

void CDataReadDlg::ShowHistoryFile(const std::string& path)
{
    historyPath_ = path;
    historyFolder_ = FolderPart(path);
    // Has to be reset before the load below, or a second file that is too large would be refused
    // without a word.
    tooLargeTold_ = false;
    SetDlgItemPath(IDC_DATA_READ_PATH, path);
    // What an OK before told of another range is no longer so.
    SetDlgItemText(IDC_DATA_READ_STATUS, app_.Strings().Text(IDS_DATA_READ_HISTORY));
    LoadHistoryList(historyPath_);
}

void CDataReadDlg::OnBnClickedReference()
{
    FileDialogRequest request;
    request.owner = this;
    request.defaultExtension = QStringLiteral("dsh");
    request.filter = QStringLiteral("History Files (*.dsh)|*.dsh|All Files (*.*)|*.*||");
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    const std::optional<std::string> chosen = app_.Host().ChooseFile(request);
    if (!chosen)
        return;
    // Any file is taken: what harvmon.ini keeps of it at OK is SetDayHistoryKey's to say.
    ShowHistoryFile(*chosen);
}

void CDataReadDlg::OnBnClickedHistoryCreate()
{
    std::string folder;
    // Cancelling and a failed choice are treated alike: the history shown stays as it is.
    if (ChooseFolder(app_, this, app_.Strings().Text(IDS_DATA_READ_HISTORY_CREATE), historyFolder_, folder) !=
        CHOOSE_FOLDER_CHOSEN)
        return;
    const HistoryCreateResult result = CreateHistoryFiles(app_.Binder(), folder);
    if (!result.failures.empty()) {
        // Each file by its name as the disk holds it, its cause in the user's language; months
        // of days make a list longer than the screen, which scrolls in the box.
        QStringList list;
        for (const WriterFailure& failure : result.failures)
            list << WriterFailureText(app_.Strings(), failure);
        app_.MessageBoxWithList(this, IDS_HISTORY_CREATE_FAILED, list, MB_OK | MB_ICONEXCLAMATION);
    }
    // Some files can fail while others are written, so the failures are told first and the last
    // file written is still shown. With none written, the earlier history stays.
    if (result.lastWritten.empty())
        return;
    ShowHistoryFile(result.lastWritten);
}

void CDataReadDlg::OnOK()
{
    SetDlgItemText(IDC_DATA_READ_STATUS, QString());
    // The pickers keep their values when the rows go, so the range read below is still the user's.
    // Dropping the earlier result here as well means that a refused OK leaves no files or settings
    // folder of a former selection behind.
    List()->clear();
    List()->setEnabled(false);
    files_.clear();
    settingsFolder_.clear();

    DataReadSelection selection = SelectReplayData(historyFolder_, RangeStart(), RangeEnd());
    switch (selection.outcome) {
    case DataReadSelection::PLURAL_SETTINGS:
        // More than one settings folder applies, so the dialog stays open and lists the differing
        // ranges instead of the history. Picking a row with valid times puts its range into the
        // pickers for the next OK.
        List()->setEnabled(true);
        SetDlgItemText(IDC_DATA_READ_STATUS, app_.Strings().Text(IDS_DATA_READ_PLURAL_SETTINGS));
        for (const SettingRangeText& range : selection.differing)
            AddRow(Cp932ToScreen(range.first), Cp932ToScreen(range.second));
        return;
    case DataReadSelection::NO_SETTINGS: {
        SetDlgItemText(IDC_DATA_READ_STATUS, app_.Strings().Text(IDS_DATA_READ_NO_SETTINGS));
        // The list comes back, its last row selected; the range stays as the user typed it,
        // to be mended rather than typed again.
        const SystemTime start = RangeStart();
        const SystemTime end = RangeEnd();
        // Loading selects the last row, which overwrites the pickers, so both times have to be
        // read before it and put back after it. A typed start of 10:00 would otherwise turn into
        // that row's start.
        LoadHistoryList(historyPath_);
        SetRange(start, end);
        return;
    }
    case DataReadSelection::SELECTED:
        break;
    }
    // Reached only with a selection made; both refusals have returned above with these members
    // empty.
    files_ = std::move(selection.files);
    settingsFolder_ = std::move(selection.settingsFolder);
    SettingsWriteFailure failure;
    // Keeps the history path in the settings, where OnInitDialog looks for a path to open with the
    // next time.
    if (!WriteSettingsTogether<CHarvMonIni>(
            HARVMON_INI_NAME,
            [this](CHarvMonIni& ini) {
                return SetDayHistoryKey(ini, historyPath_);
            },
            &failure))
        ReportSettingsNotWritten(app_, this, HARVMON_INI_NAME, IDS_SAVE_ERROR_TITLE, failure);
    // A failed settings write is told but does not stop the replay: the files and their settings
    // folder are already held, and only the remembered path is affected.
    EndDialog(IDOK);
}
