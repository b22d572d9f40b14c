// Image windows opened from the image browser as the user opens them (a double click on a
// thumbnail): each new window inside the main window's client area, a file whose name is
// not UTF-8 shown and opened under its own bytes, and the copy key doing nothing while the
// copy item is greyed.
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QtTest/QTest>

#include "loader/child_frame.h"
#include "loader/dlg_file_view.h"
#include "loader/loader_resources.h"
#include "loader/main_doc.h"
#include "loader/main_frame.h"
#include "loader/main_view.h"
#include "platform/files.h"
#include "tests/common/bitmap_files.h"
#include "tests/loader/loader_fixture.h"
#include "ui/menu.h"
#include "ui/screen_text.h"

namespace {

constexpr int kWait = 5000;

std::string GreyImage(int width, int height, uint8_t level)
{
    const std::vector<uint8_t> file = BitmapFile(
        {width, height}, std::vector<uint8_t>(static_cast<size_t>((width + 3) / 4 * 4) * height, level), "RDA410K NORMAL  ");
    return {file.begin(), file.end()};
}

class ImageWindowPlaces : public LoaderTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
        app_->SetWorkAreaLoaded(true);
        app_->MainFrame()->resize(1000, 760);
        app_->MainFrame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app_->MainFrame()));
    }

    std::string GroupFolder() const { return program_.Path() + "project/image/REC00000001/"; }
    // A captured group holding the named images, listed by the browser as at start-up.
    void PlaceGroup(const std::vector<std::string>& names, int width, int height) const
    {
        std::filesystem::create_directories(GroupFolder());
        ASSERT_TRUE(WriteWholeFile(GroupFolder() + "image.inf", "capture = 1\r\nobjtype = 0001\r\njudgement = OK\r\n"
                                                                "day = 2026/12/01\r\ntime = 10:00:00\r\n"));
        ASSERT_TRUE(WriteWholeFile(GroupFolder() + "newdata.flg", ""));
        for (size_t i = 0; i < names.size(); ++i)
            ASSERT_TRUE(WriteWholeFile(GroupFolder() + names[i], GreyImage(width, height, static_cast<uint8_t>(i * 20))));
        app_->ResetImageBrowser(kCapturedGroups, true);
    }
    QListWidget* Thumbnails() const { return app_->MainFrame()->ImageBrowser()->FileList(kCapturedGroups)->List(); }
    QListWidgetItem* Thumbnail(const QString& label) const
    {
        const QList<QListWidgetItem*> found = Thumbnails()->findItems(label, Qt::MatchExactly);
        return found.size() == 1 ? found.front() : nullptr;
    }
    // The double click on the thumbnail; the window it opened.
    CChildFrame* DoubleClick(QListWidgetItem* item) const
    {
        QListWidget* list = Thumbnails();
        list->scrollToItem(item);
        // The first press selects the thumbnail, the second comes as the double click.
        const QPoint centre = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        QApplication::processEvents();
        return app_->ImageWindows().empty() ? nullptr : app_->ImageWindows().back().frame.data();
    }
};

// Each new window lies whole inside the client area, its caption buttons within reach.
TEST_F(ImageWindowPlaces, EveryNewWindowOpensInsideTheClientArea)
{
    std::vector<std::string> names;
    for (int i = 1; i <= 8; ++i)
        names.push_back("00000" + std::to_string(i) + ".bmp");
    PlaceGroup(names, 460, 360);
    ASSERT_EQ(Thumbnails()->count(), 8);
    const QRect client = app_->MainFrame()->MdiArea()->viewport()->rect();
    std::vector<CChildFrame*> opened;
    for (const std::string& name : names) {
        CChildFrame* frame = DoubleClick(Thumbnail(QString::fromStdString(name)));
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(app_->ImageWindows().back().name, GroupFolder() + name);
        EXPECT_TRUE(frame->isVisible()) << name;
        opened.push_back(frame);
    }
    ASSERT_EQ(app_->ImageWindows().size(), names.size());
    for (size_t i = 0; i < opened.size(); ++i) {
        EXPECT_TRUE(client.contains(opened[i]->geometry()))
            << i << ": " << opened[i]->geometry().x() << ',' << opened[i]->geometry().y() << ' '
            << opened[i]->width() << 'x' << opened[i]->height() << " in " << client.width() << 'x' << client.height();
        if (i > 0) {
            EXPECT_NE(opened[i]->pos(), opened[i - 1]->pos()) << i << ": no window hides the one before";
        }
    }

    // A window opened again keeps its place.
    const QPoint first = opened[0]->pos();
    DoubleClick(Thumbnail(QString::fromStdString(names[0])));
    EXPECT_EQ(opened[0]->pos(), first);
}

// A name with a byte that is no UTF-8 is listed with that byte shown as a mark, and the
// window it opens reads the file under its very bytes.
TEST_F(ImageWindowPlaces, AFileNameThatIsNotUtf8IsShownAndOpenedAsItIs)
{
    const std::string name = std::string("shot\xff") + "_1.bmp";
    PlaceGroup({name, "plain.bmp"}, 64, 48);
    const QString label = FileNameToScreen(name);
    EXPECT_TRUE(label.contains(QChar(0xDCFF)));
    EXPECT_TRUE(label.startsWith(QStringLiteral("shot")));
    EXPECT_TRUE(label.endsWith(QStringLiteral("_1.bmp")));
    QListWidgetItem* item = Thumbnail(label);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), label);

    CChildFrame* frame = DoubleClick(item);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(app_->ImageWindows().back().name, GroupFolder() + name);
    EXPECT_TRUE(frame->Document().HasImage());
    EXPECT_EQ(frame->Document().Picture().size(), QSize(64, 48));
    EXPECT_EQ(frame->windowTitle(), FileNameToScreen(GroupFolder() + name));
}

// Ctrl+C copies the image while the copy item is enabled; with the item greyed (the focus
// in the browser's combo box, not in the image window) the key does nothing either.
TEST_F(ImageWindowPlaces, TheCopyKeyDoesNothingWhileItsItemIsGreyed)
{
    PlaceGroup({"000001.bmp"}, 40, 30);
    CChildFrame* frame = DoubleClick(Thumbnail(QStringLiteral("000001.bmp")));
    ASSERT_NE(frame, nullptr);
    QAction* copy = app_->MainFrame()->Menu()->Item(ID_EDIT_COPY);
    ASSERT_NE(copy, nullptr);

    QComboBox* combo = app_->MainFrame()->ImageBrowser()->Combo();
    combo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->hasFocus(); }, kWait));
    EXPECT_FALSE(copy->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(combo, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(combo, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());

    frame->View().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->View().hasFocus(); }, kWait));
    EXPECT_TRUE(copy->isEnabled());
    QTest::keyClick(&frame->View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(40, 30));
}

} // namespace
