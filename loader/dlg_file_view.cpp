/*
 * Lets the user browse the image groups and snapshots of the work area, and starts the copy and
 * delete commands on what is selected. ScanImageGroups sorts the REC folders into two vectors,
 * FillInfoList turns one of them into table rows, and SelectGroup points the matching thumbnail
 * list at the folder of one row. Row number and vector index are the same number, so a rescan must
 * be followed by a refill, as ResetView does. The combo box holds the wanted kind and
 * currentIndex_ the kind on show; switching hides by the second, shows by the first, and only then
 * updates currentIndex_.
 */
#include "loader/dlg_file_view.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTreeWidget>

#include "common/image_decoder.h"
#include "loader/apx_file.h"
#include "loader/loader_app.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/main_doc.h"
#include "loader/main_frame.h"
#include "platform/find_files.h"
#include "platform/stdio_file.h"
#include "ui/clipboard.h"
#include "ui/screen_text.h"

namespace {

// The information list's columns: string and width in pixels.
struct InfoColumn {
    uint32_t stringId;
    int width;
};
// The order is that of the cells FillInfoRows writes: a column added or moved here needs the same
// change there.
constexpr InfoColumn kInfoColumns[] = {
    {IDS_BROWSER_NO, 40},   {IDS_BROWSER_TYPE, 40},         {IDS_BROWSER_JUDGEMENT, 40},
    {IDS_BROWSER_DATE, 70}, {IDS_BROWSER_TIME, 60},         {IDS_BROWSER_COMMENT, 80},
};
// The order follows ImageGroupKind, since the combo index plus one is used as the kind: index 2 is
// kSnapshots.
constexpr uint32_t kComboTexts[] = {IDS_BROWSER_CAPTURED, IDS_BROWSER_SAVED, IDS_BROWSER_SNAPSHOT};

// The information list's top edge below the combo box, and its bottom edge.
constexpr int kInfoTop = 25;
constexpr int kInfoBottom = 200;

// Whether the list-view has the keyboard focus, items and a selected item.
bool HasFocusAndSelection(const QAbstractItemView* view)
{
    return view && view->hasFocus() && view->model()->rowCount() > 0 &&
           !view->selectionModel()->selectedIndexes().isEmpty();
}

} // namespace

QImage LoadSensorImage(const std::string& path)
{
    DecodedImage decoded;
    if (!CImageDecoder::DecodeFile(path, CImageDecoder::CheckTrailer(path), DemosaicMethod::Bilinear, decoded))
        return {};
    return ImageFromDib(decoded);
}

// ---- CDlgFileList

CDlgFileList::CDlgFileList(CLoaderApp& app, QWidget* parent)
    : CDialog(app, FileListTemplate(), parent), loaderApp_(app), messages_(app, this)
{
}

QListWidget* CDlgFileList::List() const
{
    return Item<QListWidget>(IDC_FILE_LIST);
}

bool CDlgFileList::OnInitDialog()
{
    active_ = true;
    folder_.clear();
    QListWidget* list = List();
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(kThumbWidth, kThumbHeight));
    // Static movement keeps the user from dragging thumbnails about; Adjust, set next, wraps them
    // anew when LayoutControls changes the width.
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setWrapping(true);
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnDblclkList(); });
    return true;
}

// Needs the list widget to exist, so it may run only after Create. It reads the folder from disk
// at once, through Refresh.
void CDlgFileList::SetFolder(const std::string& folder, const std::string& pattern, int /*kind*/)
{
    folder_ = folder;
    pattern_ = pattern;
    QListWidget* list = List();
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setWordWrap(false);
    Refresh();
}

void CDlgFileList::Refresh()
{
    files_.ListFolder(folder_, pattern_, false);
    QListWidget* list = List();
    // Sorting stays off during the fill, so that each item lands at the index it is given and
    // nothing is reordered until the list is complete.
    list->setSortingEnabled(false);
    list->clear();
    // While a reset is under way the list stays empty, which spares decoding every picture; a
    // later Refresh fills it.
    if (loaderApp_.IsListResetting())
        return;
    for (int i = 0; i < files_.GetCount(); ++i)
        AddThumbnail(*files_.GetFolder(i) + *files_.GetName(i), i);
    // Newest snapshot name first.
    list->setSortingEnabled(true);
    // The order is that of the label text, so "b.bmp" stands before "a.bmp"; it gives the newest
    // first only where names grow with time.
    list->sortItems(Qt::DescendingOrder);
}

void CDlgFileList::AddThumbnail(const std::string& path, int index)
{
    // A file the decoder cannot load keeps its entry, with an empty picture.
    QPixmap thumbnail(kThumbWidth, kThumbHeight);
    // A new QPixmap has undefined contents, so it is cleared before anything is drawn, or left
    // blank.
    thumbnail.fill(Qt::transparent);
    const QImage image = LoadSensorImage(path);
    if (!image.isNull()) {
        QPainter painter(&thumbnail);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is stretched to fill 64 x 60 whatever its proportions.
        painter.drawImage(QRect(0, 0, kThumbWidth, kThumbHeight), image);
    }
    const QString label = FileNameToScreen(*files_.GetName(index));
    auto* item = new QListWidgetItem(QIcon(thumbnail), label);
    // The sort moves items away from their insertion row, so each one carries its index into
    // files_. Double click and SelectedPath read it back instead of the row.
    item->setData(Qt::UserRole, index);
    List()->insertItem(index, item);
}

void CDlgFileList::OnDblclkList()
{
    const QList<QListWidgetItem*> selected = List()->selectedItems();
    if (selected.isEmpty())
        return;
    const int index = selected.front()->data(Qt::UserRole).toInt();
    if (const std::string* name = files_.GetName(index))
        OpenImage(*name);
}

// The folder is looked up again by name; a name files_ does not hold opens nothing.
void CDlgFileList::OpenImage(const std::string& name)
{
    if (const std::string* folder = files_.FindFolderOf(name))
        loaderApp_.OpenImageWindow(*folder + name);
}

std::string CDlgFileList::SelectedPath() const
{
    const QList<QListWidgetItem*> selected = List()->selectedItems();
    if (selected.isEmpty())
        return {};
    const int index = selected.front()->data(Qt::UserRole).toInt();
    const std::string* name = files_.GetName(index);
    // A stale index gives no name and a missing name no folder, and both end as the empty path
    // that CopySelectedImage takes as nothing to copy.
    const std::string* folder = name ? files_.FindFolderOf(*name) : nullptr;
    return folder ? *folder + *name : std::string();
}

// ---- CDlgFileView

CDlgFileView::CDlgFileView(CLoaderApp& app, QWidget* parent)
    : CDialog(app, ImageBrowserTemplate(), parent), loaderApp_(app)
{
}

CDlgFileView::~CDlgFileView() = default;

QComboBox* CDlgFileView::Combo() const
{
    return Item<QComboBox>(IDC_BROWSER_COMBO);
}

QTreeWidget* CDlgFileView::InfoList() const
{
    return Item<QTreeWidget>(IDC_BROWSER_INFO_LIST);
}

// Ends in '/', so callers append directly; the program folder path must bring its own separator
// too.
std::string CDlgFileView::WorkArea() const
{
    return loaderApp_.ProgramFolderPath() + "project/";
}

// Builds the controls and wires them, but does not scan. Until ScanImageGroups has run both
// vectors are empty, and SelectGroup then points its list at an empty folder text.
bool CDlgFileView::OnInitDialog()
{
    QTreeWidget* info = InfoList();
    QStringList titles;
    for (const InfoColumn& column : kInfoColumns)
        titles << App().Strings().Text(column.stringId);
    info->setHeaderLabels(titles);
    for (int i = 0; i < static_cast<int>(std::size(kInfoColumns)); ++i)
        info->setColumnWidth(i, kInfoColumns[i].width);
    info->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(info, &QTreeWidget::itemClicked, this,
            [this, info](QTreeWidgetItem* item) { OnClickInfoList(info->indexOfTopLevelItem(item)); });
    connect(info, &QTreeWidget::customContextMenuRequested, this, [this, info](const QPoint& at) {
        // popup() returns at once, so the menu must outlive this handler: ownership is released
        // here and WA_DeleteOnClose frees the menu when it closes.
        if (std::unique_ptr<QMenu> menu = MakeContextMenu(info))
            menu.release()->popup(info->viewport()->mapToGlobal(at));
    });
    // A click beside the rows has no group.
    info->viewport()->installEventFilter(this);

    QComboBox* combo = Combo();
    for (const uint32_t text : kComboTexts)
        combo->addItem(App().Strings().Text(text));
    // The activated signal comes only from a choice by the user, not from setCurrentIndex. Code
    // that sets the index, such as ResetView, must therefore switch the lists itself.
    connect(combo, &QComboBox::activated, this, [this](int index) { OnSelchangeGroupCombo(index); });

    for (int kind = kCapturedGroups; kind <= kSnapshots; ++kind) {
        auto* list = new CDlgFileList(loaderApp_, this);
        // Stored before SelectGroup below, which reaches the list through lists_.
        lists_[kind - 1] = list;
        list->Create();
        list->List()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list->List(), &QListWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
            if (std::unique_ptr<QMenu> menu = MakeContextMenu(list->List()))
                menu.release()->popup(list->List()->viewport()->mapToGlobal(at));
        });
        list->hide();
        if (kind != kSnapshots)
            SelectGroup(kind, 0);
    }
    // Snapshots have one fixed folder, so it is set once here; SelectGroup ignores this kind.
    lists_[kSnapshots - 1]->SetFolder(WorkArea() + "image/snapshot/", "*.bmp", kSnapshots);

    combo->setCurrentIndex(0);
    currentIndex_ = 0;
    FillInfoList(kCapturedGroups);
    ShowSelectedList();
    // Set only when all three lists exist: LayoutControls goes through lists_, and a resize event
    // arriving earlier would meet null pointers.
    initialised_ = true;
    LayoutControls();
    return true;
}

void CDlgFileView::OnCommand(int id)
{
    if (id == ID_DELETE_GROUP)
        OnDeleteGroup();
    else
        CDialog::OnCommand(id);
}

// Replaces both vectors, so indexes taken before the call no longer count. The table and the
// thumbnails keep their old contents until they are refilled.
void CDlgFileView::ScanImageGroups()
{
    captured_.clear();
    saved_.clear();
    const std::string images = WorkArea() + "image/";
    for (const FolderEntry& entry : FindFiles(images + "REC*")) {
        // Takes real folders only, whose name yields a group number; a negative number means the
        // name merely begins with REC.
        if (!entry.isFolder || entry.isLink || ProjectGroupNumber(FileTitleOf(entry.name)) < 0)
            continue;
        ImageGroupRecord record;
        // ReadGroupInfo takes the folder from this field, so it must be filled before the call.
        record.info.image = images + entry.name + "/";
        if (!ReadGroupInfo(record))
            continue;
        (record.kind == kCapturedGroups ? captured_ : saved_).push_back(std::move(record));
    }
}

bool CDlgFileView::ReadGroupInfo(ImageGroupRecord& record) const
{
    // Copied out first, because the reset of record.info below wipes the field that holds it.
    const std::string folder = record.info.image;
    // A group without the flag file keeps 0, not kSavedGroups; the scan puts every kind other than
    // kCapturedGroups among the saved ones.
    record.kind = 0;
    if (!FindListedName(folder, "newdata.flg", EntryKind::File).empty())
        record.kind = kCapturedGroups;
    // Every group starts empty: a file without one of the lines leaves that cell empty.
    record.info = {};
    const std::string inf = FindListedName(folder, "IMAGE.INF", EntryKind::File);
    CStdioFile file;
    if (!inf.empty() && file.Open(folder + inf, CStdioFile::modeRead)) {
        std::string line;
        // Each line is handed over with the same record, so the fields build up over the whole
        // file.
        while (file.ReadString(line))
            loaderApp_.Binder().GetImageInfData(&record.info, line);
    }
    // Put back after the reset and the parsing, since SelectGroup uses this field as the folder to
    // list.
    record.info.image = folder;
    return !record.info.judgement.empty();
}

// Also moves the kind's thumbnails to its first group, so that they agree with the row selected
// here. For snapshots the table just stays empty and the thumbnails are left alone.
void CDlgFileView::FillInfoList(int kind)
{
    QTreeWidget* info = InfoList();
    info->clear();
    if (kind == kCapturedGroups || kind == kSavedGroups)
        FillInfoRows(kind);
    if (QTreeWidgetItem* first = info->topLevelItem(0)) {
        info->setCurrentItem(first);
        first->setSelected(true);
    }
    SelectGroup(kind, 0);
}

// Rows are appended in vector order and must stay so, because a clicked row number is used
// directly as the vector index.
void CDlgFileView::FillInfoRows(int kind)
{
    QTreeWidget* info = InfoList();
    for (const ImageGroupRecord& group : kind == kCapturedGroups ? captured_ : saved_) {
        auto* row = new QTreeWidgetItem(info);
        const ImageInfData& data = group.info;
        int column = 0;
        for (const std::string* cell : {&data.capture, &data.objtype, &data.judgement, &data.day, &data.time,
                                        &data.comment})
            row->setText(column++, Cp932ToScreen(*cell));
    }
}

// An index outside the vector is allowed and empties the thumbnails: a click beside the rows
// passes -1, and an empty vector fails even for 0.
void CDlgFileView::SelectGroup(int kind, int index)
{
    if (kind != kCapturedGroups && kind != kSavedGroups)
        return;
    ImageGroupRecord group;
    const bool found = GetGroup(kind == kCapturedGroups ? captured_ : saved_, index, group);
    // No group: an empty folder text, which lists nothing.
    lists_[kind - 1]->SetFolder(found ? group.info.image : std::string(), "*.bmp", kind);
}

void CDlgFileView::RefreshList(int kind, int /*unused*/)
{
    if (kind >= kCapturedGroups && kind <= kSnapshots)
        lists_[kind - 1]->Refresh();
}

// Goes by the combo box and does not hide the list shown before. It also refills the table, which
// puts the selection back on the first group.
bool CDlgFileView::ShowSelectedList()
{
    const int index = Combo()->currentIndex();
    if (index < 0 || index > 2)
        return true;
    FillInfoList(index + 1);
    lists_[index]->show();
    return true;
}

// Goes by currentIndex_, so it must run before that is moved to the new kind; otherwise the old
// list would stay visible.
bool CDlgFileView::HideCurrentList()
{
    if (currentIndex_ >= 0 && currentIndex_ <= 2)
        lists_[currentIndex_]->hide();
    return true;
}

bool CDlgFileView::GetGroup(const std::vector<ImageGroupRecord>& groups, int index, ImageGroupRecord& record)
{
    if (index < 0 || index >= static_cast<int>(groups.size()))
        return false;
    record = groups[static_cast<size_t>(index)];
    return true;
}

// The top pixel row is left free. In a dialog 500 high the combo box takes 1 to 23, the table
// starts at 26 with height 200 - 1 - 25 = 174 and ends at 199, and the thumbnails start at 203
// with height 499 - 200 - 3 = 296. In a dialog too short for them their height is held at 0.
void CDlgFileView::LayoutControls()
{
    if (!initialised_)
        return;
    const QRect client = rect().adjusted(0, 1, 0, 0);
    Combo()->setGeometry(client.left(), client.top(), client.width(), kInfoTop - 2);
    InfoList()->setGeometry(client.left(), client.top() + kInfoTop, client.width(),
                            kInfoBottom - client.top() - kInfoTop);
    const QRect thumbnails(client.left(), kInfoBottom + 3, client.width(),
                           std::max(0, client.bottom() - kInfoBottom - 3));
    for (CDlgFileList* list : lists_) {
        list->setGeometry(thumbnails);
        list->List()->setGeometry(0, 0, thumbnails.width(), thumbnails.height());
    }
}

void CDlgFileView::ResetView(int firstKind, bool toFirstList)
{
    ScanImageGroups();
    FillInfoList(kCapturedGroups);
    SelectGroup(firstKind, 0);
    for (int kind = kCapturedGroups; kind <= kSnapshots; ++kind)
        RefreshList(kind);
    // The combo box moves first while currentIndex_ still names the visible list. Going from
    // snapshots to the first entry, list 2 is hidden, list 0 is shown, and currentIndex_ then
    // becomes 0.
    Combo()->setCurrentIndex(toFirstList ? 0 : currentIndex_);
    HideCurrentList();
    ShowSelectedList();
    if (toFirstList)
        currentIndex_ = 0;
}

void CDlgFileView::CopySelectedImage()
{
    const int index = Combo()->currentIndex();
    if (index < 0 || index > 2)
        return;
    const std::string path = lists_[index]->SelectedPath();
    if (path.empty())
        return;
    QWidget* owner = loaderApp_.MainFrame();
    const auto fail = [&](uint32_t text) { App().MessageBoxById(owner, text, QStringLiteral("error")); };
    CClipboard clipboard;
    if (!clipboard.Open(owner)) {
        fail(IDS_CLIPBOARD_OPEN_FAILED);
        return;
    }
    // The old contents are cleared before the image is set; a failure of either step gives the
    // same message, and the clipboard is closed in both cases.
    if (!clipboard.Empty() || !clipboard.SetImage(LoadSensorImage(path)))
        fail(IDS_CLIPBOARD_EMPTY_FAILED);
    clipboard.Close();
}

bool CDlgFileView::IsImageListActive() const
{
    for (const CDlgFileList* list : lists_)
        if (HasFocusAndSelection(list->List()))
            return true;
    return false;
}

bool CDlgFileView::IsInfoListActive() const
{
    return HasFocusAndSelection(InfoList());
}

void CDlgFileView::OnSelchangeGroupCombo(int index)
{
    // Choosing the entry already shown must not refill the table, which would lose the selected
    // group.
    if (index == currentIndex_)
        return;
    HideCurrentList();
    ShowSelectedList();
    currentIndex_ = index;
}

void CDlgFileView::OnClickInfoList(int row)
{
    const int index = Combo()->currentIndex();
    if (index != 0 && index != 1)
        return;
    // The table shows only the chosen kind, so the combo index tells which vector the row belongs
    // to.
    SelectGroup(index + 1, row);
    RefreshList(index + 1);
}

// Returns null when there is nothing to act on. The caller must release the menu before showing
// it, as it deletes itself on closing.
std::unique_ptr<QMenu> CDlgFileView::MakeContextMenu(QWidget* clicked)
{
    const QString deleteText = App().Strings().Text(IDS_BROWSER_MENU_DELETE);
    const QString copyText = App().Strings().Text(IDS_BROWSER_MENU_COPY);
    auto menu = std::make_unique<QMenu>(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (clicked == InfoList() && !InfoList()->selectedItems().isEmpty()) {
        QAction* remove = menu->addAction(deleteText);
        connect(remove, &QAction::triggered, this, [this] { OnCommand(ID_DELETE_GROUP); });
        return menu;
    }
    const int index = Combo()->currentIndex();
    // Only the list on show counts, and only with a selection, since the copy command works on the
    // list the combo box names.
    if (index >= 0 && index <= 2 && clicked == lists_[index]->List() &&
        !lists_[index]->List()->selectedItems().isEmpty()) {
        QAction* copy = menu->addAction(copyText);
        connect(copy, &QAction::triggered, this, [this] {
            if (CFrameWnd* frame = loaderApp_.MainFrame())
                frame->OnCommand(ID_EDIT_COPY);
        });
        return menu;
    }
    return nullptr;
}

// The browser is the context of the posted call, so Qt drops the call if the browser is destroyed
// first.
void CDlgFileView::OnDeleteGroup()
{
    // Posted, as the frame's menu command is: the menu has closed when it runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (CFrameWnd* frame = loaderApp_.MainFrame())
                frame->OnCommand(ID_EDIT_DELETE);
        },
        Qt::QueuedConnection);
}

void CDlgFileView::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    LayoutControls();
}

bool CDlgFileView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == InfoList()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The tree sends itemClicked only for an item, so a left click on empty space is caught
        // here and passed on as row -1. The event still goes on to the tree.
        if (mouse->button() == Qt::LeftButton && !InfoList()->itemAt(mouse->position().toPoint()))
            OnClickInfoList(-1);
    }
    return CDialog::eventFilter(watched, event);
}
