// The document's output: the choices turned into the arguments of OutPutCSV (seen through a test
// edition that writes them into the document), and the real library end to end.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "dll/exports/exports.h"
#include "tests/scribent/scribent_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/loaded_library.h"
#include "tests/support/read_only_folder.h"

namespace {

class ScribentOutput : public ScribentTest {
protected:
    // Lets the choice set the controls, answers the save chooser (when the choice is to ask for a
    // file) with the path and runs the output command.
    void RunOutput(CScribentDlg& dialog, const std::function<void(CScribentDlg&)>& choose, const std::string& path,
                   bool asks = true)
    {
        dialog.SetAllChecks(false);
        dialog.SetDlgItemText(IDC_OBJECT_NUMBERS, QString());
        choose(dialog);
        if (asks)
            host_.QueueFile(path);
        dialog.OnCommand(ID_OUTPUT);
    }

    std::string Document(const std::string& path) const
    {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(path, text)) << path;
        return text;
    }

    // The messages shown, each as its string id and text.
    std::vector<std::pair<uint32_t, QString>> Shown() const
    {
        std::vector<std::pair<uint32_t, QString>> shown;
        for (const MessageBoxRequest& box : host_.Messages())
            shown.emplace_back(box.textId, box.text);
        return shown;
    }

    // Every refusal of the output, in the interface's language.
    static QString NotWrittenText(const std::string& path, const QString& cause, bool japanese = false)
    {
        return (japanese ? QStringLiteral("ドキュメント %1 は書き込まれませんでした: %2")
                         : QStringLiteral("The document %1 was not written: %2"))
            .arg(QString::fromStdString(path), cause);
    }

    static std::pair<uint32_t, QString> NotWritten(const std::string& path)
    {
        return {IDS_DOCUMENT_NOT_WRITTEN,
                QStringLiteral("The document %1 was not written.").arg(QString::fromStdString(path))};
    }
};

void Select(CScribentDlg& dialog, int radio)
{
    dialog.CheckRadioButton(IDC_RADIO_NO_OUTPUT, IDC_RADIO_SELECT, radio);
}

// "Select Object No" with the text typed and the modules' section.
std::function<void(CScribentDlg&)> SelectTyped(const char* numbers)
{
    return [numbers](CScribentDlg& d) {
        Select(d, IDC_RADIO_SELECT);
        d.SetDlgItemText(IDC_OBJECT_NUMBERS, QString::fromLatin1(numbers));
        d.CheckDlgButton(IDC_CHECK_MODULE, true);
    };
}

TEST_F(ScribentOutput, TheChoicesBecomeTheArgumentsOfTheLibrary)
{
    PlaceLibrary(RECORDING_EDITION_PATH, "rda410sp_002.so");
    const std::string project = MakeProject("table", {1, 2});
    const std::string copies =
        "typ=" + WorkFolder() + "0001.typ\ntyp=" + WorkFolder() + "0002.typ\nsys=" + WorkFolder() + "system.sys\n";
    const struct {
        const char* name;
        std::function<void(CScribentDlg&)> choose;
        uint32_t message; // the output's end when 2019
        const char* arguments;
    } cases[] = {
        {"the numbers typed pass unchanged",
         [](CScribentDlg& d) {
             Select(d, IDC_RADIO_SELECT);
             d.SetDlgItemText(IDC_OBJECT_NUMBERS, QStringLiteral("1,3,5-10"));
             d.CheckDlgButton(IDC_CHECK_MODULE, true);
         },
         IDS_OUTPUT_END, "sections=0x2\nobjects=1,3,5-10\n"},
        {"a character besides digits, comma and dash",
         [](CScribentDlg& d) {
             Select(d, IDC_RADIO_SELECT);
             d.SetDlgItemText(IDC_OBJECT_NUMBERS, QStringLiteral("1;3"));
             d.CheckDlgButton(IDC_CHECK_MODULE, true);
         },
         IDS_BAD_OBJECT_NO, nullptr},
        {"a full-width digit",
         [](CScribentDlg& d) {
             Select(d, IDC_RADIO_SELECT);
             d.SetDlgItemText(IDC_OBJECT_NUMBERS, QStringLiteral("１"));
             d.CheckDlgButton(IDC_CHECK_MODULE, true);
         },
         IDS_BAD_OBJECT_NO, nullptr},
        // The project has object types 1 and 2 alone: without the system, a selection that names
        // neither is refused, as it would document nothing; one that names one of them passes
        // unchanged, and with the system any selection does (the system is documented).
        {"an empty range", SelectTyped("3-1"), IDS_SELECTION_NAMES_NO_OBJECT, nullptr},
        {"a dash alone", SelectTyped("-"), IDS_SELECTION_NAMES_NO_OBJECT, nullptr},
        {"commas alone", SelectTyped(",,,"), IDS_SELECTION_NAMES_NO_OBJECT, nullptr},
        {"a number beyond the project", SelectTyped("99999999999999999999"), IDS_SELECTION_NAMES_NO_OBJECT, nullptr},
        {"numbers the project lacks", SelectTyped("3,7-9"), IDS_SELECTION_NAMES_NO_OBJECT, nullptr},
        {"a number behind an empty field", SelectTyped(",1"), IDS_SELECTION_NAMES_NO_OBJECT, nullptr},
        {"numbers the project lacks, with the system",
         [](CScribentDlg& d) {
             SelectTyped("9")(d);
             d.CheckDlgButton(IDC_CHECK_SYSTEM, true);
         },
         IDS_OUTPUT_END, "sections=0x202\nobjects=9\n"},
        {"a range past the last object", SelectTyped("2-99999999999999999999"), IDS_OUTPUT_END,
         "sections=0x2\nobjects=2-99999999999999999999\n"},
        {"one number the project has among others", SelectTyped("7,-,0002"), IDS_OUTPUT_END,
         "sections=0x2\nobjects=7,-,0002\n"},
        {"a range from nothing", SelectTyped("-1"), IDS_OUTPUT_END, "sections=0x2\nobjects=-1\n"},
        {"no numbers typed",
         [](CScribentDlg& d) {
             Select(d, IDC_RADIO_SELECT);
             d.CheckDlgButton(IDC_CHECK_MODULE, true);
         },
         IDS_NO_CHOICE, nullptr},
        {"no objects with the system whatever the sections say",
         [](CScribentDlg& d) {
             d.CheckDlgButton(IDC_CHECK_SYSTEM, true);
             d.CheckDlgButton(IDC_CHECK_MODULE, true);
             d.CheckDlgButton(IDC_CHECK_VARIABLE, true);
         },
         IDS_OUTPUT_END, "sections=0x200\nobjects=\n"},
        {"no objects and no system", [](CScribentDlg& d) { d.CheckDlgButton(IDC_CHECK_MODULE, true); }, IDS_NO_CHOICE,
         nullptr},
        {"all objects with the system alone",
         [](CScribentDlg& d) {
             Select(d, IDC_RADIO_ALL_OUTPUT);
             d.CheckDlgButton(IDC_CHECK_SYSTEM, true);
         },
         IDS_NO_SECTION, nullptr},
        {"all objects with the module variables alone",
         [](CScribentDlg& d) {
             Select(d, IDC_RADIO_ALL_OUTPUT);
             d.CheckDlgButton(IDC_CHECK_VARIABLE, true);
         },
         IDS_OUTPUT_END, "sections=0x400\nobjects=0-2048\n"},
        {"the default preset", [](CScribentDlg& d) { d.OnCommand(IDC_BUTTON_DEFAULT); }, IDS_OUTPUT_END,
         "sections=0x203\nobjects=0-2048\n"},
        {"the all preset", [](CScribentDlg& d) { d.OnCommand(IDC_BUTTON_ALL); }, IDS_OUTPUT_END,
         "sections=0x7ff\nobjects=0-2048\n"},
        {"the clear preset", [](CScribentDlg& d) { d.OnCommand(IDC_BUTTON_CLEAR); }, IDS_NO_CHOICE, nullptr},
    };
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, project);
        ASSERT_EQ(dialog.Binder().LibraryNumber(), 2u);
        int n = 0;
        for (const auto& c : cases) {
            host_.ClearMessages();
            const size_t choosers = host_.FileRequests().size();
            const std::string path = projects_.Path() + "doc" + std::to_string(n++) + ".csv";
            RunOutput(dialog, c.choose, path, c.arguments != nullptr);
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.message}) << c.name;
            if (c.arguments) {
                EXPECT_EQ(Document(path), std::string(c.arguments) + copies) << c.name;
                EXPECT_EQ(dialog.OutputPath(), path);
                ASSERT_EQ(host_.FileRequests().size(), choosers + 1);
            } else {
                EXPECT_FALSE(FileExists(path)) << c.name;
                // A refused choice asks for no file.
                EXPECT_EQ(host_.FileRequests().size(), choosers) << c.name;
            }
        }
    });
    const FileDialogRequest& request = host_.FileRequests().back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultExtension, QStringLiteral("csv"));
    EXPECT_EQ(request.defaultFileName, QStringLiteral("rda410doc.csv"));
    EXPECT_EQ(request.filter, QStringLiteral("Data Files (*.csv)|*.csv|All Files (*.*)|*.*||"));
    EXPECT_EQ(request.flags, unsigned{OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT});
}

TEST_F(ScribentOutput, TheDocumentIsWhatTheLibraryWritesForTheSameCopies)
{
    const std::string project = MakeProject("whole", {1, 2, 3});
    const std::string document = projects_.Path() + "document.csv";
    ASSERT_TRUE(WriteWholeFile(document, "an older document"));
    CStringList types, systems;
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, project);
        RunOutput(
            dialog, [](CScribentDlg& d) { d.OnCommand(IDC_BUTTON_ALL); }, document);
        types = dialog.TypeCopies();
        systems = dialog.SystemCopies();
    });
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OUTPUT_END});
    // The same call made directly, on the copies still in the work folder.
    LoadedLibrary library(program_.Path() + "rda410sp_001.so");
    const auto outPutCsv = library.Bind<decltype(&::OutPutCSV)>("OutPutCSV");
    ASSERT_NE(outPutCsv, nullptr);
    const std::string direct = projects_.Path() + "direct.csv";
    outPutCsv(direct, 0x7ff, "0-2048", &types, &systems);
    const std::string written = Document(document);
    EXPECT_EQ(written, Document(direct));
    EXPECT_NE(written.find("0003"), std::string::npos) << "every object type is documented";
}

// The user's road with the real library: "Select Object No" clicked, numbers typed, Output from
// the menu. A selection that names no object type of the project is refused before any file is
// asked for; one that names some of them documents those alone.
TEST_F(ScribentOutput, FromTheMenuASelectionOfNoObjectIsRefusedAndOneOfSomeDocumentsThose)
{
    const std::string project = MakeProject("select", {1, 2});
    const std::string document = projects_.Path() + "document.csv";
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, project);
        dialog.Item<QRadioButton>(IDC_RADIO_SELECT)->click();
        dialog.Item<QCheckBox>(IDC_CHECK_MODULE)->click();
        for (const char* typed : {"3-1", "-", ",,,", "99999999999999999999"}) {
            SCOPED_TRACE(typed);
            host_.ClearMessages();
            const size_t choosers = host_.FileRequests().size();
            dialog.Item<QLineEdit>(IDC_OBJECT_NUMBERS)->setText(QString::fromLatin1(typed));
            dialog.Menu()->Item(ID_OUTPUT)->trigger();
            ASSERT_EQ(host_.Messages().size(), 1u);
            EXPECT_EQ(host_.Messages()[0].textId, IDS_SELECTION_NAMES_NO_OBJECT);
            EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("The project holds none of the object types the "
                                                               "selection names: no object would be documented."));
            EXPECT_EQ(host_.FileRequests().size(), choosers);
        }
        host_.ClearMessages();
        dialog.Item<QLineEdit>(IDC_OBJECT_NUMBERS)->setText(QStringLiteral("2,9"));
        host_.QueueFile(document);
        dialog.Menu()->Item(ID_OUTPUT)->trigger();
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OUTPUT_END});
    });
    const std::string written = Document(document);
    EXPECT_NE(written.find("0002"), std::string::npos);
    EXPECT_EQ(written.find("0001"), std::string::npos);
}

TEST_F(ScribentOutput, AnEditionThatWritesNothingLeavesTheOldDocumentAndSaysSo)
{
    PlaceLibrary(SILENT_EDITION_PATH, "rda410sp_002.so");
    const std::string project = MakeProject("silent", {1});
    const std::string document = projects_.Path() + "document.csv";
    const std::string fresh = projects_.Path() + "fresh.csv";
    ASSERT_TRUE(WriteWholeFile(document, "an older document"));
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, project);
        ASSERT_TRUE(dialog.Binder().IsLoaded());
        RunOutput(
            dialog, [](CScribentDlg& d) { d.OnCommand(IDC_BUTTON_DEFAULT); }, document);
        RunOutput(
            dialog, [](CScribentDlg& d) { d.OnCommand(IDC_BUTTON_DEFAULT); }, fresh);
    });
    EXPECT_EQ(Document(document), "an older document");
    EXPECT_FALSE(FileExists(fresh));
    EXPECT_EQ(Shown(), (std::vector<std::pair<uint32_t, QString>>{NotWritten(document), NotWritten(fresh)}));
}

// Setting data the library cannot document (a first system file too short to hold its data
// version, or of a version whose library is not there) leave the old document, and the message
// says why, in the user's language.
TEST_F(ScribentOutput, DataOfAVersionWhoseLibraryIsMissingLeavesTheOldDocumentAndSaysWhy)
{
    const struct {
        const char* name;
        std::function<void(std::string&)> change; // of the system file's bytes
        uint32_t textId;
        const char* english;
        const char* japanese;
    } cases[] = {
        // The system file of another data version: the library hands the whole call to that
        // version's edition, which is not there.
        {"older", [](std::string& bytes) { bytes.replace(0, 8, std::string("5000600", 8)); },
         IDS_CAUSE_VERSION_LIBRARY_NOT_LOADABLE, "The library of the data's version is not installed or cannot be loaded",
         "データのバージョンのライブラリがインストールされていないか、読み込めません"},
        {"short", [](std::string& bytes) { bytes.resize(7); }, IDS_CAUSE_SYSTEM_FILE_TOO_SHORT,
         "The project's first system file is too short to hold its data version",
         "プロジェクトの最初のシステムファイルが短すぎて、データのバージョンを読み取れません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = MakeProject(c.name, {1});
        const std::string system = projects_.Path() + c.name + "/param/system.sys";
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(system, bytes));
        c.change(bytes);
        ASSERT_TRUE(WriteWholeFile(system, bytes));
        const std::string document = projects_.Path() + "document.csv";
        ASSERT_TRUE(WriteWholeFile(document, "an older document"));
        for (const LanguageId language : {LanguageId::English, LanguageId::Japanese}) {
            host_.ClearMessages();
            CScribentApp app(host_, language);
            RunProgram(app, [&](CScribentDlg& dialog) {
                Open(dialog, project);
                host_.ClearMessages();
                RunOutput(dialog, [](CScribentDlg& d) { d.OnCommand(IDC_BUTTON_DEFAULT); }, document);
            });
            EXPECT_EQ(Document(document), "an older document");
            const bool japanese = language == LanguageId::Japanese;
            const QString told =
                (japanese ? QStringLiteral("ドキュメント %1 は書き込まれませんでした: %2")
                          : QStringLiteral("The document %1 was not written: %2"))
                    .arg(QString::fromStdString(document), QString::fromUtf8(japanese ? c.japanese : c.english));
            ASSERT_EQ(host_.Messages().size(), 1u);
            EXPECT_EQ(host_.Messages()[0].textId, IDS_DOCUMENT_NOT_WRITTEN_CAUSE);
            EXPECT_EQ(host_.Messages()[0].text.toStdString(), told.toStdString());
        }
    }
}

// An existing document that can be written in a folder that cannot: the new document cannot be
// made beside it. The message names the document, the folder and the cause, and the old document
// stays. Through a link, the folder is the one of the file the link points to, whether that file
// stands there yet or not.
TEST_F(ScribentOutput, AFolderThatCannotBeWrittenIsNamedWithItsCauseAndTheOldDocumentStays)
{
    const std::string project = MakeProject("read-only", {1});
    const std::string folder = projects_.Path() + "documents/";
    const std::string links = projects_.Path() + "links/";
    const std::string document = folder + "document.csv";
    ASSERT_TRUE(CreateFolders(folder));
    ASSERT_TRUE(CreateFolders(links));
    ASSERT_TRUE(WriteWholeFile(document, "an older document"));
    ASSERT_EQ(::symlink(document.c_str(), (links + "doc.csv").c_str()), 0);
    ASSERT_EQ(::symlink("../documents/new.csv", (links + "new.csv").c_str()), 0);
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, project);
        ReadOnlyFolder readOnly(folder);
        ASSERT_TRUE(readOnly.RefusesNewFile());
        for (const std::string& chosen : {document, links + "doc.csv", links + "new.csv"})
            RunOutput(dialog, [](CScribentDlg& d) { d.OnCommand(IDC_BUTTON_DEFAULT); }, chosen);
    });
    EXPECT_EQ(Document(document), "an older document");
    EXPECT_EQ(ListTree(folder), "document.csv\n");
    const auto refused = [&](const std::string& chosen) {
        return std::pair<uint32_t, QString>{
            IDS_DOCUMENT_NOT_WRITTEN_CAUSE,
            NotWrittenText(chosen, QStringLiteral("its folder %1 does not take new files (Permission denied)")
                                       .arg(QString::fromStdString(folder)))};
    };
    EXPECT_EQ(Shown(), (std::vector<std::pair<uint32_t, QString>>{refused(document), refused(links + "doc.csv"),
                                                                   refused(links + "new.csv")}));
}

// A document chosen through a symbolic link replaces the file the link points to, in its own
// folder; the link stays a link.
TEST_F(ScribentOutput, ADocumentThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    const std::string project = MakeProject("linked", {1, 2});
    const std::string targets = projects_.Path() + "targets/";
    const std::string links = projects_.Path() + "links/";
    ASSERT_TRUE(CreateFolders(targets));
    ASSERT_TRUE(CreateFolders(links));
    ASSERT_TRUE(WriteWholeFile(targets + "real.csv", "an older document"));
    ASSERT_EQ(::symlink((targets + "real.csv").c_str(), (links + "doc.csv").c_str()), 0);
    ASSERT_EQ(::symlink("../targets/new.csv", (links + "new.csv").c_str()), 0);
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, project);
        RunOutput(dialog, [](CScribentDlg& d) { d.OnCommand(IDC_BUTTON_DEFAULT); }, links + "doc.csv");
        RunOutput(dialog, [](CScribentDlg& d) { d.OnCommand(IDC_BUTTON_DEFAULT); }, links + "new.csv");
    });
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_OUTPUT_END, IDS_OUTPUT_END}));
    for (const char* name : {"doc.csv", "new.csv"}) {
        struct stat st {};
        ASSERT_EQ(::lstat((links + name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
    }
    const std::string written = Document(targets + "real.csv");
    EXPECT_NE(written, "an older document");
    EXPECT_NE(written.find("0002"), std::string::npos);
    EXPECT_EQ(Document(targets + "new.csv"), written);
    EXPECT_EQ(ListTree(targets), "new.csv\nreal.csv\n");
}

// The path and the system's cause, in the interface's language.
TEST_F(ScribentOutput, APathThatCannotBeWrittenGivesItsCauseAndNoFile)
{
    const std::string project = MakeProject("paths", {1});
    ASSERT_TRUE(WriteWholeFile(projects_.Path() + "plain", "a file"));
    ASSERT_TRUE(CreateFolders(projects_.Path() + "taken.csv/"));
    struct Case {
        std::string path;
        const char* english;
        const char* japanese;
    };
    const std::vector<Case> cases = {
        {projects_.Path() + "missing/doc.csv", "No such file or directory", "ファイルまたはフォルダがありません"},
        {projects_.Path() + "plain/doc.csv", "Not a directory", "フォルダではありません"},
        {projects_.Path() + "taken.csv", "Is a directory", "フォルダです"},
        {projects_.Path() + "read-only/doc.csv", "Permission denied", "アクセスが拒否されました"},
        // A named pipe, and a link to one, are no files: told so, not by the error of an open
        // that found no reader.
        {projects_.Path() + "pipe.csv", "Not a regular file (a named pipe, a device or a socket)",
         "通常のファイルではありません(名前付きパイプ、デバイスまたはソケットです)"},
        {projects_.Path() + "link-to-pipe.csv", "Not a regular file (a named pipe, a device or a socket)",
         "通常のファイルではありません(名前付きパイプ、デバイスまたはソケットです)"},
    };
    ASSERT_TRUE(CreateFolders(projects_.Path() + "read-only/"));
    ASSERT_EQ(::mkfifo((projects_.Path() + "pipe.csv").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("pipe.csv", (projects_.Path() + "link-to-pipe.csv").c_str()), 0);
    for (const LanguageId language : {LanguageId::English, LanguageId::Japanese}) {
        CScribentApp app(host_, language);
        RunProgram(app, [&](CScribentDlg& dialog) {
            Open(dialog, project);
            ReadOnlyFolder readOnly(projects_.Path() + "read-only/");
            ASSERT_TRUE(readOnly.RefusesNewFile());
            for (const Case& c : cases) {
                host_.ClearMessages();
                RunOutput(
                    dialog, [](CScribentDlg& d) { d.OnCommand(IDC_BUTTON_DEFAULT); }, c.path);
                ASSERT_EQ(host_.Messages().size(), 1u) << c.path;
                const MessageBoxRequest& box = host_.Messages()[0];
                EXPECT_EQ(box.textId, IDS_DOCUMENT_NOT_WRITTEN_CAUSE);
                const bool japanese = language == LanguageId::Japanese;
                EXPECT_EQ(box.text.toStdString(),
                          NotWrittenText(c.path, QString::fromUtf8(japanese ? c.japanese : c.english), japanese)
                              .toStdString());
                EXPECT_FALSE(FileExists(c.path)) << c.path;
            }
        });
    }
    EXPECT_EQ(ListTree(projects_.Path() + "taken.csv"), "");
    struct stat st {};
    ASSERT_EQ(::lstat((projects_.Path() + "pipe.csv").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The library leaves the cause of a document it could not write where the program reads it:
// a disk that takes no more (a file size limit, which holds for root as a full disk does) and a
// link to a file in a folder that is not there are told with their cause, in the interface's
// language, from the menu as a user runs the output. The old document stays, no temporary stays.
TEST_F(ScribentOutput, ADocumentTheLibraryCannotWriteIsToldWithItsCause)
{
    const std::string project = MakeProject("causes", {1, 2});
    const std::string documents = projects_.Path() + "documents/";
    const std::string document = documents + "document.csv";
    const std::string link = documents + "link.csv";
    ASSERT_TRUE(CreateFolders(documents));
    ASSERT_TRUE(WriteWholeFile(document, "an older document"));
    ASSERT_EQ(::symlink("missing/real.csv", link.c_str()), 0);
    const struct {
        const char* name;
        std::string path;
        size_t sizeLimit; // 0: none
        const char* english;
        const char* japanese;
    } cases[] = {
        {"a full disk", document, 64, "File too large", "ファイルが大きすぎます"},
        {"a link into a missing folder", link, 0, "No such file or directory", "ファイルまたはフォルダがありません"},
    };
    for (const LanguageId language : {LanguageId::English, LanguageId::Japanese}) {
        CScribentApp app(host_, language);
        RunProgram(app, [&](CScribentDlg& dialog) {
            Open(dialog, project);
            dialog.Item<QPushButton>(IDC_BUTTON_DEFAULT)->click();
            for (const auto& c : cases) {
                SCOPED_TRACE(c.name);
                host_.ClearMessages();
                host_.QueueFile(c.path);
                {
                    std::optional<ScopedFileSizeLimit> full;
                    if (c.sizeLimit != 0)
                        full.emplace(c.sizeLimit);
                    dialog.Menu()->Item(ID_OUTPUT)->trigger();
                }
                ASSERT_EQ(host_.Messages().size(), 1u);
                const MessageBoxRequest& box = host_.Messages()[0];
                EXPECT_EQ(box.textId, IDS_DOCUMENT_NOT_WRITTEN_CAUSE);
                const bool japanese = language == LanguageId::Japanese;
                EXPECT_EQ(box.text, NotWrittenText(c.path, QString::fromUtf8(japanese ? c.japanese : c.english), japanese));
            }
        });
    }
    EXPECT_EQ(Document(document), "an older document");
    EXPECT_EQ(ListTree(documents), "document.csv\nlink.csv\n");
}

// A long path is told whole in the one form of a refused output, with its whole cause: a
// character of two code units in it stays whole.
TEST_F(ScribentOutput, ALongPathIsToldWholeWithItsCause)
{
    const std::string project = MakeProject("long", {1});
    for (const LanguageId language : {LanguageId::English, LanguageId::Japanese}) {
        const bool japanese = language == LanguageId::Japanese;
        const QString cause =
            QString::fromUtf8(japanese ? "ファイルまたはフォルダがありません" : "No such file or directory");
        // A missing folder whose name holds a character of two code units (U+2000B).
        const std::string path = projects_.Path() + std::string(120, 'a') + "/" + std::string(10, 'b') +
                                 "\xF0\xA0\x80\x8B" + std::string(200, 'c') + "/document.csv";
        CScribentApp app(host_, language);
        RunProgram(app, [&](CScribentDlg& dialog) {
            Open(dialog, project);
            host_.ClearMessages();
            dialog.Item<QPushButton>(IDC_BUTTON_DEFAULT)->click();
            host_.QueueFile(path);
            dialog.Menu()->Item(ID_OUTPUT)->trigger();
        });
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].textId, IDS_DOCUMENT_NOT_WRITTEN_CAUSE);
        EXPECT_EQ(host_.Messages()[0].text.toStdString(), NotWrittenText(path, cause, japanese).toStdString());
        EXPECT_FALSE(FileExists(path));
    }
}

// The user's road: Default, then Document > Output from the menu, with a named pipe and then a
// link to the old document chosen in the save chooser. The pipe is refused with its cause and
// stays a pipe; through the link the file it names gets the document and the link stays.
TEST_F(ScribentOutput, FromTheMenuAPipeIsRefusedAndALinkIsWrittenThrough)
{
    const std::string project = MakeProject("road", {1});
    const std::string pipe = projects_.Path() + "doc.csv";
    const std::string target = projects_.Path() + "kept/real.csv";
    const std::string link = projects_.Path() + "link.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(CreateFolders(projects_.Path() + "kept/"));
    ASSERT_TRUE(WriteWholeFile(target, "an older document"));
    ASSERT_EQ(::symlink("kept/real.csv", link.c_str()), 0);
    RunProgram([&](CScribentDlg& dialog) {
        Open(dialog, project);
        dialog.Item<QPushButton>(IDC_BUTTON_DEFAULT)->click();
        for (const std::string& chosen : {pipe, link}) {
            host_.QueueFile(chosen);
            dialog.Menu()->Item(ID_OUTPUT)->trigger();
        }
    });
    ASSERT_EQ(host_.Messages().size(), 2u);
    EXPECT_EQ(host_.Messages()[0].textId, IDS_DOCUMENT_NOT_WRITTEN_CAUSE);
    EXPECT_EQ(host_.Messages()[0].text,
              NotWrittenText(pipe, QStringLiteral("Not a regular file (a named pipe, a device or a socket)")));
    EXPECT_EQ(host_.Messages()[1].textId, IDS_OUTPUT_END);
    struct stat st {};
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    const std::string written = Document(target);
    EXPECT_NE(written, "an older document");
    EXPECT_NE(written.find("0001"), std::string::npos);
    EXPECT_EQ(ListTree(projects_.Path() + "kept/"), "real.csv\n");
}

} // namespace
