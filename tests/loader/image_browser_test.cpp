// The image browser against a work area built in the test's program folder, with the
// image information read through the bound conversion library.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include "loader/dlg_file_view.h"
#include "loader/frame_controls.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/main_frame.h"
#include "loader/project_files.h"
#include "platform/files.h"
#include "tests/common/bitmap_files.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/read_only_folder.h"
#include "ui/menu.h"

namespace {

// Built from the iterator range, so zero bytes inside the image data stay part of the string
// instead of ending it.
std::string Bytes(const std::vector<uint8_t>& data)
{
    return std::string(data.begin(), data.end());
}

// A grey 8-bit image with a plain trailer, and a colour camera's raw image.
std::string GreyImage(uint8_t level)
{
    // 8 x 6 gives the 48 pixel values, and a row of 8 is already a multiple of four, so no padding
    // bytes have to be counted in.
    return Bytes(BitmapFile({8, 6}, std::vector<uint8_t>(48, level), "RDA410K NORMAL  "));
}
std::string BayerImage()
{
    std::vector<uint8_t> values(8 * 6);
    // The largest value is 47 * 5 = 235, so the ramp fits a byte without wrapping and neighbouring
    // pixels differ.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint8_t>(i * 5);
    return Bytes(BayerFile(8, 6, values));
}

// Describes one group folder as data, so that a test can leave out a single part, such as the
// information file or the flag, and see how the browser sorts the group. PutGroup turns it into
// files.
struct GroupSpec {
    std::string folder;    // below image/
    std::string info;      // image.inf; empty: none
    bool captured = false; // holds newdata.flg
    std::vector<std::pair<std::string, std::string>> files;
};

// The tests write their files after SetUp has started the application, so each calls
// ResetImageBrowser afterwards to have the browser list what is on disk. The helpers below build
// the work area and read the lists back as plain strings.
class ImageBrowserTest : public LoaderTest {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use app_ without
    // checking it.
    void SetUp() override { ASSERT_TRUE(Start(LanguageId::English, NoThreads())); }

    // Ends with a slash because callers append relative paths directly.
    std::string WorkArea() const { return program_.Path() + "project/"; }
    // Returns void because the ASSERT macros need it. A failed write ends this helper but not the
    // test that called it, which goes on with the file missing.
    void Put(const std::string& relative, const std::string& bytes) const
    {
        const std::string path = WorkArea() + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(WriteWholeFile(path, bytes));
    }
    void PutGroup(const GroupSpec& group) const
    {
        const std::string base = "image/" + group.folder + "/";
        // Made even when the group has no files, so a bare folder can be described too.
        std::filesystem::create_directories(WorkArea() + base);
        // An empty text means no image.inf at all, which is a different case from an empty
        // information file.
        if (!group.info.empty())
            Put(base + "image.inf", group.info);
        // The flag file has no content: its presence is what puts the group among the captured
        // ones, and a listed group without it counts as saved.
        if (group.captured)
            Put(base + "newdata.flg", "");
        for (const auto& [name, bytes] : group.files)
            Put(base + name, bytes);
    }

    CDlgFileView& Browser() const { return *app_->MainFrame()->ImageBrowser(); }
    // The cells of one column from top to bottom, which lets a test compare content and row order
    // at once. An empty list gives an empty vector.
    static std::vector<std::string> Column(QTreeWidget* list, int column)
    {
        std::vector<std::string> cells;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            cells.push_back(list->topLevelItem(i)->text(column).toStdString());
        return cells;
    }
    static std::vector<std::string> Labels(const QListWidget* list)
    {
        std::vector<std::string> labels;
        for (int i = 0; i < list->count(); ++i)
            labels.push_back(list->item(i)->text().toStdString());
        return labels;
    }
    // Index 0 is the captured groups, 1 the saved groups and 2 the snapshots. The handler is
    // called directly after the combo is set, so the switch does not depend on which signal a
    // change made by code sends; Qt's activated signal, for one, is not sent for it.
    void ChooseList(int index)
    {
        Browser().Combo()->setCurrentIndex(index);
        Browser().OnSelchangeGroupCombo(index);
    }
};

// Two images make the thumbnail order visible, and the grey level 200 of the first is looked up
// again in its thumbnail.
const GroupSpec kFirstCaptured{"REC00000001",
                               "capture = 12\r\nobjtype = 0001\r\njudgement = OK\r\nday = 2026/12/01\r\n"
                               "time = 10:15:30\r\ncomment = first\r\nimage = 000001\r\n",
                               true,
                               {{"000001.bmp", GreyImage(200)}, {"000002.bmp", BayerImage()}}};
// Complete but without the flag, so it belongs to the saved groups.
const GroupSpec kSavedNumbered{"REC00000002",
                               "capture = 7\r\nobjtype = 0003\r\njudgement = NG\r\nday = 2026/12/02\r\n"
                               "time = 11:00:00\r\ncomment = second\r\n",
                               false,
                               {{"000003.bmp", GreyImage(40)}}};
// No "capture = " line: its "No." stays empty, never the group's before it.
const GroupSpec kSavedWithoutCapture{"REC00000005",
                                     "objtype = 0004\r\njudgement = OK\r\nday = 2026/12/03\r\ntime = 12:00:00\r\n",
                                     false,
                                     {{"000004.bmp", GreyImage(90)}}};
// Not listed: no judgement, no information file, a name that is no group number.
const GroupSpec kWithoutJudgement{"REC00000003", "capture = 1\r\nobjtype = 0001\r\n", false, {}};
// It has the flag and an image, so the missing image.inf is what keeps it out.
const GroupSpec kWithoutInfo{"REC00000004", "", true, {{"x.bmp", GreyImage(1)}}};
// The information would do for a listing; the letters after REC are what rule the folder out.
const GroupSpec kNoNumber{"RECabc", "capture = 2\r\njudgement = OK\r\n", false, {}};

TEST_F(ImageBrowserTest, CapturedAndSavedGroupsWithTheirInformationAndThumbnails)
{
    for (const GroupSpec* group :
         {&kFirstCaptured, &kSavedNumbered, &kSavedWithoutCapture, &kWithoutJudgement, &kWithoutInfo, &kNoNumber})
        PutGroup(*group);
    // The six folders were written after the start, so this reset is what brings them into the
    // lists.
    app_->ResetImageBrowser(kCapturedGroups, true);

    // Three of the six groups qualify: one with the flag, two without. The counts are asserted
    // because the next lines index into both vectors.
    ASSERT_EQ(Browser().CapturedGroups().size(), 1u);
    ASSERT_EQ(Browser().SavedGroups().size(), 2u);
    // The image member holds the group's folder with a closing slash, not the "000001" that the
    // information file gives in its image line.
    EXPECT_EQ(Browser().CapturedGroups()[0].info.image, WorkArea() + "image/REC00000001/");
    // The second saved group is REC00000005, so the groups stand in ascending order of their
    // folder names, unlike the thumbnails, which descend.
    EXPECT_EQ(Browser().SavedGroups()[1].info.image, WorkArea() + "image/REC00000005/");

    // Captured groups: the combo's first entry.
    QTreeWidget* info = Browser().InfoList();
    EXPECT_EQ(Column(info, 0), std::vector<std::string>{"12"});
    EXPECT_EQ(Column(info, 5), std::vector<std::string>{"first"});
    EXPECT_EQ(info->headerItem()->text(0).toStdString(), "No.");
    EXPECT_EQ(info->headerItem()->text(3).toStdString(), "Measure Date");
    // The reset selects the first row by itself, which is why the thumbnails below are there
    // without a click.
    EXPECT_TRUE(info->topLevelItem(0)->isSelected());
    QListWidget* thumbnails = Browser().FileList(kCapturedGroups)->List();
    EXPECT_EQ(Labels(thumbnails), (std::vector<std::string>{"000002.bmp", "000001.bmp"}));
    // QIcon never returns a pixmap larger than asked for but may return a smaller one, so the
    // exact size shows that the 8 x 6 images were enlarged to fill 64 x 60.
    for (int i = 0; i < thumbnails->count(); ++i) {
        const QImage picture = thumbnails->item(i)->icon().pixmap(64, 60).toImage();
        EXPECT_EQ(picture.size(), QSize(64, 60));
    }
    // The grey level of the first image shows in its thumbnail.
    const QImage grey = thumbnails->item(1)->icon().pixmap(64, 60).toImage();
    // Item 1 is 000001.bmp because the names descend. The pixel lies in the middle of the 64 x 60
    // picture, away from its edges, and equal red, green and blue of 200 give a qGray of 200.
    EXPECT_EQ(qGray(grey.pixel(32, 30)), 200);

    // Saved groups.
    ChooseList(1);
    EXPECT_EQ(Column(info, 0), (std::vector<std::string>{"7", ""}));
    EXPECT_EQ(Column(info, 1), (std::vector<std::string>{"0003", "0004"}));
    EXPECT_EQ(Column(info, 2), (std::vector<std::string>{"NG", "OK"}));
    // isVisibleTo tells whether the list would show if the browser did, so the check does not need
    // the main window on the screen.
    EXPECT_TRUE(Browser().FileList(kSavedGroups)->isVisibleTo(&Browser()));
    EXPECT_FALSE(Browser().FileList(kCapturedGroups)->isVisibleTo(&Browser()));
    // Switching to the saved groups selects their first row, REC00000002, and loads its image.
    EXPECT_EQ(Labels(Browser().FileList(kSavedGroups)->List()), std::vector<std::string>{"000003.bmp"});

    // A click on the second row shows its images; a click below the rows empties the list.
    Browser().OnClickInfoList(1);
    EXPECT_EQ(Labels(Browser().FileList(kSavedGroups)->List()), std::vector<std::string>{"000004.bmp"});
    // -1 stands for a click that hit no row.
    Browser().OnClickInfoList(-1);
    EXPECT_TRUE(Labels(Browser().FileList(kSavedGroups)->List()).empty());
}

TEST_F(ImageBrowserTest, AWorkAreaWithoutImagesShowsEmptyLists)
{
    // Nothing was put into the work area, so the reset has to cope without group folders.
    app_->ResetImageBrowser(kCapturedGroups, true);
    EXPECT_EQ(Browser().InfoList()->topLevelItemCount(), 0);
    // Runs from the first list kind to the last, which relies on their values being consecutive;
    // the kind is printed to tell which list failed.
    for (int kind = kCapturedGroups; kind <= kSnapshots; ++kind)
        EXPECT_EQ(Browser().FileList(kind)->List()->count(), 0) << kind;
}

TEST_F(ImageBrowserTest, SnapshotNamesSortDescendingWhateverTheDay)
{
    // Written in the order middle, latest, earliest, so the expected order cannot come from the
    // order of creation.
    for (const char* name : {"sn101530.bmp", "sn235959.bmp", "sn000001.bmp"})
        Put(std::string("image/snapshot/") + name, GreyImage(10));
    // Shows that the list goes by the kind of file and does not take whatever lies in the folder.
    Put("image/snapshot/notes.txt", "not listed");
    app_->ResetImageBrowser(kCapturedGroups, true);
    ChooseList(2);
    EXPECT_EQ(Labels(Browser().FileList(kSnapshots)->List()),
              (std::vector<std::string>{"sn235959.bmp", "sn101530.bmp", "sn000001.bmp"}));
    // The snapshot list has no groups: no rows.
    EXPECT_EQ(Browser().InfoList()->topLevelItemCount(), 0);
}

TEST_F(ImageBrowserTest, WhileTheListsAreResetTheyStayEmpty)
{
    PutGroup(kFirstCaptured);
    // The flag is up during the reset and lowered right after it. The group's row is still
    // entered, but its thumbnails are not loaded, and lowering the flag does not load them later.
    app_->SetListResetting(true);
    app_->ResetImageBrowser(kCapturedGroups, true);
    app_->SetListResetting(false);
    EXPECT_EQ(Browser().InfoList()->topLevelItemCount(), 1);
    EXPECT_EQ(Browser().FileList(kCapturedGroups)->List()->count(), 0);
}

TEST_F(ImageBrowserTest, EnterAndEscapeDoNothing)
{
    PutGroup(kFirstCaptured);
    app_->ResetImageBrowser(kCapturedGroups, true);
    // isVisible needs the parents on the screen too, so without this the visibility checks below
    // would fail whatever the keys did.
    app_->MainFrame()->show();
    QListWidget* thumbnails = Browser().FileList(kCapturedGroups)->List();
    // With a current thumbnail, Enter has something it could open, so the empty window list at the
    // end means something.
    thumbnails->setCurrentRow(0);
    // The keys go to both dialogs and to the lists inside them, since a key can be handled by the
    // focused child or by the dialog around it.
    for (QWidget* target : std::vector<QWidget*>{&Browser(), Browser().InfoList(), thumbnails,
                                                 Browser().FileList(kCapturedGroups)}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(target, key);
    }
    EXPECT_FALSE(Browser().IsEnded());
    EXPECT_FALSE(Browser().FileList(kCapturedGroups)->IsEnded());
    EXPECT_TRUE(Browser().isVisible());
    EXPECT_TRUE(Browser().FileList(kCapturedGroups)->isVisible());
    // No image window was opened by a key.
    EXPECT_TRUE(app_->ImageWindows().empty());
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(ImageBrowserTest, ADoubleClickOpensTheImageWindowOfTheFile)
{
    PutGroup(kFirstCaptured);
    app_->ResetImageBrowser(kCapturedGroups, true);
    CDlgFileList* list = Browser().FileList(kCapturedGroups);
    list->List()->setCurrentRow(1); // 000001.bmp, after 000002.bmp
    // The handler works from the current row, so the row has to be set first.
    list->OnDblclkList();
    ASSERT_EQ(app_->ImageWindows().size(), 1u);
    EXPECT_EQ(app_->ImageWindows()[0].name, WorkArea() + "image/REC00000001/000001.bmp");
}

TEST_F(ImageBrowserTest, TheContextMenuOffersDeleteOnTheListAndCopyOnASelectedThumbnail)
{
    PutGroup(kFirstCaptured);
    app_->ResetImageBrowser(kCapturedGroups, true);
    // Takes the menu by reference to the pointer, so the test keeps ownership and can make the
    // next one.
    const auto texts = [](const std::unique_ptr<QMenu>& menu) {
        std::vector<std::string> items;
        for (const QAction* action : menu->actions())
            items.push_back(action->text().toStdString());
        return items;
    };
    // The reset left the first group selected, so the menu is offered without a click.
    std::unique_ptr<QMenu> menu = Browser().MakeContextMenu(Browser().InfoList());
    ASSERT_TRUE(menu);
    EXPECT_EQ(texts(menu), std::vector<std::string>{"Delete"});

    QListWidget* thumbnails = Browser().FileList(kCapturedGroups)->List();
    thumbnails->clearSelection();
    // Without a selected thumbnail no menu is made: the pointer comes back null, not as an empty
    // menu.
    EXPECT_FALSE(Browser().MakeContextMenu(thumbnails));
    thumbnails->setCurrentRow(0);
    menu = Browser().MakeContextMenu(thumbnails);
    ASSERT_TRUE(menu);
    EXPECT_EQ(texts(menu), std::vector<std::string>{"Copy"});

    Browser().InfoList()->clearSelection();
    EXPECT_FALSE(Browser().MakeContextMenu(Browser().InfoList()));
}

TEST_F(ImageBrowserTest, ADeleteRemovesTheSelectedGroupFolder)
{
    PutGroup(kFirstCaptured);
    PutGroup(kSavedNumbered);
    PutGroup(kSavedWithoutCapture);
    // A hidden file has to go as well, or the folder would not be empty and could not be removed.
    Put("image/REC00000005/.hidden", "x");
    app_->ResetImageBrowser(kCapturedGroups, true);
    ChooseList(1);
    QTreeWidget* info = Browser().InfoList();
    // Row 1 of the saved groups is REC00000005. It is made current and selected, as a user's click
    // would do.
    info->setCurrentItem(info->topLevelItem(1));
    info->topLevelItem(1)->setSelected(true);

    // Cancel leaves everything.
    host_.QueueMessageAnswer(IDCANCEL);
    app_->OnEditDelete();
    EXPECT_TRUE(FolderExists(WorkArea() + "image/REC00000005"));
    EXPECT_FALSE(app_->IsModified());

    host_.QueueMessageAnswer(IDOK);
    app_->OnEditDelete();
    // Two questions and nothing else: the cancelled try and the confirmed one, with no failure box
    // after the second.
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_DELETE_GROUP_QUESTION, IDS_DELETE_GROUP_QUESTION}));
    EXPECT_FALSE(FolderExists(WorkArea() + "image/REC00000005"));
    EXPECT_TRUE(FolderExists(WorkArea() + "image/REC00000002"));
    EXPECT_TRUE(FolderExists(WorkArea() + "image/REC00000001"));
    // The information list was refreshed by the delete itself; the test does not reset the browser
    // again.
    EXPECT_EQ(Column(info, 0), std::vector<std::string>{"7"});
    EXPECT_TRUE(app_->IsModified());
}

// A delete chosen from the information list's menu. What could not be deleted is told with
// the file and its cause and stays; the project counts as modified only when something went;
// the image windows of the files that went close, and no other.
TEST_F(ImageBrowserTest, ADeleteTellsWhatCouldNotBeDeletedAndClosesOnlyTheWindowsOfWhatWent)
{
    const std::string group = WorkArea() + "image/REC00000005/";
    const std::string picture = group + "000004.bmp";
    const std::string inSub = group + "sub/000006.bmp";
    const std::string other = WorkArea() + "image/REC00000002/000003.bmp";
    struct Case {
        const char* label;
        std::vector<std::string> readOnly; // folders of the group (relative) that refuse deletes
        std::string toldPrefix;  // how the box begins; empty: no box but the question
        bool modified;
        std::vector<std::string> windows; // the image windows left, in order
    };
    // In the second case 000004.bmp can go and its window closes, while sub/000006.bmp stays and
    // keeps its window, so the project is modified although the delete was incomplete. In the
    // third the group folder itself refuses as well, so all three windows stay and nothing is
    // modified.
    const Case cases[] = {
        {"nothing refused", {}, "", true, {other}},
        {"a read-only subfolder", {"sub"}, "cannot delete " + inSub + ": Permission denied\n", true, {other, inSub}},
        {"nothing deletable", {".", "sub"}, "cannot delete " + group, false, {other, picture, inSub}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh work area. This works because the case before gave the
        // folders their write rights back.
        std::filesystem::remove_all(WorkArea());
        PutGroup(kSavedNumbered);
        PutGroup(kSavedWithoutCapture);
        Put("image/REC00000005/sub/000006.bmp", GreyImage(30));
        // Windows, modified mark and messages would otherwise carry over and be counted in the
        // next case.
        app_->CloseImageWindows();
        app_->SetModified(false);
        host_.ClearMessages();
        app_->ResetImageBrowser(kCapturedGroups, true);
        ChooseList(1);
        // The opening order is the order in which the expected windows are listed: other, picture,
        // inSub.
        for (const std::string& path : {other, picture, inSub})
            ASSERT_TRUE(app_->OpenImageWindow(path)) << path;
        QTreeWidget* info = Browser().InfoList();
        ASSERT_EQ(Column(info, 0), (std::vector<std::string>{"7", ""})) << c.label;
        info->setCurrentItem(info->topLevelItem(1));
        info->topLevelItem(1)->setSelected(true);
        std::vector<std::unique_ptr<ReadOnlyFolder>> refusing;
        // "." names the group folder itself, since group ends with a slash.
        for (const std::string& folder : c.readOnly) {
            refusing.push_back(std::make_unique<ReadOnlyFolder>(group + folder));
            // Permission bits do not hold back a process with root rights. If the folder accepted
            // files, the case would prove nothing, so it stops here.
            ASSERT_TRUE(refusing.back()->RefusesNewFile()) << c.label;
        }
        host_.QueueMessageAnswer(IDOK);
        std::unique_ptr<QMenu> menu = Browser().MakeContextMenu(info);
        ASSERT_TRUE(menu && menu->actions().size() == 1) << c.label;
        menu->actions().front()->trigger();
        // Triggering the action may leave work to the event loop, so the test waits for the
        // question and then lets pending events run. The rights may be given back only after the
        // delete has tried, or the refused files could go after all.
        ASSERT_TRUE(QTest::qWaitFor([&] { return host_.MessageIds().size() >= 1; }, 5000)) << c.label;
        QTest::qWait(0);
        // Given back in the reverse order, each putting back the rights it found.
        while (!refusing.empty())
            refusing.pop_back();

        std::vector<uint32_t> told{IDS_DELETE_GROUP_QUESTION};
        if (!c.toldPrefix.empty())
            told.push_back(IDS_GROUP_DELETE_FAILED);
        // Asserted because the text of the last message is read next, and it has to be the failure
        // box.
        ASSERT_EQ(host_.MessageIds(), told) << c.label;
        if (!c.toldPrefix.empty()) {
            const std::string text = host_.Messages().back().text.toStdString();
            // Searching backwards from position 0 can match only at the start, so 0 means that the
            // text begins with the prefix.
            EXPECT_EQ(text.rfind(c.toldPrefix, 0), 0u) << c.label << ": " << text;
            EXPECT_NE(text.find("The picture group could not be deleted whole"), std::string::npos) << text;
        }
        EXPECT_EQ(app_->IsModified(), c.modified) << c.label;
        std::vector<std::string> windows;
        for (const ImageWindowEntry& entry : app_->ImageWindows())
            windows.push_back(entry.name);
        EXPECT_EQ(windows, c.windows) << c.label;
        // The list shows what is left: the group stays listed while its information file does.
        EXPECT_EQ(Column(info, 0).size(), FileExists(group + "image.inf") ? 2u : 1u) << c.label;
        // Both refusing cases lock "sub", so its file survives exactly when the case has a
        // read-only folder.
        EXPECT_EQ(FileExists(inSub), !c.readOnly.empty()) << c.label;
        EXPECT_TRUE(FileExists(other)) << c.label;
    }
}

TEST_F(ImageBrowserTest, ADeleteWithoutASelectedGroupOrOnSnapshotsDeletesNothing)
{
    PutGroup(kFirstCaptured);
    Put("image/snapshot/sn101530.bmp", GreyImage(3));
    app_->ResetImageBrowser(kCapturedGroups, true);
    // The reset selects the first group by itself, so the selection has to be taken away for this
    // case.
    Browser().InfoList()->clearSelection();
    app_->OnEditDelete();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NO_SELECTED_GROUP});
    EXPECT_FALSE(app_->IsModified());

    // The snapshot list has no rows, so nothing can be chosen there either.
    ChooseList(2);
    // Cleared so that the second check counts the snapshot list's notice alone.
    host_.ClearMessages();
    app_->OnEditDelete();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NO_SELECTED_GROUP});
    EXPECT_TRUE(FolderExists(WorkArea() + "image/REC00000001"));
    EXPECT_TRUE(FileExists(WorkArea() + "image/snapshot/sn101530.bmp"));
}

TEST_F(ImageBrowserTest, AFileThatDoesNotDecodeKeepsItsEntryAndCannotBeCopied)
{
    // The later time in the name sorts this file first, so it is row 0 below. The valid image
    // after it shows that one bad file does not end the listing.
    Put("image/snapshot/sn120000.bmp", "not a bitmap");
    Put("image/snapshot/sn110000.bmp", GreyImage(50));
    app_->ResetImageBrowser(kCapturedGroups, true);
    ChooseList(2);
    QListWidget* list = Browser().FileList(kSnapshots)->List();
    ASSERT_EQ(Labels(list), (std::vector<std::string>{"sn120000.bmp", "sn110000.bmp"}));
    list->setCurrentRow(0);
    Browser().CopySelectedImage();
    // The entry can be selected, but there is no picture to copy, so the user gets an error box.
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_CLIPBOARD_EMPTY_FAILED});
    EXPECT_EQ(host_.Messages()[0].caption.toStdString(), "error");
}

TEST_F(ImageBrowserTest, DeleteIsEnabledWhileTheListHasTheFocusAndASelectedGroup)
{
    PutGroup(kFirstCaptured);
    app_->ResetImageBrowser(kCapturedGroups, true);
    // A widget can take the keyboard focus only in a window that is shown.
    app_->MainFrame()->show();
    QTreeWidget* info = Browser().InfoList();
    info->setFocus();
    // The focus change may arrive through the event loop, so the state is waited for before the
    // command is asked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return info->hasFocus(); }, 5000));
    EXPECT_TRUE(app_->OnUpdateEditDelete());
    info->clearSelection();
    EXPECT_FALSE(app_->OnUpdateEditDelete());
    // Selected again before the focus moves, so that the missing focus alone explains the disabled
    // command below.
    info->topLevelItem(0)->setSelected(true);
    Browser().FileList(kCapturedGroups)->List()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !info->hasFocus(); }, 5000));
    EXPECT_FALSE(app_->OnUpdateEditDelete());
}

} // namespace
