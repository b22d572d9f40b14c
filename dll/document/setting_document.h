#pragma once
// The CSV setting document of a setting-data set: the system sections of its system files,
// then for each chosen object type its header line, title and sections, in the fixed order
// of the writer tables. Data of another data version go whole to the library of that
// version. The document is written to a temporary beside it and renamed over it at the end,
// so a document that cannot be written whole leaves an existing one untouched. A path that
// is a symbolic link names the file the link points to: that file is replaced, the link stays.
#include <cstdint>
#include <string>
#include <vector>

#include "dll/document/doc_writer.h"

using DocPathList = std::vector<std::string>;

// Why nothing was written for a reason of the setting data: causes of the library's own,
// given where an errno value is (and left in errno by the export), numbered above every value
// of the system and of the platform.
enum DocumentDataCause : int {
    kCauseSystemFileNotReadable = 0x20001, // the first system file cannot be opened
    kCauseSystemFileTooShort,              // it is too short to hold its data version
    kCauseNoVersionLibrary,                // no library serves the data's version
    kCauseVersionLibraryNotLoadable,       // the library of that version is not there or does not load
    kCauseVersionLibraryWithoutDocument,   // it loads but writes no document
};

// sectionMask: DocSectionFlags; objectNumbers: a list such as "1,3,10-12".
// Gives the errno value of the step that failed when the document itself could not be made,
// written or put in place (a full disk, a folder that is missing or refuses a new file, a
// chain of links that does not end), a DocumentDataCause when nothing was written for a
// reason of the setting data, 0 when it was written. Handed to another version's library,
// its cause is given.
int WriteSettingDocument(const std::string& csvPath, uint32_t sectionMask, const std::string& objectNumbers,
                         DocPathList* typFiles, DocPathList* sysFiles);

// Appends the numbers of spec: fields separated by ",", the first empty field ends the list;
// a field without "-" is appended as written, a range "a-b" as every number from a to b
// ("%03d"), both ends read saturating and held to the object numbers 0 to 2047.
void AppendObjectNumbers(DocPathList& numbers, const std::string& spec);

// Whether the number of the path's file title equals that of an entry (both read as atol).
bool IsChosenObjectNumber(const DocPathList& numbers, const std::string& path);

// The header line of an object type: "<<" label 76, a blank, the .typ file's title ">>".
// infRecord and size are not used.
void WriteObjtypeHeader(const BYTE* infRecord, UINT size, CStdioFile* out, const std::string& typPath);

