// The setting document through OutPutCSV: golden documents from folders built byte by byte,
// the section mask and the object-number list, the context the system files give, the
// write through a temporary that leaves an old document alone on any failure, and the
// hand-over to the library of another data version.
#include <dlfcn.h>
#include <cerrno>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dll/document/doc_label_format.h"
#include "dll/document/doc_writer_tables.h"
#include "dll/document/object_inf_doc_writer.h"
#include "dll/document/set_module_doc_writer.h"
#include "dll/document/setting_document.h"
#include "dll/exports/exports.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/unique_fd.h"
#include "tests/dll/document_test_support.h"
#include "tests/support/awkward_names.h"
#include "tests/support/loaded_library.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/file_size_limit.h"

namespace {

using namespace document_test;

constexpr DWORD kTableMasks = DOC_MODULE | DOC_CALIBRATION | DOC_VARIABLE | DOC_OUTPUT | DOC_MICROPLC | DOC_RUNSCREEN |
                              DOC_CUSTOMSCREEN | DOC_STATISTIC | DOC_CUSTOMMENU;
const std::string kObjtypeNumber = "\x95\x69\x8e\xed\x94\xd4\x8d\x86"; // 品種番号 in code page 932

std::string Dash(int label)
{
    return "---" + std::string(GetLabelText(label)) + "---";
}

// An object type with two modules, scale on for camera 1, statistics of module 5.
std::vector<uint8_t> TypImage(bool sensor, const std::string& firstName = "CAP1")
{
    std::vector<uint8_t> typ(kTypBytes, 0);
    PutModule(typ, 0, firstName, 1, sensor);
    PutModule(typ, 5, "A,B", 5, sensor);
    for (int c = 0; c < 4; ++c) {
        PutI32(typ, kInvertAt + 4 * c, c == 0 ? 1 : 0, sensor);
        PutI32(typ, kCoefficientXAt + 4 * c, 5 + c, sensor);
        PutI32(typ, kCoefficientYAt + 4 * c, 6 + c, sensor);
    }
    PutI32(typ, kStatisticExecuteAt, 1, sensor);
    PutI32(typ, kStatisticSelectAt, 1 << 5, sensor);
    return typ;
}

// A folder of setting data with its file lists.
class DocumentFolder {
public:
    std::string Put(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = folder_.Path() + name;
        EXPECT_TRUE(WriteWholeFile(path, AsString(bytes)));
        return path;
    }
    void AddSystem(const std::vector<uint8_t>& image, const std::string& name = "system.sys")
    {
        sys.push_back(Put(name, image));
    }
    void AddType(int number, const std::vector<uint8_t>& typ, const std::vector<uint8_t>& inf)
    {
        char title[8];
        std::snprintf(title, sizeof title, "%04d", number);
        typ_.push_back(Put(std::string(title) + ".typ", typ));
        Put(std::string(title) + ".inf", inf);
    }
    void AddTypePath(const std::string& path) { typ_.push_back(path); }
    const std::string& Path() const { return folder_.Path(); }

    // The document's bytes; "<none>" when it was not written.
    std::string Document(DWORD mask, const std::string& numbers, decltype(&OutPutCSV) export_ = &OutPutCSV)
    {
        const std::string csv = out_.Path() + "doc.csv";
        RemoveFile(csv);
        export_(csv, mask, numbers, &typ_, &sys);
        std::string text;
        if (!ReadWholeFile(csv, text))
            return "<none>";
        std::vector<FolderEntry> entries;
        ListFolder(out_.Path(), entries);
        EXPECT_EQ(entries.size(), 1u) << "a temporary was left behind";
        return text;
    }
    std::vector<Cells> Rows(DWORD mask, const std::string& numbers) { return ReadCsv(Document(mask, numbers)); }

    CStringList sys;

private:
    TempFolder folder_;
    TempFolder out_;
    CStringList typ_;
};

std::string Direct(CDocWriter& writer, const std::vector<uint8_t>& image, uint8_t swap, int level)
{
    return WriterText(writer, image, swap, level);
}

std::string Header(const std::string& title)
{
    return "<<" + kObjtypeNumber + " " + title + ">>\r\n";
}

// ---- Golden documents ---------------------------------------------------------------------

TEST(OutPutCsv, GoldenDocumentAlikeFromBothByteOrders)
{
    std::string previous;
    for (const bool sensor : {false, true}) {
        DocumentFolder folder;
        folder.AddSystem(SystemImage(sensor));
        folder.AddType(1, TypImage(sensor), InfImage("Type \"1\""));
        folder.AddType(2, TypImage(sensor, "OTHER"), InfImage("Two"));
        const std::string document =
            folder.Document(DOC_TITLE | DOC_MODULE | DOC_CALIBRATION | DOC_STATISTIC, "1");
        ASSERT_TRUE(document.starts_with("<<" + kObjtypeNumber + " 0001>>\r\n")) << document.substr(0, 40);
        // Each module's zero block follows its lines as its type's writer prints it.
        const std::vector<uint8_t> zeros(kModuleBlockBytes, 0);
        std::vector<Cells> expected = CellsOf({
            {0, {"<<" + kObjtypeNumber + " 0001>>"}},
            {1, {292, "Type \"1\""}},
            {0, {}},
            {1, {Dash(66)}},
            {1, {"\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b M000(CAP1)"}}, // モジュール
            {2, {173, 409}},
        });
        const auto append = [&](const std::vector<Cells>& rows) {
            expected.insert(expected.end(), rows.begin(), rows.end());
        };
        append(ReadCsv(Direct(*ModuleDocWriterTable[1], zeros, 0, 2)));
        append(CellsOf({{1, {FormatDocLabel(kLabelInsertModule, {5, "A,B"})}}, {2, {173, 406}}}));
        append(ReadCsv(Direct(*ModuleDocWriterTable[5], zeros, 0, 2)));
        append(CellsOf({
                       {0, {}},
                       {1, {"---\x83\x58\x83\x50\x81\x5b\x83\x8b\x90\xdd\x92\xe8---"}}, // スケール設定
                       {2, {"[" + FormatDocLabel(kLabelCameraFormat, {1}) + "]"}},
                       {3, {943, 2}},
                       {3, {937, "5"}},
                       {3, {938, "6"}},
                       {2, {"[" + FormatDocLabel(kLabelCameraFormat, {2}) + "]"}},
                       {3, {943, 1}},
                       {1, {Dash(171)}},
                       {2, {1206, 1208}},
                       {2, {Dash(173)}},
                       {3, {"M005 A,B (" + std::string(GetLabelText(406)) + ")", 2}},
                       {0, {}},
                   }));
        EXPECT_EQ(ReadCsv(document), expected);
        if (!previous.empty()) {
            EXPECT_EQ(document, previous);
        }
        previous = document;
    }
}

// Each table bit switches exactly its section; together they come in the table's order,
// whatever else the mask holds above its low 16 bits.
TEST(OutPutCsv, EachMaskBitSwitchesExactlyItsSection)
{
    DocumentFolder folder;
    folder.AddSystem(SystemImage(true));
    const std::vector<uint8_t> typ = TypImage(true);
    const std::vector<uint8_t> inf = InfImage("T");
    folder.AddType(1, typ, inf);
    std::string all = Header("0001") + Direct(gObjectInfDocWriter, inf, 1, 1);
    for (const ObjtypeDocSection* s = ObjtypeDocSectionTable; s->writer; ++s) {
        const std::string document = folder.Document(s->mask, "1");
        const std::string section = Direct(*s->writer, typ, 1, 1);
        EXPECT_EQ(document, Header("0001") + section) << std::hex << s->mask;
        all += section;
    }
    EXPECT_EQ(folder.Document(DOC_TITLE | kTableMasks, "1"), all);
    EXPECT_EQ(folder.Document(0xFFFFFFFFu & ~DOC_SYSTEM, "1"), all);
    EXPECT_EQ(folder.Document(DOC_MODULE | 0x10000u | 0x8000000u, "1"), folder.Document(DOC_MODULE, "1"));
    EXPECT_EQ(folder.Document(0, "1"), Header("0001"));
    EXPECT_EQ(folder.Document(DOC_TITLE, "1"), Header("0001") + Direct(gObjectInfDocWriter, inf, 1, 1));
}

TEST(OutPutCsv, SystemSectionsOfEverySystemFileInListOrder)
{
    DocumentFolder folder;
    const std::vector<uint8_t> first = SystemImage(true, 1, 1);
    const std::vector<uint8_t> second = SystemImage(false, 0, 0);
    folder.AddSystem(first);
    folder.AddSystem(second, "other.sys");
    folder.AddType(1, TypImage(false), InfImage("T")); // the last system file read is in PC order
    std::string expected;
    for (const auto& [image, swap] : {std::pair{first, uint8_t{1}}, {second, uint8_t{0}}})
        for (CDocWriter* const* w = SystemDocWriterList; *w; ++w)
            expected += Direct(**w, image, swap, 0);
    EXPECT_EQ(folder.Document(DOC_SYSTEM, ""), expected); // an empty list chooses no object type
    EXPECT_TRUE(expected.starts_with("<<\x83\x56\x83\x58\x83\x65\x83\x80\x90\xdd\x92\xe8>>\r\n")) // <<システム設定>>
        << expected.substr(0, 40);
    EXPECT_EQ(folder.Document(DOC_SYSTEM, "2"), expected);
    EXPECT_EQ(folder.Document(DOC_SYSTEM | DOC_MODULE, "1"),
              expected + Header("0001") + Direct(gSetModuleDocWriter, TypImage(false), 0, 1));
}

// ---- What the system files tell the object-type sections --------------------------------

TEST(OutPutCsv, TheLastSystemFileReadDecidesTheContextWithOrWithoutSystemSections)
{
    const struct {
        const char* name;
        std::vector<std::vector<uint8_t>> systems;
        size_t cameras;
        int32_t customDisplay;
    } cases[] = {
        {"four cameras", {SystemImage(true, 1, 1)}, 4, 1},
        {"two cameras", {SystemImage(false, 0, 0)}, 2, 0},
        {"the last one decides", {SystemImage(true, 1, 1), SystemImage(true, 0, 0)}, 2, 0},
        {"the last one decides again", {SystemImage(false, 0, 0), SystemImage(false, 1, 1)}, 4, 1},
        {"another camera number keeps the count", {SystemImage(true, 1, 0), SystemImage(true, 7, 0)}, 4, 0},
        {"no system file", {}, 2, 0},
    };
    for (const auto& c : cases) {
        for (const DWORD system : {DWORD{0}, DWORD{DOC_SYSTEM}}) {
            SCOPED_TRACE(std::string(c.name) + (system ? " with" : " without") + " system sections");
            DocumentFolder folder;
            int n = 0;
            for (const std::vector<uint8_t>& image : c.systems)
                folder.AddSystem(image, "s" + std::to_string(n++) + ".sys");
            const bool sensor = !c.systems.empty() && c.systems.front()[17] == 1;
            folder.AddType(1, TypImage(sensor), InfImage("T"));
            const std::vector<Cells> rows = folder.Rows(system | DOC_CALIBRATION | DOC_MODULE, "1");
            // The scale section's camera headings, behind the object type's header.
            const auto header = std::find(rows.begin(), rows.end(), Cells{"<<" + kObjtypeNumber + " 0001>>"});
            ASSERT_NE(header, rows.end());
            // The module section ends with the first empty line behind the header.
            const auto scale = std::find(header, rows.end(), Cells{""});
            size_t cameras = 0;
            for (auto r = scale; r != rows.end(); ++r)
                cameras += r->size() == 3 && (*r)[2].starts_with("[") ? 1 : 0;
            EXPECT_EQ(cameras, c.cameras);
            // The word in PC order, as the custom screen compares it with 0 and 1.
            EXPECT_EQ(gSetModuleDocWriter.m_nCustomDisplay, c.customDisplay);
            EXPECT_EQ(gSetModuleDocWriter.m_nCameraCount, static_cast<int32_t>(c.cameras));
        }
    }
}

// ---- Choosing and reading the files -----------------------------------------------------

TEST(OutPutCsv, ObjectFilesFoundByTheirExtensionWithoutRegardToCase)
{
    DocumentFolder folder;
    folder.AddSystem(SystemImage(false));
    const std::vector<uint8_t> typ = TypImage(false);
    const std::string module = Direct(gSetModuleDocWriter, typ, 0, 1);
    folder.AddTypePath(folder.Put("0002.TYP", typ));
    folder.Put("0002.INF", InfImage("upper"));
    folder.AddTypePath(folder.Put("0003.Typ", typ));
    folder.Put("0003.inf", InfImage("mixed"));
    ASSERT_TRUE(CreateFolder(folder.Path() + "x.typ"));
    folder.AddTypePath(folder.Put("x.typ/0004.typ", typ));
    folder.Put("x.typ/0004.inf", InfImage("in a folder named .typ"));
    folder.AddTypePath(folder.Put("0005.typ", typ)); // no .inf beside it
    folder.AddTypePath(folder.Put("0006.dat", typ)); // no .typ: no .inf to take
    folder.Put("0006.inf", InfImage("six"));
    folder.AddTypePath(folder.Put("0007.typ", {})); // empty
    folder.Put("0007.inf", InfImage("seven"));
    folder.AddTypePath(folder.Path() + "0008.typ"); // missing
    folder.Put("0008.inf", InfImage("eight"));
    EXPECT_EQ(folder.Document(DOC_MODULE, "2-8"), Header("0002") + module + Header("0003") + module + Header("0004") +
                                                      module);
}

// A file title that holds a comma or a quote stays one cell of the header line.
TEST(OutPutCsv, FileTitlesWithSeparatorsStayOneCell)
{
    DocumentFolder folder;
    folder.AddSystem(SystemImage(false));
    for (const char* title : {"1,2", "1\"q\""}) {
        folder.AddTypePath(folder.Put(std::string(title) + ".typ", TypImage(false)));
        folder.Put(std::string(title) + ".inf", InfImage("T"));
    }
    const std::string document = folder.Document(0, "1");
    EXPECT_EQ(document, "\"<<" + kObjtypeNumber + " 1,2>>\"\r\n\"<<" + kObjtypeNumber + " 1\"\"q\"\">>\"\r\n");
    ExpectRows(ReadCsv(document), {{0, {"<<" + kObjtypeNumber + " 1,2>>"}}, {0, {"<<" + kObjtypeNumber + " 1\"q\">>"}}});
}

// The header line is code page 932 as the whole document is: a title in UTF-8 (as this file
// system names files) is converted, a character that code page 932 lacks keeps its bytes, and a
// title that is no UTF-8 (already code page 932 bytes) stays as it is.
TEST(OutPutCsv, FileTitleInTheHeaderLineIsCodePage932)
{
    const struct {
        const char* title;
        std::string header;
    } cases[] = {
        {"1画像", "1\x89\xe6\x91\x9c"},
        {"1\x83\x5f", "1\x83\x5f"},                                        // ダ in code page 932
        {"1\xf0\x9f\x98\x80画像", "1\xf0\x9f\x98\x80\x89\xe6\x91\x9c"}, // an emoji: no code page 932 character
        {"1\xe3\x83", "1\xe3\x83"},                                        // UTF-8 cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        DocumentFolder folder;
        folder.AddSystem(SystemImage(false));
        folder.AddTypePath(folder.Put(std::string(c.title) + ".typ", TypImage(false)));
        folder.Put(std::string(c.title) + ".inf", InfImage("T"));
        EXPECT_TRUE(folder.Document(0, "1") == Header(c.header));
    }
}

// A file shorter than its record is read with zero bytes behind it, never with the bytes of
// the file read before.
TEST(OutPutCsv, ShortFilesAreZeroFilled)
{
    DocumentFolder folder;
    folder.AddSystem(SystemImage(false));
    std::vector<uint8_t> full(kTypBytes, 0);
    for (int slot = 0; slot < 128; ++slot)
        PutModule(full, slot, "M" + std::to_string(slot), 1 + slot % 25, false);
    std::vector<uint8_t> shortTyp(kModuleCodesAt + 8, 0);
    PutModule(shortTyp, 1, "ONLY", 3, false);
    folder.AddType(1, full, InfImage("full"));
    folder.AddType(2, shortTyp, std::vector<uint8_t>{1, 'S'}); // a short .inf: registered, "S"
    std::vector<uint8_t> padded = shortTyp;
    padded.resize(kTypBytes, 0);
    EXPECT_EQ(folder.Document(DOC_TITLE | DOC_MODULE, "2"),
              Header("0002") + Direct(gObjectInfDocWriter, InfImage("S"), 0, 1) +
                  Direct(gSetModuleDocWriter, padded, 0, 1));
    const std::vector<Cells> rows = folder.Rows(DOC_MODULE, "1,2");
    // Slots 2, 27, 52, 77, 102 and 127 of the full file, slot 1 of the short one.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), Cells{"", "", GetLabelText(173), GetLabelText(414)}), 7);

    // A short system file of this version documents all the same, its cameras read as 0.
    DocumentFolder shortSystem;
    std::vector<uint8_t> system = SystemImage(false, 1, 1);
    system.resize(18);
    shortSystem.AddSystem(system);
    shortSystem.AddType(1, TypImage(false), InfImage("T"));
    EXPECT_EQ(shortSystem.Rows(DOC_CALIBRATION, "1").size(), 1u + 1 + 2 + 3 + 1); // two cameras
}

TEST(OutPutCsv, SystemFileOfAnyNameAndFolder)
{
    DocumentFolder folder;
    ASSERT_TRUE(CreateFolder(folder.Path() + "system.sys.d"));
    folder.AddSystem(SystemImage(true, 1), "system.sys.d/Main.SYS");
    folder.AddType(1, TypImage(true), InfImage("T"));
    const std::vector<Cells> rows = folder.Rows(DOC_MODULE | DOC_CALIBRATION, "1");
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows[2], (Cells{"", "\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b M000(CAP1)"}));
}

// ---- Failures leave an old document as it was -------------------------------------------

class OldDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.AddSystem(SystemImage(false));
        folder_.AddType(1, TypImage(false), InfImage("T"));
        csv_ = out_.Path() + "doc.csv";
        ASSERT_TRUE(WriteWholeFile(csv_, "old document"));
    }
    // The document's write; the errno the export leaves, which a stale value before the call
    // never survives.
    int Write(const std::string& csv)
    {
        errno = EBADF;
        OutPutCSV(csv, DOC_TITLE | DOC_MODULE, "1", &typ_, &folder_.sys);
        return errno;
    }
    void ExpectOldDocumentOnly()
    {
        std::string text;
        ASSERT_TRUE(ReadWholeFile(csv_, text));
        EXPECT_EQ(text, "old document");
        std::vector<FolderEntry> entries;
        ListFolder(out_.Path(), entries);
        EXPECT_EQ(entries.size(), 1u) << "a temporary was left behind";
    }

    DocumentFolder folder_;
    TempFolder out_;
    std::string csv_;
    CStringList typ_{folder_.Path() + "0001.typ"};
};

// A new document gets the mode a plain create gives; one that replaces an older document
// gets the older one's mode, whatever the umask: a private document stays private.
TEST_F(OldDocument, ReplacedWholeWithTheModeOfTheOldOneANewOneWithAPlainCreatesMode)
{
    const std::string fresh = out_.Path() + "fresh.csv";
    const struct {
        const std::string& path;
        mode_t old; // 0: no document there
        mode_t mask;
        mode_t expected;
    } cases[] = {
        {fresh, 0, 022, 0644}, {fresh, 0, 077, 0600},  {csv_, 0600, 0, 0600},
        {csv_, 0640, 0, 0640}, {csv_, 0664, 077, 0664},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.old) + " " + std::to_string(c.mask));
        if (c.old == 0)
            RemoveFile(c.path);
        else
            ASSERT_EQ(::chmod(c.path.c_str(), c.old), 0);
        const mode_t previous = ::umask(c.mask);
        EXPECT_EQ(Write(c.path), 0) << "a document written leaves no cause";
        ::umask(previous);
        std::string text;
        ASSERT_TRUE(ReadWholeFile(c.path, text));
        EXPECT_TRUE(text.starts_with("<<" + kObjtypeNumber + " 0001>>\r\n"));
        struct stat st {};
        ASSERT_EQ(::stat(c.path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.expected);
    }
}

TEST_F(OldDocument, MissingFolderOrAFolderInTheWay)
{
    EXPECT_EQ(Write(out_.Path() + "missing/doc.csv"), ENOENT);
    ASSERT_TRUE(CreateFolder(out_.Path() + "in-the-way"));
    EXPECT_EQ(Write(out_.Path() + "in-the-way"), EISDIR);
    EXPECT_TRUE(FolderExists(out_.Path() + "in-the-way"));
    std::vector<FolderEntry> entries;
    ListFolder(out_.Path() + "in-the-way", entries);
    EXPECT_TRUE(entries.empty());
    ASSERT_EQ(::rmdir((out_.Path() + "in-the-way").c_str()), 0);
    ExpectOldDocumentOnly();
}

TEST_F(OldDocument, ReadOnlyFolder)
{
    {
        ReadOnlyFolder readOnly(out_.Path());
        ASSERT_TRUE(readOnly.RefusesNewFile());
        EXPECT_EQ(Write(csv_), EACCES);
    }
    ExpectOldDocumentOnly();
}

// A document path that is a symbolic link names the file the link points to: that file is
// replaced, its temporary beside it and gone, and the link stays as it was. A link that
// points nowhere yet gets its file; a loop of links gets nothing.
TEST_F(OldDocument, ALinkedPathReplacesTheFileTheLinkPointsTo)
{
    TempFolder elsewhere;
    const std::string real = elsewhere.Path() + "real.csv";
    const struct {
        const char* link;
        std::string pointsTo;
        std::string written; // empty: nothing
    } cases[] = {
        {"relative.csv", "doc.csv", csv_},
        {"absolute.csv", real, real},
        {"chain.csv", "absolute.csv", real},
        {"dangling.csv", elsewhere.Path() + "new.csv", elsewhere.Path() + "new.csv"},
        {"loop.csv", "loop.csv", ""},
        {"into-missing.csv", "missing/new.csv", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(WriteWholeFile(csv_, "old document"));
        ASSERT_TRUE(WriteWholeFile(real, "linked document"));
        const std::string link = out_.Path() + c.link;
        ASSERT_EQ(::symlink(c.pointsTo.c_str(), link.c_str()), 0);
        const int cause = Write(link);
        const std::string name = c.link;
        EXPECT_EQ(cause, c.written.empty() ? (name == "loop.csv" ? ELOOP : ENOENT) : 0);
        struct stat st {};
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        char buffer[512] = {};
        ASSERT_GT(::readlink(link.c_str(), buffer, sizeof buffer - 1), 0);
        EXPECT_EQ(std::string(buffer), c.pointsTo);
        for (const std::string& file : {csv_, real, elsewhere.Path() + "new.csv"}) {
            std::string text;
            const bool read = ReadWholeFile(file, text);
            if (file == c.written) {
                EXPECT_TRUE(text.starts_with("<<" + kObjtypeNumber + " 0001>>\r\n")) << file;
            } else if (read) {
                EXPECT_TRUE(text == "old document" || text == "linked document") << file << ": " << text;
            }
        }
        for (const std::string& folder : {out_.Path(), elsewhere.Path()}) {
            std::vector<FolderEntry> entries;
            ListFolder(folder, entries);
            for (const FolderEntry& e : entries)
                EXPECT_EQ(e.name.find(".tmp-"), std::string::npos) << folder << e.name;
        }
        RemoveFile(elsewhere.Path() + "new.csv");
    }
}

// The document that replaces an older one is what the older one was, written through its
// path or through a link to it: a private document stays private, one of another owner and
// group keeps them (the tests run as root, who may give them), and the link stays a link.
TEST_F(OldDocument, KeepsTheModeOwnerAndGroupOfTheDocumentItReplaces)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another owner and group are made with chown, which needs root";
    const std::string link = out_.Path() + "link.csv";
    ASSERT_EQ(::symlink("doc.csv", link.c_str()), 0);
    const struct {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    } owners[] = {{0, 0, 0600}, {4321, 5432, 0640}, {0, 5432, 0660}};
    for (const auto& owner : owners) {
        for (const std::string& path : {csv_, link}) {
            SCOPED_TRACE(path + " " + std::to_string(owner.uid) + ":" + std::to_string(owner.gid));
            ASSERT_TRUE(WriteWholeFile(csv_, "old document"));
            ASSERT_EQ(::chown(csv_.c_str(), owner.uid, owner.gid), 0);
            ASSERT_EQ(::chmod(csv_.c_str(), owner.mode), 0);
            EXPECT_EQ(Write(path), 0);
            struct stat st {};
            ASSERT_EQ(::stat(csv_.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, owner.uid);
            EXPECT_EQ(st.st_gid, owner.gid);
            EXPECT_EQ(st.st_mode & 07777, owner.mode);
            ASSERT_EQ(::lstat(link.c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode));
            std::string text;
            ASSERT_TRUE(ReadWholeFile(csv_, text));
            EXPECT_TRUE(text.starts_with("<<" + kObjtypeNumber + " 0001>>\r\n"));
            std::vector<FolderEntry> entries;
            ListFolder(out_.Path(), entries);
            EXPECT_EQ(entries.size(), 2u) << "a temporary was left behind";
        }
    }
}

// A named pipe is no document to replace, at the path or at the end of a link: the write is
// refused at once with its cause, the pipe stays a pipe and no byte reaches a reader of it
// (one is held open, so a write that opened the pipe would not block but show), and the old
// document and the link stay as they were.
TEST_F(OldDocument, ANamedPipeIsRefusedWithoutBlocking)
{
    const std::string pipe = out_.Path() + "pipe.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const UniqueFd reader(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader);
    const std::string link = out_.Path() + "link.csv";
    ASSERT_EQ(::symlink("pipe.csv", link.c_str()), 0);
    for (const std::string& path : {pipe, link}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Write(path), kErrorNotRegularFile);
        struct stat st {};
        ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        char byte = 0;
        EXPECT_LE(::read(reader.Get(), &byte, 1), 0) << "the document went into the pipe";
        std::string text;
        ASSERT_TRUE(ReadWholeFile(csv_, text));
        EXPECT_EQ(text, "old document");
        std::vector<FolderEntry> entries;
        ListFolder(out_.Path(), entries);
        EXPECT_EQ(entries.size(), 3u) << "a temporary was left behind";
    }
}

// A disk that takes no more: the file size limit makes the writes fail as a full disk does.
TEST_F(OldDocument, WritesThatFail)
{
    int cause = 0;
    {
        const ScopedFileSizeLimit limit(16);
        cause = Write(csv_);
    }
    EXPECT_EQ(cause, EFBIG);
    ExpectOldDocumentOnly();
}

// Nothing is written, and the cause says which of the two it was.
TEST_F(OldDocument, FirstSystemFileMissingOrTooShortForItsVersion)
{
    folder_.sys = {folder_.Path() + "missing.sys", folder_.Path() + "system.sys"};
    EXPECT_EQ(Write(csv_), kCauseSystemFileNotReadable);
    ExpectOldDocumentOnly();
    // The first bytes of a whole system file, cut where its version or byte order is not yet
    // all there.
    const std::vector<uint8_t> whole = SystemImage(false);
    for (const size_t size : {size_t{0}, size_t{7}, size_t{17}}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> system(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        folder_.sys = {folder_.Put("short.sys", system)};
        EXPECT_EQ(Write(csv_), kCauseSystemFileTooShort);
        ExpectOldDocumentOnly();
    }
}

// ---- Hand-over to the library of another data version ----------------------------------

class HandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first system file names another version; the second is of this library's.
        own_.AddSystem(SystemImage(true, 1));
        other_.AddSystem(SystemImage(true, 1, 0, "5000716"));
        own_.AddSystem(SystemImage(false), "second.sys");
        other_.AddSystem(SystemImage(false), "second.sys");
        own_.AddType(1, TypImage(false), InfImage("T"));
        other_.AddType(1, TypImage(false), InfImage("T"));
    }
    void CopyLibraryAs(const std::string& name)
    {
        std::string library;
        ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, library));
        ASSERT_TRUE(WriteWholeFile(program_.Path() + name, library));
    }

    static constexpr DWORD kMask = DOC_SYSTEM | DOC_TITLE | DOC_MODULE | DOC_CALIBRATION;
    ScopedProgramFolder program_;
    DocumentFolder own_;
    DocumentFolder other_;
};

TEST_F(HandOver, TheLibraryOfTheVersionDocumentsEverySystemFile)
{
    CopyLibraryAs("rda410sp_5000716.so");
    const std::string expected = own_.Document(kMask, "1");
    ASSERT_NE(expected, "<none>");
    EXPECT_EQ(other_.Document(kMask, "1"), expected);
}

// The library of the version leaves its cause of a document it could not write, which the
// call gives on.
TEST_F(HandOver, TheCauseOfTheLibraryOfTheVersionComesBack)
{
    CopyLibraryAs("rda410sp_5000716.so");
    CStringList types;
    errno = EBADF;
    OutPutCSV(other_.Path() + "missing/doc.csv", kMask, "1", &types, &other_.sys);
    EXPECT_EQ(errno, ENOENT);
}

// Without a library of the version that writes documents nothing is written, and the cause
// says what was missing.
TEST_F(HandOver, WithoutTheLibraryNothingIsWritten)
{
    const auto cause = [this] {
        CStringList types;
        errno = EBADF;
        OutPutCSV(other_.Path() + "doc.csv", kMask, "1", &types, &other_.sys);
        return errno;
    };
    EXPECT_EQ(other_.Document(kMask, "1"), "<none>");
    EXPECT_EQ(cause(), kCauseVersionLibraryNotLoadable);
    // A file of the version's name that is no library serves nothing either.
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp_5000716.so", "not a library"));
    EXPECT_EQ(other_.Document(kMask, "1"), "<none>");
    EXPECT_EQ(cause(), kCauseVersionLibraryNotLoadable);
    // Nor does a library without the document's export.
    std::string library;
    ASSERT_TRUE(ReadWholeFile(LIBRARY_WITHOUT_EXPORTS_PATH, library));
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp_5000716.so", library));
    EXPECT_EQ(other_.Document(kMask, "1"), "<none>");
    EXPECT_EQ(cause(), kCauseVersionLibraryWithoutDocument);
    EXPECT_FALSE(FileExists(other_.Path() + "doc.csv"));
}

// The library of the version's name is this very library (loaded under that name): it
// documents the data itself instead of handing the call to itself without end.
TEST_F(HandOver, NeverToItsOwnOutPutCsv)
{
    CopyLibraryAs("rda410sp_5000716.so");
    const LoadedLibrary copy(program_.Path() + "rda410sp_5000716.so");
    ASSERT_NE(copy.Handle(), nullptr) << dlerror();
    const auto outPutCsv = copy.Bind<decltype(&OutPutCSV)>("OutPutCSV");
    ASSERT_NE(outPutCsv, nullptr);
    EXPECT_EQ(other_.Document(kMask, "1", outPutCsv), own_.Document(kMask, "1"));
}

// ---- Object-number list -------------------------------------------------------------------

TEST(ObjectNumbers, ListSyntax)
{
    std::vector<std::string> wide;
    for (int k = 0; k <= 2047; ++k)
        wide.push_back(Format("%03d", k));
    const struct {
        const char* spec;
        std::vector<std::string> numbers;
    } cases[] = {
        {"5,10-12,7", {"5", "010", "011", "012", "7"}},
        {"1,,3", {"1"}},
        {"12-10", {}},
        {" 4", {" 4"}},
        {"4 ,6", {"4", "6"}},
        {"", {}},
        {"1 - 3", {"001", "002", "003"}},
        {"3-5-9", {"003", "004", "005"}},
        {"-2", {"000", "001", "002"}},
        {"7-", {}},
        {"2045-99999999999", {"2045", "2046", "2047"}},
        {"-99999999999-1", wide}, // the first part is empty (0), the second saturates
        {"99999999999-99999999999", {}},
        {"0-99999999999", wide},
        {"abc", {"abc"}},
    };
    for (const auto& c : cases) {
        CStringList list{"first"};
        SetObjNoList(&list, c.spec);
        std::vector<std::string> expected{"first"};
        expected.insert(expected.end(), c.numbers.begin(), c.numbers.end());
        EXPECT_EQ(list, expected) << c.spec;
    }
    SetObjNoList(nullptr, "1"); // nothing to append to
}

TEST(ObjectNumbers, ChosenByTheNumberOfTheFileTitle)
{
    const struct {
        CStringList list;
        const char* path;
        bool chosen;
    } cases[] = {
        {{"5", "010"}, "/data/0010.typ", true},
        {{"5", "010"}, "/data/0011.typ", false},
        {{" 4"}, "/data/0004.typ", true},
        {{"0"}, "/data/title.typ", true},
        {{"000"}, "/data/x.typ", true},
        {{"1"}, "/data/x.typ", false},
        {{}, "/data/0000.typ", false},
        {{"12"}, "/a.b/12x.typ", true},
        {{"99999999999"}, "/data/2147483647.typ", true},
    };
    for (const auto& c : cases) {
        CStringList list = c.list;
        EXPECT_EQ(CheckOutPutObjNo(&list, c.path), c.chosen ? 1 : 0) << c.path;
    }
    EXPECT_EQ(CheckOutPutObjNo(nullptr, "/data/0000.typ"), 0);
}

// Every character of the table of awkward names in an object file's title and in the folder
// that holds it: the extension check finds the .typ and its .inf beside it (in small letters or
// capitals), the title's number chooses it, and the document holds its section.
TEST(OutPutCsv, EveryAwkwardCharacterInTitleAndFolder)
{
    const std::vector<uint8_t> typ = TypImage(false);
    const std::string module = Direct(gSetModuleDocWriter, typ, 0, 1);
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        for (const auto& [typExtension, infExtension] : {std::pair{".typ", ".inf"}, std::pair{".TYP", ".Inf"}}) {
            SCOPED_TRACE(awkward.what + " " + typExtension);
            DocumentFolder folder;
            folder.AddSystem(SystemImage(false));
            const std::string sub = awkward.text + ".d/";
            ASSERT_TRUE(CreateFolder(folder.Path() + sub));
            const std::string title = "7" + awkward.text;
            const std::string typPath = folder.Put(sub + title + typExtension, typ);
            folder.AddTypePath(typPath);
            folder.Put(sub + title + infExtension, InfImage("T"));
            CStringList seven{"7"}, eight{"8"};
            EXPECT_EQ(CheckOutPutObjNo(&seven, typPath), 1);
            EXPECT_EQ(CheckOutPutObjNo(&eight, typPath), 0);
            const std::string document = folder.Document(DOC_MODULE, "7");
            EXPECT_TRUE(document.starts_with("<<" + kObjtypeNumber + " 7")) << document;
            EXPECT_TRUE(document.ends_with(">>\r\n" + module)) << document;
        }
    }
}

} // namespace
