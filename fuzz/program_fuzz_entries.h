#pragma once
// The entry functions of the fuzz targets for the parsers outside the conversion library:
// what a sensor sends over the link, the files a user or an earlier run hands the programs.
// Each runs without network and without windows: a link parser reads from one end of a
// local socket pair, a file parser from files in the process's scratch folder.
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_entries.h"

std::span<const FuzzEntry> ProgramFuzzEntries();

// The link (link_fuzz.cpp).
std::string FuzzLinkFrame(std::span<const uint8_t> input);
std::string FuzzResultFields(std::span<const uint8_t> input);
std::string FuzzClientReply(std::span<const uint8_t> input);
// Settings and project files (file_fuzz.cpp).
std::string FuzzIniProfile(std::span<const uint8_t> input);
std::string FuzzApxProject(std::span<const uint8_t> input);
std::string FuzzPulsewickSettings(std::span<const uint8_t> input);
std::string FuzzImageDecoder(std::span<const uint8_t> input);
// gleanor's files (gleanor_fuzz.cpp), which gleanor's tests feed the kept inputs too.
std::span<const FuzzEntry> GleanorFuzzEntries();
std::string FuzzGleanorDat(std::span<const uint8_t> input);
std::string FuzzGleanorDsh(std::span<const uint8_t> input);
std::string FuzzGleanorSettings(std::span<const uint8_t> input);
