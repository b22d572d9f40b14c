// Writes the seed inputs of every fuzz target into a folder, one sub-folder per target: the
// texts and binary files of the setting-folder fixture of the library's tests (in both byte
// orders), the text of every registered converter's zero record, and a few column-definition
// files, image information lines and replies of the kinds the service tests use.
//
//   fuzz_seeds FOLDER
#include <cstdio>
#include <cstring>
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

// The input with one more file, an image that the conversion passes by, whose bytes make
// the input's draw the share asked for (the whole folder converted, or its object files
// alone), and then the last file: one that the input holds only the start of, the rest
// zero-filled, so that the input stays within the target's longest.
std::string InShare(const std::string& input, bool whole, const std::string& lastFile = "")
{
    for (uint32_t salt = 0;; ++salt) {
        const std::string salted = input + FolderFile(4, "salt", std::to_string(salt)) + lastFile;
        const std::string cut = salted.substr(0, kFolderInputLimit);
        if (FolderRunIsWhole({reinterpret_cast<const uint8_t*>(cut.data()), cut.size()}) == whole)
            return cut;
    }
}

void FolderSeeds(SeedWriter& seeds)
{
    for (const bool sensorOrder : {false, true}) {
        // The flag byte's byte order of the object files alone follows the files' own; mode 1
        // reads the .bif as data of the older layout.
        const uint8_t order = sensorOrder ? 0x80 : 0;
        for (const uint8_t flags : {0, 1, 2, 4}) {
            std::string input = Flag(flags | order | (flags == 1 ? 2 << 4 : 0)) +
                                FolderFile(0, "", Bytes(BuildSystem(SystemText(sensorOrder))));
            const int n = 1 + flags;
            const ObjectFiles files = BuildObject(n, sensorOrder);
            const std::string title = ObjectTitle(n);
            input += FolderFile(1, title, Bytes(files.inf)) + FolderFile(3, title, Bytes(files.bif));
            input += FolderFile(4, title, "BM reference image");
            if (flags == 0) {
                // The object type's record goes last: the input holds its start.
                const std::string typ = FolderFile(2, title, Bytes(files.typ));
                seeds.Add("setting_folder", InShare(input, false, typ));
                seeds.Add("setting_folder", InShare(input, true, typ));
                continue;
            }
            input += FolderFile(1, ".hidden", Bytes(files.inf)) + FolderFile(1, "a_b", "short");
            seeds.Add("setting_folder", InShare(input, false));
        }
        // The texts BinToText writes, as TextToBin finds them in the working folder.
        const uint8_t swap = sensorOrder ? 1 : 0;
        for (const uint8_t flags : {8, 9}) {
            const ObjectFiles files = BuildObject(3, sensorOrder);
            const std::string title = ObjectTitle(3);
            CObjectInfConv inf;
            CRefImgInfConv bif;
            const std::string input = Flag(flags | order) + FolderFile(0, "", SystemText(sensorOrder)) +
                                      FolderFile(1, title, TextOf(inf, files.inf, swap)) +
                                      FolderFile(2, title, ObjtypeText(3)) +
                                      FolderFile(3, title, TextOf(bif, files.bif, swap));
            seeds.Add("setting_folder", InShare(input, false));
            if (flags == 8)
                seeds.Add("setting_folder", InShare(input, true));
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

std::string Le(uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// A bitmap file of the given size and depth: headers, palette (below 16 bits) and rows.
std::string Bitmap(int32_t width, int32_t height, uint16_t bits)
{
    const uint32_t palette = bits < 16 ? (1u << bits) * 4 : 0;
    const uint32_t stride = (static_cast<uint32_t>(width) * bits + 31) / 32 * 4;
    const uint32_t offset = 54 + palette;
    const uint32_t size = offset + stride * static_cast<uint32_t>(height < 0 ? -height : height);
    std::string file = "BM" + Le(size, 4) + Le(0, 4) + Le(offset, 4);
    file += Le(40, 4) + Le(static_cast<uint32_t>(width), 4) + Le(static_cast<uint32_t>(height), 4) + Le(1, 2) +
            Le(bits, 2) + Le(0, 4) + Le(size - offset, 4) + std::string(16, '\0');
    for (uint32_t i = 0; i < palette + size - offset; ++i)
        file += static_cast<char>(i * 37);
    return file;
}

// A record of a result data file: arrival time, length, data.
std::string DatRecord(uint16_t hour, const std::string& data)
{
    return Le(2026, 2) + Le(12, 2) + Le(0, 2) + Le(13, 2) + Le(hour, 2) + Le(10, 2) + Le(10, 2) + Le(0, 2) +
           Le(static_cast<uint32_t>(data.size()), 4) + data;
}

// Seeds of the program parsers' targets: frames, fields and files of the kinds the
// programs' tests use.
void ProgramSeeds(SeedWriter& seeds)
{
    // A request frame as a sensor sends it: the length field, station and command, the data,
    // the checksum of the bytes after the colon, CR.
    const auto frame = [](const char* command, const std::string& data) {
        char head[16];
        std::snprintf(head, sizeof head, "%08x%02x", static_cast<unsigned>(14 + data.size() + 1), 5u);
        const std::string body = std::string(head) + command + data;
        unsigned sum = 0;
        for (const char c : body)
            sum += static_cast<unsigned char>(c);
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", sum & 0xFF);
        return ":" + body + digits + "\r";
    };
    seeds.Add("link_frame", frame("D00", ",1234,"));
    seeds.Add("link_frame", frame("N00", ",1,0,7,3,abc,") + frame("N10", "") + ":00000010");
    const auto part = [](const char* command, const std::string& data) {
        const std::string length = Le(static_cast<uint32_t>(data.size()), 2);
        const uint8_t which = command[2] - '0';
        return std::string(1, static_cast<char>(which == 0 ? 3 : which == 1 ? 0 : which)) + "\x05" + length + data;
    };
    for (const uint8_t state : {1, 2, 3}) {
        std::string frames(1, static_cast<char>(state));
        frames += part("N02", ",5,day =") + part("N01", ",1,0,img.bmp,4,BMxx,") + part("N00", ",2,0,7,3,abc,") +
                  part("N00", ",2,1,7,2,de,");
        seeds.Add("result_fields", frames);
    }
    seeds.Add("result_fields", std::string(1, '\0') + part("N10", ",05,7F000105,RDA410K,"));
    for (const char* reply : {"\x01,1,5,hello,", ",3,abcd", ",2,0001,0002,", ",RDA410K ,5000717,", ",3,a,b,"})
        seeds.Add("client_reply", reply);
    seeds.Add("ini_profile", std::string("\x01\x05" "Ether\x04" "Port\x04" "2002") + "[Ether]\r\nPort=2001\r\nHost = a\r\n[Other]\r\nx=1");
    seeds.Add("ini_profile", std::string("\x01\x01S\x01k\x01v") + "[S]\r\nk=old\r");
    const std::string apx = "param\\system.sys\nparam\\0001.typ\nimage\\REC00000001\\image.inf\nimage\\snapshot\\sn1.bmp\n";
    std::string project = std::string(1, '\0') + Le(static_cast<uint32_t>(apx.size()), 2) + apx;
    for (const char* name : {"param/system.sys", "param/0001.typ", "image/REC00000001/image.inf", "image/snapshot/sn1.bmp"})
        project += std::string(1, static_cast<char>(std::strlen(name))) + name + "\x03" "abc";
    seeds.Add("apx_project", project);
    seeds.Add("apx_project", "\x03" + project.substr(1));
    seeds.Add("pulsewick_settings", "***** Signal Type Setting Data start *****\r\nSignalType = 1\r\n"
                                    "***** Signal Type Setting Data end *****\r\n***** Com Setting Data start *****\r\n"
                                    "Comport = COM2\r\nBaudrate = 19200\r\nBitlength = 8\r\nParity = 2\r\nStopbit = 1\r\n"
                                    "Timeout = 500\r\n***** Com Setting Data end *****\r\n"
                                    "***** Ethernet Setting Data start *****\r\nTimeout = 3000\r\n"
                                    "***** Ethernet Setting Data end *****\r\n");
    for (const uint16_t bits : {1, 8, 24, 32})
        seeds.Add("image_decoder", std::string(1, '\0') + Bitmap(5, 3, bits));
    seeds.Add("image_decoder", std::string(1, '\0') + Bitmap(4, -2, 8));
    for (const char method : {0, 1, 2})
        seeds.Add("image_decoder", std::string(1, static_cast<char>(4 | method)) + Bitmap(8, 6, 8) + "RDC470K BAYER   ");
    const std::string info = "objtype = 0002\r\njudgement = OK\r\nimage = 000001.bmp\r\nimage = ../x.bmp\r\n";
    seeds.Add("gleanor_dat", Le(static_cast<uint32_t>(info.size()), 2) + info + DatRecord(10, "result one") +
                                 DatRecord(11, std::string(40, '\x07')));
    seeds.Add("gleanor_dat", Le(0, 2) + DatRecord(10, "cut") + "\x01\x02");
    seeds.Add("gleanor_dsh", "2026/12/13 10:00:00_2026/12/13 11:30:15\r\n2026/12/13 12:00:00_2026/12/13 12:10:00\r\n"
                             "not a range\r\n");
    seeds.Add("gleanor_settings", std::string(1, '\0') + "005\r\n");
    seeds.Add("gleanor_settings", "\x01" "001_0002\r\n005_0010\r\n001_0003\r\n");
    seeds.Add("gleanor_settings", "\x02" "GSearch_Score_-1_255_NoData_NoData_TRUE\r\r\nArea_Count_lbl_65280_0_100_FALSE\r\r\n");
    seeds.Add("gleanor_settings", "\x03" "1,192.168.0.10\r\n2, 127.0.0.1\r\n300,1.2.3.4\r\n4,1.2.3\r\n");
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
    ProgramSeeds(seeds);
    return seeds.Ok() ? 0 : 1;
}
