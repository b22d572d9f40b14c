#pragma once
// The entry functions of the fuzz targets. Each takes one input of arbitrary bytes, runs the
// code it aims at and checks what must hold whatever the input: no byte written outside a
// record, a result code from the documented set, a text that reads back to itself. A fuzz
// target is a thin wrapper around one entry, and the regression test feeds every kept input
// to the same entry, so both run exactly the same code.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// "" when every check held, else what failed. A crash or a sanitizer report ends the process.
using FuzzEntryFunction = std::string (*)(std::span<const uint8_t> input);

struct FuzzEntry {
    const char* name; // the target's name, and the folder of its kept inputs
    FuzzEntryFunction run;
};

std::span<const FuzzEntry> FuzzEntries();
// nullptr for a name that no entry has.
const FuzzEntry* FindFuzzEntry(std::string_view name);
// The same in another list of entries.
inline const FuzzEntry* FindFuzzEntry(std::span<const FuzzEntry> entries, std::string_view name)
{
    for (const FuzzEntry& e : entries) {
        if (name == e.name)
            return &e;
    }
    return nullptr;
}

// The input layouts, for the seed generator. Every entry reads its input from the front; a
// short input reads as zero bytes past its end.
namespace fuzz_input {

// The four root records: the first byte says what the rest is.
enum RootMode : uint8_t {
    kRootText = 0,    // a text for FromText
    kRootBytes = 1,   // the record's bytes for ToText and SwapBytes
    kRootReadFile = 2, // a .bif file for ReadRefImgInf (the reference-image info record only)
};
// First byte: mode in bits 0-1, swap in bit 2, index 0 (else -1) in bit 3, the text version
// (kRootVersions) in bits 4-6, the default camera in bit 7.
uint8_t RootFlags(RootMode mode, bool swap, bool indexZero, unsigned version = 0, unsigned camera = 0);
// System and object-type records: one run in kRootWholeShare, drawn from a hash of the whole
// input, converts the whole record as the mode says; every other run converts one region of
// it (a record nested in it, or an element of one, drawn too) through the region's own
// converter: the region's bytes at their place in the record (kRootBytes), or its lines of
// the text (kRootText).
inline constexpr uint32_t kRootWholeShare = 64;
inline constexpr const char* kRootVersions[] = {"5000717", "",        "2999999", "3000000",
                                                "4000001", "4999999", "9000000", "99999999999"};

// The registered converters: two bytes of converter number (little-endian), one flag byte
// (bit 0 swap, bit 1 the SwapBytes flag, bit 2 the index in the sensor's byte order), the
// index as a signed byte; the rest is both the record's bytes and the text.
std::string RegisteredHeader(uint16_t converter, uint8_t flags, int8_t index);

// A setting folder: a flag byte (bit 0 TextToBin mode 1, bit 1 the working folder a plain file,
// bit 2 the working folder a link to a folder outside, bit 3 the files are the working
// folder's texts for TextToBin, else binaries for BinToText, bits 4-6 the data version
// (kRootVersions) and bit 7 the byte order of the object files converted alone), then files,
// each: a kind byte (kFolderExtensions, kFolderTextNames), a name length byte and the name
// (the title; the kind adds the extension), three bytes of size (little-endian; a binary file
// is cut to a little more than its record, a text or an image to 16 KiB) and that many bytes,
// zero-filled where the input ends. One run in kFolderWholeShare, drawn from a hash of
// the whole input (FolderRunIsWhole), converts the whole folder: BinToText of the binaries
// and TextToBin of the texts it wrote, or TextToBin of the texts. Every other run converts
// the folder's object files alone (.inf and .bif), to texts or back, through the steps of
// the whole conversion: the system record and the object types cost a whole record each.
inline constexpr const char* kFolderExtensions[] = {"", ".inf", ".typ", ".bif", ".bmp", ".TYP"};
inline constexpr const char* kFolderTextNames[] = {"system.txt", "_inf.txt", "_typ.txt", "_bif.txt", ".bmp", "_TYP.txt"};
inline constexpr uint32_t kFolderWholeShare = 64;
// The target's -max_len (fuzz/CMakeLists.txt): the fuzzer cuts a longer seed, and the cut
// input draws its share anew.
inline constexpr size_t kFolderInputLimit = 65536;
bool FolderRunIsWhole(std::span<const uint8_t> input);
// One file of a folder input; the last file of an input that ends before its bytes do is
// zero-filled to its size.
std::string FolderFile(uint8_t kind, const std::string& title, const std::string& bytes);

// The field splitter: the index as two bytes (signed, little-endian), a separator length byte
// (up to 3) and the separator; the rest is the source text.
std::string CsvFieldHeader(int16_t index, const std::string& separator);

} // namespace fuzz_input
