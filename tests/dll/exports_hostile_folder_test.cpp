// Hostile folders given to the folder exports: odd names, links, pipes and a working folder
// that is not a folder of the library's own. Each call gives a result code and writes only
// into its destination and the working folder.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "dll/exports/exports.h"
#include "platform/files.h"
#include "tests/dll/folder_exports.h"
#include "tests/dll/setting_folder_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace setting_fixture;

// Every entry below a folder, links not followed: a file's contents, a link's target.
using Tree = std::map<std::string, std::string>;

Tree Snapshot(const std::string& folder, const std::string& skip = "")
{
    namespace fs = std::filesystem;
    Tree tree;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (!skip.empty() && name.rfind(skip, 0) == 0)
            continue;
        const fs::file_status status = it->symlink_status();
        std::string contents = "<other>";
        if (fs::is_symlink(status))
            contents = "<link> " + fs::read_symlink(it->path()).string();
        else if (fs::is_directory(status))
            contents = "<folder>";
        else if (fs::is_regular_file(status) && !ReadWholeFile(it->path().string(), contents))
            contents = "<unreadable>";
        tree[name] = contents;
    }
    return tree;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class HostileFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exports_.Bound()) << dlerror();
        for (const char* sub : {"source/", "dest/", "outside/"})
            ASSERT_TRUE(CreateFolder(root_.Path() + sub));
        ASSERT_TRUE(WriteWholeFile(Outside() + "keep", "outside data"));
    }

    std::string Source() const { return root_.Path() + "source/"; }
    std::string Dest() const { return root_.Path() + "dest/"; }
    std::string Outside() const { return root_.Path() + "outside/"; }
    std::string Work() const { return program_.Path() + "vcobj/"; }

    void BuildSource(const std::vector<int>& objects) { ASSERT_TRUE(BuildVersionedSettingFolder(Source(), objects)); }

    ScopedProgramFolder program_;
    TempFolder root_;
    FolderExports exports_;
    decltype(&BinToText) binToText_ = exports_.binToText;
    decltype(&TextToBin) textToBin_ = exports_.textToBin;
    decltype(&VersionConvert) versionConvert_ = exports_.versionConvert;
    decltype(&EndianConvert) endianConvert_ = exports_.endianConvert;
};

// The codes of one source through the four exports, in the order a program calls them.
struct Codes {
    int binToText;
    int textToBin;
    int versionConvert;
    int endianConvert;
};

// Odd entries in a source folder: each export gives its code, the source and everything
// beside the destination and the working folder stay as they were.
TEST_F(HostileFolder, OddNamesGiveACodeAndWriteOnlyWhereTheyMay)
{
    const struct {
        const char* name;
        std::function<void(const std::string& source)> prepare;
        Codes codes;
    } cases[] = {
        {"names with bytes outside code page 932",
         [](const std::string& s) {
             ASSERT_TRUE(WriteWholeFile(s + "\xff\xfe.inf", std::string(kObjectInfSize, '\1')));
             ASSERT_TRUE(WriteWholeFile(s + "\x80\xa0.bif", std::string(kRefImgInfSize, '\0')));
             ASSERT_TRUE(WriteWholeFile(s + "0002\xfd.bmp", "BM"));
         },
         {0, 0, 0, 0}},
        {"a .typ named by bytes outside code page 932: object number 0, as any name without a number",
         [](const std::string& s) { ASSERT_TRUE(WriteWholeFile(s + "\xff\xfe.typ", std::string(kObjtypeSettingSize, '\0'))); },
         {0, 0, 0, 0}},
        {"names with wildcard characters and line ends",
         [](const std::string& s) {
             ASSERT_TRUE(WriteWholeFile(s + "*?.inf", std::string(kObjectInfSize, '\1')));
             ASSERT_TRUE(WriteWholeFile(s + "0004\r\n.bif", std::string(kRefImgInfSize, '\0')));
             ASSERT_TRUE(WriteWholeFile(s + "[a-z].bmp", "BM"));
         },
         {0, 0, 0, 0}},
        {"dot files",
         [](const std::string& s) {
             ASSERT_TRUE(WriteWholeFile(s + ".inf", std::string(kObjectInfSize, '\1')));
             ASSERT_TRUE(WriteWholeFile(s + ".0003.bif", std::string(kRefImgInfSize, '\0')));
             ASSERT_TRUE(WriteWholeFile(s + ".bmp", "BM"));
             ASSERT_TRUE(WriteWholeFile(s + ".hidden", "x"));
         },
         {0, 0, 0, 0}},
        // 0001.typ and 0001.TYP would write one text: BinToText refuses them (and the texts of
        // the kinds before stay for TextToBin); the byte-order pass, which writes each file over
        // the one of its name whatever its case, refuses them as well before it writes anything.
        {"names that differ only in case",
         [](const std::string& s) {
             std::string typ;
             ASSERT_TRUE(ReadWholeFile(s + "0001.typ", typ));
             ASSERT_TRUE(WriteWholeFile(s + "0001.TYP", typ));
             ASSERT_TRUE(WriteWholeFile(s + "0001.Bmp", "BM other"));
             ASSERT_TRUE(WriteWholeFile(s + "SYSTEM.SYS", "not the system file"));
         },
         {6, 0, 3, 3}},
        {"3,000 small files",
         [](const std::string& s) {
             for (int i = 0; i < 3000; ++i) {
                 const std::string title = "x" + std::to_string(i);
                 // Unsynced, and few images, since every copy the exports make is synced.
                 ASSERT_TRUE(WriteWholeFile(s + title + (i % 10 == 0 ? ".bmp" : ".dat"), title, nullptr, false));
             }
         },
         {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedProgramFolder program;
        TempFolder root;
        const std::string source = root.Path() + "source/", outside = root.Path() + "outside/";
        ASSERT_TRUE(CreateFolder(source));
        ASSERT_TRUE(CreateFolder(outside));
        ASSERT_TRUE(WriteWholeFile(outside + "keep", "outside data"));
        ASSERT_TRUE(BuildVersionedSettingFolder(source, {1}));
        c.prepare(source);
        const Tree rootBefore = Snapshot(root.Path());
        const Tree programBefore = Snapshot(program.Path(), "vcobj");

        const auto destination = [&](const char* name) {
            const std::string folder = root.Path() + name + "/";
            EXPECT_TRUE(CreateFolder(folder));
            return folder;
        };
        const std::string textDest = destination("text"), versionDest = destination("version"),
                          endianDest = destination("endian");
        EXPECT_EQ(binToText_(source.c_str(), 0), c.codes.binToText);
        EXPECT_EQ(textToBin_(textDest.c_str(), 0), c.codes.textToBin);
        EXPECT_EQ(versionConvert_(source.c_str(), versionDest.c_str(), 1), c.codes.versionConvert);
        EXPECT_EQ(endianConvert_(source.c_str(), endianDest.c_str()), c.codes.endianConvert);

        Tree rootAfter = Snapshot(root.Path());
        for (const char* name : {"text", "version", "endian"}) {
            EXPECT_EQ(rootAfter.erase(name), 1u) << name;
            std::erase_if(rootAfter, [&](const auto& e) { return e.first.rfind(std::string(name) + "/", 0) == 0; });
        }
        EXPECT_TRUE(rootAfter == rootBefore);
        EXPECT_TRUE(Snapshot(program.Path(), "vcobj") == programBefore);
    }
}

// A destination file that is a link to a file elsewhere is replaced by a file of its own;
// the file the link named keeps its bytes.
TEST_F(HostileFolder, LinkedDestinationFilesAreReplacedNotWrittenThrough)
{
    BuildSource({1});
    ASSERT_TRUE(WriteWholeFile(Source() + "0001.bmp", "BM image"));
    const std::vector<std::string> names = {"system.sys", "0001.inf", "0001.typ", "0001.bif", "0001.bmp"};
    const struct {
        const char* name;
        std::function<int(const std::string& dest)> run;
        std::vector<std::string> linked; // destination names that were links
    } cases[] = {
        {"TextToBin",
         [&](const std::string& dest) {
             EXPECT_EQ(binToText_(Source().c_str(), 0), 0);
             return textToBin_(dest.c_str(), 0);
         },
         {"system.sys", "0001.inf", "0001.typ", "0001.bif"}},
        {"VersionConvert mode 1", [&](const std::string& dest) { return versionConvert_(Source().c_str(), dest.c_str(), 1); },
         names},
        {"EndianConvert", [&](const std::string& dest) { return endianConvert_(Source().c_str(), dest.c_str()); }, names},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dest;
        for (const std::string& name : c.linked) {
            ASSERT_TRUE(WriteWholeFile(Outside() + name, "outside " + name));
            ASSERT_EQ(::symlink((Outside() + name).c_str(), (dest.Path() + name).c_str()), 0);
        }
        const Tree outside = Snapshot(Outside());
        EXPECT_EQ(c.run(dest.Path()), 0);
        for (const std::string& name : c.linked) {
            EXPECT_TRUE(IsRegularFile(dest.Path() + name)) << name;
            std::string bytes;
            EXPECT_TRUE(ReadWholeFile(dest.Path() + name, bytes)) << name;
            EXPECT_NE(bytes, "outside " + name);
        }
        EXPECT_TRUE(Snapshot(Outside()) == outside);
    }
}

// A named pipe where a file is read gives the code of an unreadable file at once, for the
// system file and the texts as for the object files.
TEST_F(HostileFolder, NamedPipesAreRefusedWithoutBlocking)
{
    const struct {
        const char* name;
        const char* pipe; // under the source folder, or under vcobj/ for TextToBin
        bool inWork;
        std::function<int()> run;
        int result;
    } cases[] = {
        {"BinToText, system.sys", "system.sys", false, [&] { return binToText_(Source().c_str(), 0); }, 2},
        {"BinToText, a .bif", "0001.bif", false, [&] { return binToText_(Source().c_str(), 0); }, 2},
        {"TextToBin, system.txt", "system.txt", true, [&] { return textToBin_(Dest().c_str(), 0); }, 6},
        {"TextToBin, a _typ.txt", "0001_typ.txt", true,
         [&] {
             EXPECT_TRUE(WriteWholeFile(Work() + "system.txt", SystemText(true)));
             return textToBin_(Dest().c_str(), 0);
         },
         6},
        {"VersionConvert, system.tmp", "system.tmp", false, [&] { return versionConvert_(Source().c_str(), Dest().c_str(), 0); }, 2},
        {"VersionConvert, a .inf", "0001.inf", false, [&] { return versionConvert_(Source().c_str(), Dest().c_str(), 1); }, 2},
        {"EndianConvert, system.sys", "system.sys", false, [&] { return endianConvert_(Source().c_str(), Dest().c_str()); }, 2},
        {"EndianConvert, a .bmp", "0001.bmp", false, [&] { return endianConvert_(Source().c_str(), Dest().c_str()); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Source());
        std::filesystem::remove_all(Work());
        ASSERT_TRUE(CreateFolder(Source()));
        ASSERT_TRUE(CreateFolder(Work()));
        BuildSource({1});
        const std::string pipe = (c.inWork ? Work() : Source()) + c.pipe;
        ::unlink(pipe.c_str());
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        EXPECT_EQ(c.run(), c.result);
        struct stat st {};
        EXPECT_TRUE(::lstat(pipe.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
}

// A working folder that is a link or a plain file: the text exports give 6 and nothing is
// written or removed through the link.
TEST_F(HostileFolder, WorkingFolderThatIsALinkOrAFileIsRefused)
{
    BuildSource({1});
    const std::string linked = Outside() + "texts/";
    const struct {
        const char* name;
        std::function<void()> prepare;
    } shapes[] = {
        {"vcobj a link to a folder elsewhere",
         [&] {
             ASSERT_TRUE(CreateFolder(linked));
             ASSERT_TRUE(WriteWholeFile(linked + "system.txt", SystemText(true)));
             ASSERT_TRUE(WriteWholeFile(linked + "0001_inf.txt", "ObjectInf.Inf_Regist=1\n"));
             ASSERT_EQ(::symlink(linked.substr(0, linked.size() - 1).c_str(), (program_.Path() + "vcobj").c_str()), 0);
         }},
        {"vcobj a plain file", [&] { ASSERT_TRUE(WriteWholeFile(program_.Path() + "vcobj", "not a folder")); }},
    };
    const struct {
        const char* name;
        std::function<int()> run;
    } calls[] = {
        {"BinToText", [&] { return binToText_(Source().c_str(), 0); }},
        {"TextToBin", [&] { return textToBin_(Dest().c_str(), 0); }},
        {"VersionConvert mode 0", [&] { return versionConvert_(Source().c_str(), Dest().c_str(), 0); }},
    };
    // A newer target version, so that mode 0 converts to texts first.
    ASSERT_TRUE(WriteWholeFile(Source() + "system.tmp", std::string("5000718") + '\0'));
    const Tree source = Snapshot(Source());
    for (const auto& shape : shapes) {
        for (const auto& call : calls) {
            SCOPED_TRACE(std::string(shape.name) + ", " + call.name);
            std::filesystem::remove_all(Outside());
            ::unlink((program_.Path() + "vcobj").c_str());
            ASSERT_TRUE(CreateFolder(Outside()));
            shape.prepare();
            const Tree outside = Snapshot(Outside());
            const Tree program = Snapshot(program_.Path());
            EXPECT_EQ(call.run(), 6);
            EXPECT_TRUE(Snapshot(Outside()) == outside);
            EXPECT_TRUE(Snapshot(program_.Path()) == program);
            EXPECT_TRUE(Snapshot(Dest()).empty());
        }
    }
    EXPECT_TRUE(Snapshot(Source()) == source);
}

} // namespace
