#pragma once
// The image browser in the frame's left bar: a combo box choosing captured groups, saved
// groups or snapshots, a list of the groups with their image information, and one
// thumbnail list per kind, of which only the chosen one shows. It shows a snapshot of the
// work area; the commands that change the work area tell it to rescan.
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "common/file_list.h"
#include "dll/exports/exports.h"
#include "ui/dialog.h"
#include "ui/window_message_sink.h"

class CLoaderApp;
class QComboBox;
class QListWidget;
class QMenu;
class QTreeWidget;

// Kinds of the combo box (combo index = kind - 1).
enum ImageGroupKind : int {
    kCapturedGroups = 1, // groups holding "newdata.flg"
    kSavedGroups = 2,    // the other groups
    kSnapshots = 3,      // the work area's image/snapshot/*.bmp
};

// One image group: its information, the group's folder (with '/') in place of an image
// name, and its kind.
struct ImageGroupRecord {
    ImageInfData info;
    int kind = 0;
};

// The sensor image of the file as a picture; a null image when it cannot be decoded.
QImage LoadSensorImage(const std::string& path);

// One thumbnail list: the files of a folder matching a pattern, each as a 64 x 60
// thumbnail labelled with its name, sorted by name descending.
class CDlgFileList : public CDialog {
public:
    static constexpr int kThumbWidth = 64;
    static constexpr int kThumbHeight = 60;

    CDlgFileList(CLoaderApp& app, QWidget* parent);

    bool OnInitDialog() override;
    // Enter and Escape never close a list that lives inside the browser.
    void OnOK() override {}
    void OnCancel() override {}

    // Stores folder (with '/') and pattern and refreshes; the kind is not used.
    void SetFolder(const std::string& folder, const std::string& pattern, int kind);
    void Refresh();
    // A double click: the first selected item's image opens.
    void OnDblclkList();
    void OpenImage(const std::string& name);

    QListWidget* List() const;
    const CFileList& Files() const { return files_; }
    const std::string& Folder() const { return folder_; }
    // The selected item's file path; empty when nothing is selected.
    std::string SelectedPath() const;

private:
    void AddThumbnail(const std::string& path, int index);

    CLoaderApp& loaderApp_;
    std::string pattern_;
    std::string folder_;
    // A folder of more files than a listing takes is shown only in part: the user is told.
    CWindowMessageSink messages_;
    CFileList files_{&messages_};
    bool active_ = false;
};

class CDlgFileView : public CDialog {
public:
    explicit CDlgFileView(CLoaderApp& app, QWidget* parent = nullptr);
    ~CDlgFileView() override;

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnCommand(int id) override;

    // Rebuilds both group lists from the work area.
    void ScanImageGroups();
    // Fills the record's information from its folder's image information file; false when
    // the group has no judgement (or no file), so that it is not listed.
    bool ReadGroupInfo(ImageGroupRecord& record) const;
    void FillInfoList(int kind);
    void FillInfoRows(int kind);
    void SelectGroup(int kind, int index);
    void RefreshList(int kind, int unused = 0);
    bool ShowSelectedList();
    bool HideCurrentList();
    static bool GetGroup(const std::vector<ImageGroupRecord>& groups, int index, ImageGroupRecord& record);
    void LayoutControls();

    // What the commands run after a change of the work area: the groups rescanned, thumbnail
    // list `firstKind` pointed at its first group, the lists refreshed, and the combo box
    // set to its first entry (`toFirstList`) or kept.
    void ResetView(int firstKind, bool toFirstList);

    void CopySelectedImage();
    bool IsImageListActive() const;
    bool IsInfoListActive() const;

    void OnSelchangeGroupCombo(int index);
    void OnClickInfoList(int row);
    // The context menu for a right click on that control, or none (nothing selected there).
    std::unique_ptr<QMenu> MakeContextMenu(QWidget* clicked);
    void OnDeleteGroup();

    QComboBox* Combo() const;
    QTreeWidget* InfoList() const;
    CDlgFileList* FileList(int kind) const { return lists_[kind - 1]; }
    int CurrentIndex() const { return currentIndex_; }
    const std::vector<ImageGroupRecord>& CapturedGroups() const { return captured_; }
    const std::vector<ImageGroupRecord>& SavedGroups() const { return saved_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string WorkArea() const;

    CLoaderApp& loaderApp_;
    int currentIndex_ = 0;
    bool initialised_ = false;
    CDlgFileList* lists_[3] = {};
    std::vector<ImageGroupRecord> captured_;
    std::vector<ImageGroupRecord> saved_;
};
