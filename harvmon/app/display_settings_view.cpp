#include "harvmon/app/display_settings_view.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <set>
#include <utility>

#include <QComboBox>
#include <QGuiApplication>
#include <QStringList>
#include <QTreeWidget>

#include "harvmon/app/choose_folder.h"
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_dlg.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "harvmon/app/writer_failure_text.h"
#include "link/file_util.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/numbers.h"
#include "ui/screen_text.h"

namespace {

// The item list's columns as the file's fields fill them.
enum ItemColumn : int {
    COLUMN_NUMBER = 0,
    COLUMN_MODULE = 1,
    COLUMN_ITEM = 2,
    COLUMN_LABEL = 3,
    COLUMN_MIN = 4,
    COLUMN_MAX = 5,
    COLUMN_COLOUR_CELL = 6,
    COLUMN_COLOUR = 7,
};

// Chooses the entry of the first number wanted that the combo box lists, else its first entry;
// the number chosen, -1 (and no entry chosen) when the box lists none.
int SelectListedOrFirst(QComboBox* combo, const char* format, std::initializer_list<int> wanted)
{
    if (!combo)
        return -1;
    int index = -1;
    for (const int number : wanted)
        if (index < 0 && number >= 0)
            index = combo->findText(Cp932ToScreen(Format(format, number)));
    if (index < 0 && combo->count() > 0)
        index = 0;
    combo->setCurrentIndex(index);
    return index < 0 ? -1 : ParseScreenLong32(combo->itemText(index));
}

} // namespace

CDisplaySettingsView::CDisplaySettingsView(CGleanorApp& app, CDialog& dialog, std::span<StationListEntry> stationList)
    : app_(app), dialog_(dialog), stationList_(stationList)
{
    ResetCurrentItem();
}

void CDisplaySettingsView::ClearShownKey()
{
    shownStation_ = -1;
    shownType_ = -1;
    if (auto* list = dialog_.Item<QTreeWidget>(IDC_ITEM_LIST))
        list->clear();
    items_.RemoveAll();
    firstIndex_.clear();
    types_.clear();
    ResetCurrentItem();
}

void CDisplaySettingsView::ClearItemRows()
{
    if (auto* list = dialog_.Item<QTreeWidget>(IDC_ITEM_LIST))
        list->clear();
    if (onItemRowsLoaded)
        onItemRowsLoaded();
}

void CDisplaySettingsView::ResetCurrentItem()
{
    currentItem_ = ResultItemDef{};
    currentItem_.type = -1;
}

void CDisplaySettingsView::LoadDisplaySettings(const std::string& folder, int station, int type)
{
    if (station == -1) {
        LoadStationFolders(folder);
        ShowListedKey(folder, ReadTermSetting(folder), type);
        return;
    }
    if (type == -1)
        type = ShowTypeOf(folder, station, -1);
    // No rows of an earlier key stay beside a key that is not whole.
    if (station < 0 || type < 0) {
        ClearItemRows();
        return;
    }
    LoadItemSettings(station, type, folder);
}

void CDisplaySettingsView::ShowListedKey(const std::string& folder, int station, int type)
{
    ClearShownKey();
    LoadTypeSettings(folder);
    shownStation_ = SelectListedOrFirst(dialog_.Item<QComboBox>(IDC_STATION), "%03d", {station});
    if (shownStation_ < 0) {
        if (auto* types = dialog_.Item<QComboBox>(IDC_TYPE))
            types->clear();
        ClearItemRows();
        return;
    }
    // A type asked for beside a station that is not listed was that station's: the station
    // standing in shows its own type shown last.
    const int shown = ShowTypeOf(folder, shownStation_, shownStation_ == station ? type : -1);
    if (shown < 0) {
        ClearItemRows();
        return;
    }
    LoadItemSettings(shownStation_, shown, folder);
}

int CDisplaySettingsView::ShowTypeOf(const std::string& folder, int station, int type)
{
    LoadTypeList(station, folder);
    shownType_ = SelectListedOrFirst(dialog_.Item<QComboBox>(IDC_TYPE), "%04d", {type, GetLastType(station)});
    if (shownType_ >= 0)
        SelectTypeItem(folder, station, shownType_);
    return shownType_;
}

bool CDisplaySettingsView::SaveDisplaySettings(const std::string& folder, int type, int station)
{
    failures_.clear();
    const int shownStation = station == -1 ? shownStation_ : station;
    const int shownType = type == -1 ? shownType_ : type;
    bool saved = true;
    if (station != -1)
        saved = WriteTermSetting(station, folder) && saved;
    if (type != -1) {
        SetLastType(shownStation, type);
        saved = SaveTypeSettings(folder) && saved;
    }
    saved = SaveItemSettings(shownStation, shownType, folder) && saved;
    return TellSave(saved, folder);
}

bool CDisplaySettingsView::TellSave(bool saved, const std::string& folder)
{
    if (saved)
        return true;
    const bool own = folder == ownSettingsFolder_;
    // A replayed run's folder that refuses the saves (a read-only archive) would refuse every
    // change shown: it is told once while it is in force, not at every click, and only for a save
    // that carries a change the user made (the saves that follow sampling, Setup or a reset
    // change nothing in it). One that is gone (the user deleted the run) has nothing left to keep.
    const bool replayTold = !own && userChange_ && folder == settingsFolderInForce_ && FolderExists(folder) &&
                            !std::exchange(replaySaveTold_, true);
    if (telling_ && (own || replayTold))
        ReportSaveError();
    else
        std::fprintf(stderr, "gleanor: the display settings were not saved: %s\n", LastError().c_str());
    return false;
}

std::string CDisplaySettingsView::LastError() const
{
    std::string text;
    for (const WriterFailure& failure : failures_)
        text += (text.empty() ? "" : "\n") + failure.Text();
    return text;
}

void CDisplaySettingsView::ReportSaveError()
{
    // Never under the wait cursor or the "Please wait." window: held until the wait ends.
    if (QGuiApplication::overrideCursor() != nullptr || WaitAnimation() != nullptr) {
        heldFailures_.insert(heldFailures_.end(), failures_.begin(), failures_.end());
        return;
    }
    ReportWriteFailures(app_, &dialog_, IDS_DISPLAY_SETTINGS_NOT_SAVED, failures_);
}

void CDisplaySettingsView::TellHeldSave()
{
    if (heldFailures_.empty() || QGuiApplication::overrideCursor() != nullptr || WaitAnimation() != nullptr)
        return;
    const std::vector<WriterFailure> held = std::exchange(heldFailures_, {});
    ReportWriteFailures(app_, &dialog_, IDS_DISPLAY_SETTINGS_NOT_SAVED, held);
}

void CDisplaySettingsView::EndTelling()
{
    telling_ = false;
    // A box held for the end of a wait would come over a window that is going.
    for (const WriterFailure& failure : std::exchange(heldFailures_, {}))
        std::fprintf(stderr, "gleanor: the display settings were not saved: %s\n", failure.Text().c_str());
}

void CDisplaySettingsView::LoadTypeSettings(const std::string& folder)
{
    ReadTypeSettings(folder, app_.Binder(), lastTypes_);
}

bool CDisplaySettingsView::SaveTypeSettings(const std::string& folder)
{
    return WriteTypeSettings(folder, lastTypes_, &failures_);
}

bool CDisplaySettingsView::WriteTermSetting(int station, const std::string& folder)
{
    return ::WriteTermSetting(station, folder, &failures_);
}

bool CDisplaySettingsView::CopyDisplaySettings(const std::string& destination, const std::string& source)
{
    return ::CopyDisplaySettings(destination, source, &failures_);
}

bool CDisplaySettingsView::CopyIntoSettingCopies(const std::vector<std::string>& copies, const std::string& source,
                                                 int station)
{
    failures_.clear();
    if (station < 0)
        station = shownStation_;
    bool copied = true;
    bool kept = false; // a copy refused them that is still there
    for (const std::string& copy : copies) {
        bool done = CopyDisplaySettings(copy, source);
        if (station >= 0)
            done = WriteTermSetting(station, copy) && done;
        copied = done && copied;
        kept = kept || (!done && FolderExists(copy));
    }
    // Without them the run's replay, now and from Data Read, shows other rows than the user's.
    // A copy that is gone went with its run's results: nothing is left to show wrong.
    if (kept)
        ReportSaveError();
    else if (!copied)
        std::fprintf(stderr, "gleanor: the display settings were not copied into a settings copy that is gone: %s\n",
                     LastError().c_str());
    return copied;
}

void CDisplaySettingsView::LoadItemSettings(int station, int type, const std::string& folder)
{
    if (station < 0 || type < 0 || folder.empty())
        return;
    if (auto* list = dialog_.Item<QTreeWidget>(IDC_ITEM_LIST))
        list->clear();
    std::vector<ItemSettingsRow> rows;
    if (ReadItemSettings(folder, station, type, app_.Binder(), rows)) {
        loading_ = true;
        // An item listed twice (a file written before its module had one form) would count
        // each of its values twice: its first row stands.
        std::set<const ResultItemDef*> listed;
        for (ItemSettingsRow& row : rows) {
            const ResultItemDef* item = FindItem(type, row.module, row.item, row.label);
            if (item && listed.insert(item).second) {
                // One form of the module in the list and in the item settings dialog, so that
                // the dialog finds the row's module and knows the row's item as listed.
                row.module = ModuleText(*item);
                AddItemRow(row);
            }
        }
    }
    loading_ = false;
    if (onItemRowsLoaded)
        onItemRowsLoaded();
    if (auto* list = dialog_.Item<QTreeWidget>(IDC_ITEM_LIST); list && list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
        list->setFocus();
    }
}

bool CDisplaySettingsView::SaveItemSettings(int station, int type, const std::string& folder)
{
    if (station < 0 || type < 0 || folder.empty())
        return true;
    return WriteItemSettings(folder, station, type, ItemRows(), &failures_);
}

bool CDisplaySettingsView::SaveShownItemRows(const std::string& folder)
{
    failures_.clear();
    return TellSave(SaveItemSettings(shownStation_, shownType_, folder), folder);
}

bool CDisplaySettingsView::ChangeShownType(const std::string& folder, int type)
{
    failures_.clear();
    bool saved = SaveItemSettings(shownStation_, shownType_, folder);
    shownType_ = type;
    if (shownStation_ >= 0 && type >= 0 && !folder.empty()) {
        SetLastType(shownStation_, type);
        saved = SaveTypeSettings(folder) && saved;
    }
    return TellSave(saved, folder);
}

std::vector<ItemSettingsRow> CDisplaySettingsView::ItemRows() const
{
    std::vector<ItemSettingsRow> rows;
    const auto* list = dialog_.Item<QTreeWidget>(IDC_ITEM_LIST);
    if (!list)
        return rows;
    for (int index = 0; index < list->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* item = list->topLevelItem(index);
        // The module's number alone: a module name may hold the file's separator '_'.
        const int module = ParseScreenLong32(item->text(COLUMN_MODULE));
        const auto text = [item](int column) { return ScreenToCp932Replacing(item->text(column)); };
        rows.push_back({Format("%d", module), text(COLUMN_ITEM), text(COLUMN_LABEL), text(COLUMN_COLOUR),
                        text(COLUMN_MIN), text(COLUMN_MAX), item->checkState(COLUMN_NUMBER) == Qt::Checked});
    }
    return rows;
}

void CDisplaySettingsView::AddItemRow(const ItemSettingsRow& row)
{
    auto* list = dialog_.Item<QTreeWidget>(IDC_ITEM_LIST);
    if (!list)
        return;
    auto* item = new QTreeWidgetItem(list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setText(COLUMN_NUMBER, QString::number(list->topLevelItemCount()));
    item->setText(COLUMN_MODULE, Cp932ToScreen(row.module));
    item->setText(COLUMN_ITEM, Cp932ToScreen(row.item));
    item->setText(COLUMN_LABEL, Cp932ToScreen(row.label));
    item->setText(COLUMN_MIN, Cp932ToScreen(row.displayMin));
    item->setText(COLUMN_MAX, Cp932ToScreen(row.displayMax));
    item->setText(COLUMN_COLOUR, Cp932ToScreen(row.colour));
    item->setCheckState(COLUMN_NUMBER, row.checked ? Qt::Checked : Qt::Unchecked);
}

int CDisplaySettingsView::LoadStationFolders(const std::string& folder)
{
    auto* combo = dialog_.Item<QComboBox>(IDC_STATION);
    if (combo)
        combo->clear();
    dialog_.EnableDlgItem(IDC_STATION, false);
    const std::vector<int> stations = ListStationFolders(folder);
    for (size_t index = 0; index < stations.size(); ++index) {
        // The list's own size bounds what is written into it.
        if (index < stationList_.size())
            stationList_[index].station = stations[index];
        if (combo)
            combo->addItem(Cp932ToScreen(Format("%03d", stations[index])));
    }
    if (!stations.empty())
        dialog_.EnableDlgItem(IDC_STATION, true);
    return static_cast<int>(stations.size());
}

void CDisplaySettingsView::LoadTypeList(int station, const std::string& folder)
{
    auto* combo = dialog_.Item<QComboBox>(IDC_TYPE);
    if (combo)
        combo->clear();
    dialog_.EnableDlgItem(IDC_TYPE, false);
    items_.RemoveAll();
    firstIndex_.clear();
    types_.clear();
    ResetCurrentItem();
    for (const TypeFile& file : ListTypeFiles(folder, station)) {
        firstIndex_[file.type] = -1;
        types_.push_back(file.type);
    }
    dialog_.EnableDlgItem(IDC_TYPE, true);
    if (!combo)
        return;
    for (const int type : types_) {
        const QString text = Cp932ToScreen(Format("%04d", type));
        if (combo->findText(text) < 0)
            combo->addItem(text);
    }
}

int CDisplaySettingsView::FirstItemIndex(int type) const
{
    const auto found = firstIndex_.find(type);
    return found == firstIndex_.end() ? -1 : found->second;
}

void CDisplaySettingsView::SelectTypeItem(const std::string& folder, int station, int type)
{
    if (FirstItemIndex(type) < 0)
        LoadItems(station, type, folder);
    if (FirstItemIndex(type) < 0 || items_.GetItem(FirstItemIndex(type), currentItem_) == 0)
        ResetCurrentItem();
}

void CDisplaySettingsView::LoadItems(int station, int type, const std::string& folder)
{
    const int first = items_.GetCount();
    if (AppendColumnDefinitions(items_, app_.Binder(), folder, station, type) > 0)
        firstIndex_[type] = first;
}

bool CDisplaySettingsView::HasItem(int type, const std::string& module, const std::string& name,
                                   const std::string& label) const
{
    return FindItem(type, module, name, label) != nullptr;
}

const ResultItemDef* CDisplaySettingsView::FindItem(int type, const std::string& module, const std::string& name,
                                                    const std::string& label) const
{
    const int first = FirstItemIndex(type);
    if (first < 0)
        return nullptr;
    const std::string model = label.empty() ? std::string("-1") : label;
    const int moduleNo = ParseLong32(module);
    const std::span<const ResultItemDef> items = items_.Items();
    for (size_t index = static_cast<size_t>(first); index < items.size(); ++index) {
        const ResultItemDef& item = items[index];
        const std::string_view itemName(item.name, strnlen(item.name, sizeof(item.name)));
        const std::string_view itemModel(item.modelNo, strnlen(item.modelNo, sizeof(item.modelNo)));
        if (item.type == type && item.moduleNo == moduleNo && name == itemName && model == itemModel)
            return &item;
    }
    return nullptr;
}

std::vector<int> CDisplaySettingsView::LoadStationAddresses(std::vector<std::string>* refusedTexts,
                                                            FileReadFailure* unread)
{
    std::map<std::string, std::string>& table = app_.StationAddresses();
    table.clear();
    app_.RefusedStations().clear();
    if (refusedTexts)
        refusedTexts->clear();
    CFileUtil files;
    std::vector<std::string> lines;
    FileReadFailure failure;
    const bool there = files.ReadSetFile(&lines, &failure);
    app_.StationFileUnread() = failure.error != 0;
    if (unread)
        *unread = failure;
    if (!there || failure.error != 0)
        return {};
    StationAddresses read = ParseStationAddresses(lines, app_.Binder());
    table = std::move(read.entries);
    app_.RefusedStations() = std::move(read.refusedStations);
    if (refusedTexts)
        for (const int line : read.refused)
            refusedTexts->push_back(lines[static_cast<size_t>(line - 1)]);
    return read.refused;
}
