// Writes the seed inputs of every fuzz target into a folder, one sub-folder per target: the
// texts and binary files of the setting-folder fixture of the library's tests (in both byte
// orders), the text of every registered converter's zero record, and a few column-definition
// files, image information lines and replies of the kinds the service tests use.
//
//   fuzz_seeds FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dll/engine/conv_registry.h"
#include "fuzz/fuzz_entries.h"
#include "tests/dll/setting_folder_fixture.h"

namespace fs = std::filesystem;
using namespace setting_fixture;
using namespace fuzz_input;

namespace {

class SeedWriter {
public:
    explicit SeedWriter(fs::path folder) : folder_(std::move(folder)) {}
    void Add(const std::string& target, const std::string& bytes)
    {
        const fs::path dir = folder_ / target;
        fs::create_directories(dir);
        const fs::path file = dir / ("seed-" + std::to_string(count_++));
        ok_ = WriteWholeFile(file.string(), bytes, nullptr, false) && ok_;
    }
    bool Ok() const { return ok_; }

private:
    fs::path folder_;
    int count_ = 0;
    bool ok_ = true;
};

std::string Flag(uint8_t flags)
{
    return std::string(1, static_cast<char>(flags));
}

// The text of a record as its converter writes it.
std::string TextOf(CRecordConv& conv, const std::vector<uint8_t>& record, uint8_t swap, int index = -1)
{
    CStdioFile out;
    out.OpenMemoryWrite();
    conv.ToText(record.data(), &out, swap, "", index);
    return out.MemoryText();
}

void RootSeeds(SeedWriter& seeds)
{
    for (const bool sensorOrder : {false, true}) {
        const uint8_t swap = sensorOrder ? 1 : 0;
        for (const int trigger : {0, 1}) {
            const std::string text = SystemText(sensorOrder, trigger, trigger);
            seeds.Add("system_record", Flag(RootFlags(kRootText, sensorOrder, trigger == 1)) + text);
            const std::vector<uint8_t> record = BuildSystem(text);
            seeds.Add("system_record", Flag(RootFlags(kRootBytes, sensorOrder, trigger == 1)) + Bytes(record));
            // Every key of the record, as its converter writes them (cut to the target's inputs).
            CSystemConv system;
            seeds.Add("system_record", Flag(RootFlags(kRootText, sensorOrder, trigger == 1)) + TextOf(system, record, swap));
            seeds.Add("param_text", text);
        }
        for (const int n : {1, 7, 40}) {
            const ObjectFiles files = BuildObject(n, sensorOrder);
            const unsigned version = static_cast<unsigned>(n) % std::size(kRootVersions);
            const std::string typText = ObjtypeText(n);
            seeds.Add("objtype_record", Flag(RootFlags(kRootText, sensorOrder, false, version, n & 1)) + typText);
            seeds.Add("objtype_record", Flag(RootFlags(kRootBytes, sensorOrder, false, 0, n & 1)) + Bytes(files.typ));
            seeds.Add("param_text", typText);
            CObjtypeSettingConv typ;
            seeds.Add("objtype_record",
                      Flag(RootFlags(kRootText, sensorOrder, false, version, n & 1)) + TextOf(typ, files.typ, swap));
            CObjectInfConv inf;
            seeds.Add("object_inf_record", Flag(RootFlags(kRootText, sensorOrder, false)) + TextOf(inf, files.inf, swap));
            seeds.Add("object_inf_record", Flag(RootFlags(kRootBytes, sensorOrder, false)) + Bytes(files.inf));
            CRefImgInfConv bif;
            seeds.Add("refimg_inf_record", Flag(RootFlags(kRootText, sensorOrder, false)) + TextOf(bif, files.bif, swap));
            seeds.Add("refimg_inf_record", Flag(RootFlags(kRootBytes, sensorOrder, false)) + Bytes(files.bif));
            // The same file read as data of either side of the 52-byte layout.
            for (const unsigned v : {2u, 3u}) {
                seeds.Add("refimg_inf_record", Flag(RootFlags(kRootReadFile, false, false, v)) + Bytes(files.bif));
                seeds.Add("refimg_inf_record",
                          Flag(RootFlags(kRootReadFile, false, false, v)) + Bytes(files.bif).substr(0, kOldRefImgInfSize));
            }
        }
    }
}

void FolderSeeds(SeedWriter& seeds)
{
    for (const bool sensorOrder : {false, true}) {
        for (const uint8_t flags : {0, 1, 2, 4}) {
            std::string input = Flag(flags) + FolderFile(0, "", Bytes(BuildSystem(SystemText(sensorOrder))));
            const int n = 1 + flags;
            const ObjectFiles files = BuildObject(n, sensorOrder);
            const std::string title = ObjectTitle(n);
            input += FolderFile(1, title, Bytes(files.inf)) + FolderFile(3, title, Bytes(files.bif));
            input += FolderFile(4, title, "BM reference image");
            if (flags == 0)
                input += FolderFile(2, title, Bytes(files.typ));
            else
                input += FolderFile(1, ".hidden", Bytes(files.inf)) + FolderFile(1, "a_b", "short");
            seeds.Add("setting_folder", input);
        }
    }
}

void RegisteredSeeds(SeedWriter& seeds)
{
    const std::vector<ConvRegistration>& all = RegisteredConverters();
    for (size_t i = 0; i < all.size(); ++i) {
        // Records larger than the target's inputs are cut to their first part.
        const std::vector<uint8_t> zero(std::min<uint32_t>(all[i].size, 4096), 0);
        CStdioFile out;
        out.OpenMemoryWrite();
        const std::vector<uint8_t> record(all[i].size, 0);
        all[i].make()->ToText(record.data(), &out, 0, "R", 1);
        seeds.Add("registered", RegisteredHeader(static_cast<uint16_t>(i), 0, 1) + out.MemoryText());
        seeds.Add("registered", RegisteredHeader(static_cast<uint16_t>(i), 7, 5) + Bytes(zero));
    }
}

void ServiceSeeds(SeedWriter& seeds)
{
    for (const char* file : {";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n3,12,GSearch,RDA410,Score,4,10:13\r\n",
                             ";COLUMN,X,NAME,TYPE\r\n5:6,skip,Area,2\r\n", ";TYPE,NAME\r\n7\r\n",
                             ";TYPE,SIZE\r\n 12ab,99999999999\r\n", "no header\r\n1,2\r\n"})
        seeds.Add("setup_file", file);
    seeds.Add("image_inf", "objtype = 0001\r\njudgement = NG\r\nday = 2008 08 20\r\ntime = 12:34:56\r\n"
                           "capture = 1\r\ncomment = \r\nimage = 0001_000.bmp\r\nimage = a=b\r\n");
    seeds.Add("csv_field", CsvFieldHeader(2, ",") + "a,b,c");
    seeds.Add("csv_field", CsvFieldHeader(2, " = ") + "day = 2008 08 20");
    seeds.Add("csv_field", CsvFieldHeader(1, "\t") + "x\ty \t");
    seeds.Add("reply_display", ":0000001E00P0000,0123456789ABCDEF,4,abcd,5F\r");
    seeds.Add("reply_display", ":0000000B00D1000,OK,7A\r");
    for (const char* list : {"5,10-12,7\n0010.typ\n/p/0007.typ", "1,,3\n/a/b/0001.TYP", "12-10\nx.typ", " 4\n0004.typ",
                             "0-2047\n2047.typ\nabc.typ"})
        seeds.Add("obj_no_list", list);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    SeedWriter seeds{fs::path(argv[1])};
    RootSeeds(seeds);
    FolderSeeds(seeds);
    RegisteredSeeds(seeds);
    ServiceSeeds(seeds);
    return seeds.Ok() ? 0 : 1;
}
