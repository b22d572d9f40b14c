// The loader's readers of the sensor's system file (system.tmp, read back into the transfer
// folder) and of the project's system.sys, given a named pipe in the file's place: each
// returns at once.
#include <string>
#include <unistd.h>

#include "link/file_util.h"
#include "loader/dlg_paramup.h"
#include "loader/loader_app.h"
#include "platform/files.h"
#include "tests/loader/transfer_fixture.h"
#include "tests/support/named_pipe_read.h"

namespace {

class NamedPipeLoaderTest : public TransferTest {};

TEST_F(NamedPipeLoaderTest, TheSystemFileReadersReturnAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartWithoutThreads());
    std::string folder;
    ASSERT_TRUE(CFileUtil().GetWorkFolder(folder, WORK_FOLDER_PARAM));
    ASSERT_TRUE(CreateFolders(folder));

    // The model name of a file that cannot be read is the default one.
    const std::string fallback = CLoaderApp::ReadModelName(folder + "missing.sys");
    for (const char* name : {"system.sys", "system.tmp"}) {
        SCOPED_TRACE(name);
        std::string model;
        EXPECT_TRUE(ReturnsOnNamedPipe(folder + name, [&] { model = CLoaderApp::ReadModelName(folder + name); }))
            << "the model name's read waited on the pipe";
        EXPECT_EQ(model, fallback);
    }
    // The image information is widened only for a system.tmp of a newer version; with a pipe
    // in its place nothing is read and nothing is written.
    std::string image;
    ASSERT_TRUE(CFileUtil().GetWorkFolder(image, WORK_FOLDER_IMAGE));
    ASSERT_TRUE(CreateFolders(image + "REC00000"));
    ASSERT_TRUE(WriteWholeFile(image + "REC00000/image.inf", "objtype = 001\r\n"));
    ASSERT_EQ(::unlink((folder + "system.tmp").c_str()), 0);
    CDlgParamup& dialog = app_->TransferDialog();
    EXPECT_TRUE(ReturnsOnNamedPipe(folder + "system.tmp", [&] { dialog.PrepareImageInfo(); }))
        << "the image information's preparation waited on the pipe";
    std::string info;
    ASSERT_TRUE(ReadWholeFile(image + "REC00000/image.inf", info));
    EXPECT_EQ(info, "objtype = 001\r\n");
}

} // namespace
