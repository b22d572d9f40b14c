// What the loader says when a file of the project cannot be handled, from a program folder with
// a Japanese name, in both languages: the staging for a write, a save and the store of a read
// each name the file or folder as it is on disk and give the cause in the interface's language.
#include <filesystem>

#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/project_files.h"
#include "tests/loader/transfer_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

// Far below the size of an object-type file, far above everything else the commands write.
constexpr size_t kRoomForSmallFiles = 100000;

struct Texts {
    LanguageId language;
    const char* createFolder; // "%1" the folder
    const char* write;        // "%1" the file
    const char* notADirectory;
    const char* tooLarge;
    const char* stagingFailed;
    const char* dataFileFailed;
    const char* saveFailed;
    const char* storeFailed;
    const char* openFailed;
};

const Texts kEnglish = {
    LanguageId::English,
    "cannot create the folder %1",
    "cannot write %1",
    "Not a directory",
    "File too large",
    "The project could not be copied to the temp folder for the write; nothing was written.",
    "A file of the project could not be saved; the project was not saved, and its files in the project folder are "
    "as they were.",
    "Overwrite preservation of a project goes wrong.",
    "The data read could not be stored in the project (the disk is full or the folder cannot be written); the read "
    "was not completed and the project's data are as they were.",
    "The project could not be copied into the program's work area; the project that was open is as it was.",
};

const Texts kJapanese = {
    LanguageId::Japanese,
    "フォルダ %1 を作成できません",
    "%1 に書き込めません",
    "フォルダではありません",
    "ファイルが大きすぎます",
    "書き込みのためにプロジェクトを一時フォルダへコピーできませんでした。何も書き込んでいません。",
    "プロジェクトのファイルを保存できませんでした。プロジェクトは保存されず、プロジェクトフォルダのファイルは変更されていま"
    "せん。",
    "プロジェクトの上書き保存に失敗しました。",
    "読み込んだデータをプロジェクトに格納できませんでした(ディスクの空きまたはフォルダの書き込み権限を確認してください)。"
    "読み込みは完了しておらず、プロジェクトのデータは変更されていません。",
    "プロジェクトをプログラムの作業フォルダへコピーできませんでした。開いていたプロジェクトは変更されていません。",
};

class FailureTextsTest : public TransferTest, public ::testing::WithParamInterface<Texts> {
protected:
    FailureTextsTest() : TransferTest("ローダー") {}

    void SetUp() override
    {
        ASSERT_NE(program_.Path().find("/ローダー/"), std::string::npos);
        PlaceLibrary("001.so");
        MakeApp(GetParam().language, NoThreads());
        ASSERT_TRUE(app_->InitInstance());
    }

    // "what: cause" as the message's first line, the path as the file system holds it.
    static QString Failure(const char* what, const std::string& path, const char* cause)
    {
        return QString::fromUtf8(what).arg(QString::fromUtf8(path.c_str())) + QStringLiteral(": ") +
               QString::fromUtf8(cause);
    }

    std::vector<QString> ShownTexts() const
    {
        std::vector<QString> texts;
        for (const MessageBoxRequest& box : host_.Messages())
            texts.push_back(box.text);
        return texts;
    }

    // A project with a Japanese name in a folder of that name, opened from the menu: setting
    // data whose object type is larger than the room a full disk leaves.
    void OpenProject()
    {
        Put(ProjectFolder(), "param/system.sys", SystemFile("5000717", "RDA410K ", 3));
        Put(ProjectFolder(), "param/0001.typ", Bytes(268288, 4));
        Put(ProjectFolder(), "検査プロジェクト.apx", "param\\system.sys\nparam\\0001.typ\n");
        host_.QueueFile(ProjectFolder() + "検査プロジェクト.apx");
        TriggerMenuItem(ID_PROJECT_OPEN);
        ASSERT_TRUE(app_->IsWorkAreaLoaded());
        ASSERT_EQ(Tree(WorkArea()), (std::vector<std::string>{"param/0001.typ", "param/system.sys"}));
        ASSERT_TRUE(host_.Messages().empty());
    }
    std::string ProjectFolder() const { return place_.Path() + "検査プロジェクト/"; }

    TempFolder place_;
};

// The write command stages the project in temp/: a file in temp/'s place is named as the folder
// that could not be made, a disk that takes no more names the file that did not fit.
TEST_P(FailureTextsTest, AStagingFailureNamesTheFolderOrTheFileAndTheCause)
{
    const Texts& t = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    SetWrite(WRITE_MULTISEND, 0);

    std::filesystem::remove_all(Temp());
    Put(program_.Path(), "temp", "a file in the temp folder's place");
    TriggerMenuItem(ID_TRANSFER_WRITE);
    std::filesystem::remove(program_.Path() + "temp");
    {
        const ScopedFileSizeLimit full(kRoomForSmallFiles);
        TriggerMenuItem(ID_TRANSFER_WRITE);
    }
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_WRITE_STAGING_FAILED, IDS_WRITE_STAGING_FAILED}));
    const QString stagingFailed = QString::fromUtf8(t.stagingFailed);
    EXPECT_EQ(ShownTexts(), (std::vector<QString>{
                           Failure(t.createFolder, program_.Path() + "temp", t.notADirectory) + "\n" + stagingFailed,
                           Failure(t.write, Temp() + "param/0001.typ", t.tooLarge) + "\n" + stagingFailed,
                       }));
    EXPECT_EQ(Tree(Temp()), std::vector<std::string>{});
}

// A save whose data file does not fit names that file where the project keeps it, in a project
// folder with a Japanese name, and leaves the project as it was; the command then says the save
// failed.
TEST_P(FailureTextsTest, ASaveFailureNamesTheDataFileAndTheCause)
{
    const Texts& t = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    const std::string folder = ProjectFolder();
    const std::string before = ListTree(folder);
    app_->SetModified(true);
    {
        const ScopedFileSizeLimit full(kRoomForSmallFiles);
        TriggerMenuItem(ID_PROJECT_SAVE);
    }
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_PROJECT_DATA_FILE_FAILED, IDS_PROJECT_SAVE_FAILED}));
    EXPECT_EQ(ShownTexts(), (std::vector<QString>{
                           Failure(t.write, folder + "param/0001.typ", t.tooLarge) + "\n" +
                               QString::fromUtf8(t.dataFileFailed),
                           QString::fromUtf8(t.saveFailed),
                       }));
    EXPECT_TRUE(app_->IsModified());
    EXPECT_EQ(ListTree(folder), before);
}

// A read whose setting data do not fit into the work area names the file there, not the
// scratch copy it was being written to.
TEST_P(FailureTextsTest, AReadStoreFailureNamesTheFileInTheWorkAreaAndTheCause)
{
    const Texts& t = GetParam();
    SetEther(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL);
    SetEther(ETHER_RD_IPADDRESS, PackIpAddress({127, 0, 0, 1}));
    SetCommon(COMMON_TERM, kStation);
    SetRead(READ_PARAMETER, 1);
    SetRead(READ_NEWPICTURE, 0);
    SetRead(READ_ALLPICTURE, 0);
    SetRead(READ_COPY, 0);
    CMsgQueue& queue = app_->Link().queue;
    host_.QueueModal([&](CDialog& dialog) {
        auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
        ClickButton(transfer, IDOK);
        // The files as the worker leaves them in temp/, then its notices.
        Put(Temp(), "param/system.sys", SystemFile("5000717", "RDA410K ", 7));
        Put(Temp(), "param/0001.typ", Bytes(268288, 8));
        queue.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_READ_DONE, 0, "P00");
        queue.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_IMAGE_DONE, 0, "P10");
        EXPECT_TRUE(QTest::qWaitFor([&] { return queue.CountMessages(QUEUE_GUI) == 0; }, kWait));
        const ScopedFileSizeLimit full(kRoomForSmallFiles);
        queue.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_IMAGE_DONE, 0, "P20");
        EXPECT_TRUE(QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait));
    });
    TriggerMenuItem(ID_TRANSFER_READ);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_READ_STORE_FAILED});
    EXPECT_EQ(ShownTexts(), std::vector<QString>{Failure(t.write, WorkArea() + "param/0001.typ", t.tooLarge) + "\n" +
                                            QString::fromUtf8(t.storeFailed)});
    EXPECT_EQ(Tree(WorkArea()), std::vector<std::string>{});
}

// The work area cannot take a project opened from the menu (the disk takes no more): the
// message names the file where the work area would keep it and the cause, not a damaged
// project file, and the project that was open stays, its name and its work area.
TEST_P(FailureTextsTest, AnOpenIntoAFullWorkAreaNamesTheFileAndTheCause)
{
    const Texts& t = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    Put(WorkArea(), "param/0001.typ", "changed since");
    const std::vector<std::string> work = Tree(WorkArea());
    {
        const ScopedFileSizeLimit full(kRoomForSmallFiles);
        host_.QueueFile(ProjectFolder() + "検査プロジェクト.apx");
        TriggerMenuItem(ID_PROJECT_OPEN);
    }
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_PROJECT_OPEN_FAILED});
    EXPECT_EQ(ShownTexts(), std::vector<QString>{Failure(t.write, WorkArea() + "param/0001.typ", t.tooLarge) + "\n" +
                                            QString::fromUtf8(t.openFailed)});
    EXPECT_EQ(app_->ProjectName(), "検査プロジェクト");
    EXPECT_EQ(Tree(WorkArea()), work);
    EXPECT_EQ(FileBytes(WorkArea() + "param/0001.typ"), "changed since");
}

INSTANTIATE_TEST_SUITE_P(Languages, FailureTextsTest, ::testing::Values(kEnglish, kJapanese),
                         [](const ::testing::TestParamInfo<Texts>& info) {
                             return info.param.language == LanguageId::Japanese ? std::string("Japanese")
                                                                                : std::string("English");
                         });

} // namespace
