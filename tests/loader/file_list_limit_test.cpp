// A folder of more entries than one listing examines (25,001): the loader shows what was
// listed and tells the user "The list buffer was lost." (caption "CFileList error"), in the
// image browser and when the work area is cleared.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QListWidget>

#include "common/file_list.h"
#include "loader/dlg_file_view.h"
#include "loader/loader_resources.h"
#include "loader/main_frame.h"
#include "platform/format.h"
#include "tests/loader/loader_fixture.h"

namespace {

class FileListLimitTest : public LoaderTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start(language_, NoThreads())); }

    std::string WorkArea() const { return program_.Path() + "project/"; }
    // Empty files in the work area's folder: `hidden` dot files, then `shown` plain ones
    // ("0000000.bmp" on). A dot file is examined by a listing and left out of it, so the limit
    // is reached without a thumbnail for each.
    void Fill(const std::string& relative, int hidden, int shown) const
    {
        const std::string folder = WorkArea() + relative;
        std::filesystem::create_directories(folder);
        const auto touch = [](const std::string& path) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0) << path;
            ::close(fd);
        };
        for (int i = 0; i < hidden; ++i)
            touch(folder + Format(".%07d.bmp", i));
        for (int i = 0; i < shown; ++i)
            touch(folder + Format("%07d.bmp", i));
    }
    static size_t CountFiles(const std::string& folder)
    {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }
    // The boxes shown: their text and caption.
    std::vector<std::pair<std::string, std::string>> Boxes() const
    {
        std::vector<std::pair<std::string, std::string>> boxes;
        for (const MessageBoxRequest& box : host_.Messages())
            boxes.emplace_back(box.text.toStdString(), box.caption.toStdString());
        return boxes;
    }

    LanguageId language_ = LanguageId::English;
};

// One entry more than a listing examines: the smallest folder that reaches the limit.
constexpr int kOverLimit = CFileList::kMaxExamined + 1;

TEST_F(FileListLimitTest, TheImageBrowserTellsThatSnapshotsWereLeftOut)
{
    // 25,000 dot files, then two snapshots: the first is the 25,001st entry, the second is
    // beyond the limit.
    Fill("image/snapshot/", kOverLimit - 2, 2);
    app_->ResetImageBrowser(kCapturedGroups, true);
    const QListWidget* snapshots = app_->MainFrame()->ImageBrowser()->FileList(kSnapshots)->List();
    ASSERT_EQ(snapshots->count(), 1);
    EXPECT_EQ(snapshots->item(0)->text().toStdString(), "0000000.bmp");
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{CFileList::kListBufferLostText});
    EXPECT_EQ(Boxes(), (std::vector<std::pair<std::string, std::string>>{
                           {"The list buffer was lost.", "CFileList error"}}));
}

TEST_F(FileListLimitTest, ClosingTheProjectTellsThatFilesOfTheWorkAreaWereLeft)
{
    Fill("param/", 0, kOverLimit);
    TriggerMenuItem(ID_PROJECT_CLOSE);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{CFileList::kListBufferLostText});
    // The files listed went; the one beyond the limit is what the message speaks of.
    EXPECT_EQ(CountFiles(WorkArea() + "param/"), 1u);
}

// The Japanese table holds the texts too.
class FileListLimitJapaneseTest : public FileListLimitTest {
protected:
    FileListLimitJapaneseTest() { language_ = LanguageId::Japanese; }
};

TEST_F(FileListLimitJapaneseTest, TheMessageIsInJapanese)
{
    Fill("param/", 0, kOverLimit);
    TriggerMenuItem(ID_PROJECT_CLOSE);
    EXPECT_EQ(Boxes(), (std::vector<std::pair<std::string, std::string>>{
                           {"リストバッファが失われました。", "CFileList エラー"}}));
}

} // namespace
