#pragma once
// What the main dialog shows, and its one owner: the shown station and type, the settings
// folder in force, the station combo box (1063) from the station folders, the type combo box
// (1064) from a station's column-definition files, the measurement items of the shown type,
// the rows of the item list (1121) from the key's item settings file, and the files saved
// back from them. The main dialog holds one and calls it whenever the shown key or the
// settings folder in force changes.
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "harvmon/display_settings.h"
#include "harvmon/result_item_list.h"

struct FileReadFailure;

class CDialog;
class CGleanorApp;
struct StationListEntry;

class CDisplaySettingsView {
public:
    // The dialog's controls and its station list.
    CDisplaySettingsView(CGleanorApp& app, CDialog& dialog, std::span<StationListEntry> stationList);

    // The shown station and type, -1 when none.
    int ShownStation() const { return shownStation_; }
    int ShownType() const { return shownType_; }
    void SetShownStation(int station) { shownStation_ = station; }
    void SetShownType(int type) { shownType_ = type; }
    // The settings folder of replayed data while replay shows it (empty before the first).
    // Each folder put in force (each replay loaded) tells its first refused save of a change the
    // user made in it.
    const std::string& SettingsFolderInForce() const { return settingsFolderInForce_; }
    void SetSettingsFolderInForce(const std::string& folder)
    {
        settingsFolderInForce_ = folder;
        replaySaveTold_ = false;
        userChange_ = false;
    }
    // The program's own settings folder: the user is told whenever display settings cannot be
    // saved there. A copy that belongs to replayed data is kept as far as it can be; the user
    // is told of the first save it refuses that carries a change the user made while it is in
    // force (UserChanged), the rest go to standard error.
    void SetOwnSettingsFolder(const std::string& folder) { ownSettingsFolder_ = folder; }
    // The user chose in a replay what its copy keeps (a station, a type, the item rows or their
    // check marks): the saves into the folder in force from now on carry it (the station and
    // type shown last, the rows).
    void UserChanged() { userChange_ = true; }
    // The window is going: a refused save from now on goes to standard error, with no box over
    // a window that is no longer there; so does one held for the end of a wait.
    void EndTelling();
    // A refused save is told only once the wait (the wait cursor, the "Please wait." window)
    // has ended: one refused meanwhile is held, and told here when no wait is shown.
    void TellHeldSave();
    // No key shown: no station or type, no rows, no items of any type.
    void ClearShownKey();

    // Called after the rows of an item settings file are in the list: the panes are laid out
    // and the items registered.
    std::function<void()> onItemRowsLoaded;

    // One rule chooses every key shown from a folder: the station wanted when the station box
    // lists it, else the box's first (none when it lists none), the box showing it; then its
    // types listed, and the type wanted when listed, else the station's type shown last when
    // listed, else its first (none when it has none). Then the key's item rows are loaded;
    // without a whole key the list is emptied.
    // -1 for the station: the folder's station folders are listed into the box and the
    // station shown last is wanted; -1 for the type: the station's types are listed and its
    // type shown last is wanted.
    void LoadDisplaySettings(const std::string& folder, int station = -1, int type = -1);
    // The key of the stations the box lists as it stands (-1 wants none in particular), with
    // the folder's types shown last read first; nothing of the key shown before is kept.
    void ShowListedKey(const std::string& folder, int station, int type);
    // -1 takes the shown one. A given station is written as the station shown last, a given
    // type as the station's last type; the item rows in every case. False (every file still
    // tried) when one could not be written; the user is told which when the folder is the
    // program's own.
    bool SaveDisplaySettings(const std::string& folder, int type = -1, int station = -1);

    void LoadTypeSettings(const std::string& folder);
    bool SaveTypeSettings(const std::string& folder);
    int GetLastType(int station) const { return lastTypes_.Get(station); }
    void SetLastType(int station, int type) { lastTypes_.Set(station, type); }

    // The rows of the key's file whose items the type has, each item once, each module shown
    // as the item settings dialog offers it ("%03d (name)"), whatever form the file gave it.
    void LoadItemSettings(int station, int type, const std::string& folder);
    bool SaveItemSettings(int station, int type, const std::string& folder);
    // The shown key's rows written into the folder; false when they were not (told as
    // SaveDisplaySettings tells it).
    bool SaveShownItemRows(const std::string& folder);
    // The shown key's rows written, then the type shown and kept as the station's last type,
    // in the folder's typesettng.ini too; false when a file could not be written (told as
    // SaveDisplaySettings tells it).
    bool ChangeShownType(const std::string& folder, int type);
    int ReadTermSetting(const std::string& folder) const { return ::ReadTermSetting(folder); }
    bool WriteTermSetting(int station, const std::string& folder);
    bool CopyDisplaySettings(const std::string& destination, const std::string& source);
    // The display settings of the source copied into each settings copy, and the station
    // given (else the shown one) written into each as the station shown last. What failed in a
    // copy still there is told as a refused save of the program's folder is: the run's replay
    // would show other rows than those the user chose. A copy that is gone is left on standard
    // error.
    bool CopyIntoSettingCopies(const std::vector<std::string>& copies, const std::string& source, int station = -1);

    // Fills the station combo box from the folder's station folders and puts their numbers
    // into the station list (its count and addresses stay); the number listed.
    int LoadStationFolders(const std::string& folder);
    void LoadTypeList(int station, const std::string& folder);
    void SelectTypeItem(const std::string& folder, int station, int type);
    void LoadItems(int station, int type, const std::string& folder);
    // The item is one of the type's: module number (a text that begins with it), name and
    // label ("-1" for none).
    bool HasItem(int type, const std::string& module, const std::string& name, const std::string& label) const;
    // That item of the type, null when it has none.
    const ResultItemDef* FindItem(int type, const std::string& module, const std::string& name,
                                  const std::string& label) const;

    // The application's station address table from setfile.ini, and its stations refused; the
    // lines refused (1-based), their texts into `refusedTexts` where given. A file there that
    // could not be read gives an empty table, refuses every station and is told in `unread`.
    std::vector<int> LoadStationAddresses(std::vector<std::string>* refusedTexts = nullptr,
                                          FileReadFailure* unread = nullptr);

    // The rows of the item list as the file holds them (the module by its number), and the
    // rows put into it.
    std::vector<ItemSettingsRow> ItemRows() const;
    void AddItemRow(const ItemSettingsRow& row);
    // Every row deleted, and the panes and registrations told so.
    void ClearItemRows();

    CResultItemList& Items() { return items_; }
    const CResultItemList& Items() const { return items_; }
    // The index of the type's first item in Items(), -1 when none; the types listed.
    int FirstItemIndex(int type) const;
    const std::vector<int>& Types() const { return types_; }
    // The first item of the shown type; its type is -1 when there is none.
    const ResultItemDef& CurrentItem() const { return currentItem_; }
    const CLastTypeMap& LastTypes() const { return lastTypes_; }
    // True while an item settings file is put into the list (its check changes mean nothing).
    bool Loading() const { return loading_; }
    // What the last failed save could not write, a line each, in English for the log.
    std::string LastError() const;

private:
    void ResetCurrentItem();
    // The station's types listed and one chosen by the rule above; the type shown, -1 for none.
    int ShowTypeOf(const std::string& folder, int station, int type);
    // One rule for every save: a failure is told to the user for the program's own folder,
    // and for a copy of replayed data the first time it refuses a change the user made while
    // in force; never once the window is going. Gives `saved`.
    bool TellSave(bool saved, const std::string& folder);
    void ReportSaveError();

    CGleanorApp& app_;
    CDialog& dialog_;
    std::span<StationListEntry> stationList_;
    int shownStation_ = -1;
    int shownType_ = -1;
    std::string settingsFolderInForce_;
    std::string ownSettingsFolder_;
    CLastTypeMap lastTypes_;
    CResultItemList items_;
    std::map<int, int> firstIndex_;
    std::vector<int> types_;
    ResultItemDef currentItem_;
    bool loading_ = false;
    bool replaySaveTold_ = false; // a refused save into the folder in force told
    bool userChange_ = false;     // the user changed what is shown while the folder is in force
    bool telling_ = true;         // false once the window is going
    std::vector<WriterFailure> failures_; // of the last save
    std::vector<WriterFailure> heldFailures_; // refused under a wait, for TellHeldSave
};
