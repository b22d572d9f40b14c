// Image Save from the menu onto a path where a symbolic link or a named pipe stands: through
// the link the file it names gets the image and the link stays; a named pipe is refused as no
// file, named with that cause, and stays a pipe. A folder that takes no new file is named
// itself, not the file it holds, which could be written.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QtTest/QTest>

#include "loader/child_frame.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/main_frame.h"
#include "loader/main_view.h"
#include "platform/files.h"
#include "tests/common/bitmap_files.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/file_type.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/temp_folder.h"
#include "ui/screen_text.h"

namespace {

class ImageSaveTarget : public LoaderTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
        app_->SetWorkAreaLoaded(true);
        // A grey image with its trailer, open in a window that holds the focus.
        const std::vector<uint8_t> image = BitmapFile({8, 4}, std::vector<uint8_t>(32, 0x5A), "RDA410K GRAY    ");
        source_ = folder_.Path() + "grey.bmp";
        ASSERT_TRUE(WriteWholeFile(source_, std::string(reinterpret_cast<const char*>(image.data()), image.size())));
        ASSERT_TRUE(app_->OpenImageWindow(source_));
        CChildFrame* frame = nullptr;
        for (const ImageWindowEntry& entry : app_->ImageWindows())
            if (entry.name == source_)
                frame = entry.frame;
        ASSERT_NE(frame, nullptr);
        QApplication::setActiveWindow(app_->MainFrame());
        frame->View().setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->View().hasFocus(); }, 5000));
    }

    void SaveFromTheMenu(const std::string& destination)
    {
        host_.QueueFile(destination);
        TriggerMenuItem(ID_IMAGE_SAVE);
    }

    TempFolder folder_;
    std::string source_;
};

TEST_F(ImageSaveTarget, ALinkIsFollowedToItsFileAndStays)
{
    const std::string target = folder_.Path() + "kept/saved.bmp";
    const std::string link = folder_.Path() + "saved.bmp";
    ASSERT_TRUE(CreateFolders(folder_.Path() + "kept"));
    ASSERT_TRUE(WriteWholeFile(target, "an older image"));
    ASSERT_EQ(::symlink("kept/saved.bmp", link.c_str()), 0);
    SaveFromTheMenu(link);
    EXPECT_TRUE(host_.Messages().empty());
    EXPECT_TRUE(Is(link, S_IFLNK));
    std::string saved;
    ASSERT_TRUE(ReadWholeFile(target, saved));
    EXPECT_EQ(saved.rfind("BM", 0), 0u);
    EXPECT_EQ(ListTree(folder_.Path() + "kept"), "saved.bmp\n");
}

TEST_F(ImageSaveTarget, ANamedPipeIsRefusedAndStays)
{
    const std::string pipe = folder_.Path() + "saved.bmp";
    const std::string link = folder_.Path() + "link.bmp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("saved.bmp", link.c_str()), 0);
    SaveFromTheMenu(pipe);
    SaveFromTheMenu(link);
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_FILE_OPEN_FAILED, IDS_FILE_OPEN_FAILED}));
    // Each box names the path chosen and the cause in front of the text.
    const std::string chosen[] = {pipe, link};
    for (size_t i = 0; i < host_.Messages().size() && i < std::size(chosen); ++i)
        EXPECT_EQ(host_.Messages()[i].text,
                  QStringLiteral("cannot write ") + FileNameToScreen(chosen[i]) +
                      QStringLiteral(": Not a regular file (a named pipe, a device or a socket)\n"
                                     "File opening went wrong."));
    EXPECT_TRUE(Is(pipe, S_IFIFO));
    EXPECT_TRUE(Is(link, S_IFLNK));
}

TEST_F(ImageSaveTarget, AFolderThatTakesNoNewFileIsNamedAndTheOlderImageStays)
{
    const std::string folder = folder_.Path() + "shut";
    const std::string saved = folder + "/saved.bmp";
    ASSERT_TRUE(CreateFolders(folder));
    ASSERT_TRUE(WriteWholeFile(saved, "an older image"));
    {
        const ReadOnlyFolder shut(folder);
        ASSERT_TRUE(shut.RefusesNewFile());
        SaveFromTheMenu(saved);
    }
    ASSERT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_FILE_OPEN_FAILED}));
    EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("cannot create a file in the folder ") +
                                            FileNameToScreen(folder) +
                                            QStringLiteral(": Permission denied\nFile opening went wrong."));
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(saved, kept));
    EXPECT_EQ(kept, "an older image");
}

} // namespace
