// A picture dragged out of a picture pane whose file name (or folder) holds a byte that is
// not UTF-8: the drop's file addresses carry the names' very bytes, so the program it is
// dropped on opens those files.
#include <memory>
#include <string>
#include <vector>

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/view_picture.h"
#include "platform/files.h"
#include "tests/common/bitmap_files.h"
#include "tests/support/temp_folder.h"
#include "ui/scripted_dialog_host.h"
#include "ui/win_app.h"

namespace {

// The bytes of the path a file address names.
std::string PathBytes(const QUrl& url)
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

TEST(PictureDragNames, TheDroppedAddressesKeepNamesThatAreNotUtf8)
{
    TempFolder folder;
    const std::string sub = folder.Path() + "day\xfe/";
    ASSERT_TRUE(CreateFolder(sub));
    const std::vector<uint8_t> grey = BitmapFile({4, 4}, std::vector<uint8_t>(16, 7));
    const std::string bytes(grey.begin(), grey.end());
    const std::string dragged = sub + "20261212_000123_M001C1\xff.BMP";
    const std::string sibling = sub + "20261212_000123_M002C1.BMP";
    ASSERT_TRUE(WriteWholeFile(dragged, bytes));
    ASSERT_TRUE(WriteWholeFile(sibling, bytes));

    auto record = std::make_shared<KeptRecord>();
    record->images.push_back({ResultBytes(bytes.begin(), bytes.end()), dragged});
    PictureEntry entry;
    entry.image = &record->images.front();
    entry.record = record;

    CScriptedDialogHost host;
    CWinApp app{"gleanor", GleanorStrings(), host, LanguageId::English};
    CViewPicture pane(app);
    pane.SetPicture(entry);
    const std::unique_ptr<QMimeData> data = pane.BuildDragData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->urls().size(), 2);
    EXPECT_EQ(PathBytes(data->urls()[0]), dragged);
    EXPECT_EQ(PathBytes(data->urls()[1]), sibling);
    for (const QUrl& url : data->urls()) {
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_TRUE(FileExists(PathBytes(url))) << url.toEncoded().toStdString();
    }
    // The byte travels percent-encoded in the drop's list, as file managers read it.
    EXPECT_TRUE(data->data(QStringLiteral("text/uri-list")).contains("day%FE/20261212_000123_M001C1%FF.BMP"));
}

} // namespace
