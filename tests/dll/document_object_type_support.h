#pragma once
// One object type's setting document through OutPutCSV: a system file and an object type
// whose slots 0, 1, ... hold the given modules, written to a temporary folder and documented
// with the module section alone.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dll/exports/exports.h"
#include "platform/files.h"
#include "tests/dll/document_test_support.h"
#include "tests/support/temp_folder.h"

namespace document_test {

struct ModuleBlock {
    int32_t type;
    std::vector<uint8_t> block; // the module's parameter block, at most 1,736 bytes
};

// The document's bytes; "" (and a test failure) when it could not be written or read.
inline std::string ModuleSectionDocument(const std::vector<ModuleBlock>& modules, bool sensorOrder)
{
    std::vector<uint8_t> typ(kTypBytes, 0);
    for (size_t slot = 0; slot < modules.size(); ++slot) {
        const ModuleBlock& m = modules[slot];
        PutModule(typ, static_cast<int>(slot), "M" + std::to_string(slot), m.type, sensorOrder);
        std::copy_n(m.block.begin(), std::min(m.block.size(), kModuleBlockBytes),
                    typ.begin() + static_cast<std::ptrdiff_t>(kModuleBlocksAt + slot * kModuleBlockBytes));
    }
    TempFolder folder;
    const bool written = WriteWholeFile(folder.Path() + "system.sys", AsString(SystemImage(sensorOrder))) &&
        WriteWholeFile(folder.Path() + "0001.typ", AsString(typ)) &&
        WriteWholeFile(folder.Path() + "0001.inf", AsString(InfImage("T")));
    EXPECT_TRUE(written);
    CStringList typFiles = {folder.Path() + "0001.typ"};
    CStringList sysFiles = {folder.Path() + "system.sys"};
    const std::string csv = folder.Path() + "doc.csv";
    OutPutCSV(csv, DOC_MODULE, "1", &typFiles, &sysFiles);
    std::string document;
    EXPECT_TRUE(ReadWholeFile(csv, document)) << "no document written";
    return document;
}

// Whether the document holds each module's section as its writer prints it at the module
// list's level (2), in slot order.
inline void ExpectModuleSectionsInOrder(const std::string& document,
                                        const std::vector<std::pair<CDocWriter*, std::vector<uint8_t>>>& sections,
                                        bool sensorOrder)
{
    size_t from = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string section = WriterText(*sections[i].first, sections[i].second, sensorOrder ? 1 : 0, 2);
        const size_t at = document.find(section, from);
        ASSERT_NE(at, std::string::npos) << "section not in the document";
        from = at + section.size();
    }
}

} // namespace document_test
