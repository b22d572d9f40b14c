#include "dll/document/setting_document.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "dll/document/doc_field.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_writer_tables.h"
#include "dll/document/object_selection.h"
#include "dll/document/object_inf_doc_writer.h"
#include "dll/exports/data_version.h"
#include "dll/exports/object_files.h"
#include "dll/exports/record_file.h"
#include "dll/exports/result_codes.h"
#include "dll/exports/version_convert.h"
#include "dll/objtype/object_inf.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/system/system_conv.h"
#include "dll/tables/label_table.h"
#include "platform/cp932.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "platform/names.h"
#include "platform/numbers.h"
#include "platform/shared_library.h"
#include "platform/utf8_chars.h"

namespace {

constexpr int kLabelObjtypeNumber = 76;
constexpr uint32_t kSectionMaskBits = 0xFFFF; // the table's masks are compared on these

constexpr DocField kCameraNumber = DocFieldAt(kSystemTable, "StCamera.CameraNumber");
constexpr DocField kCustomDisplay = DocFieldAt(kSystemTable, "StStartup.CustomDisplay");

using OutPutCsvExport = void (*)(std::string, uint32_t, std::string, DocPathList*, DocPathList*);

// What the system files tell the object-type sections; the last file read decides.
struct DocumentContext {
    uint8_t swap = 0;
    int32_t cameraCount = 2;
    int32_t customDisplay = 0;
};

// The first size bytes of a regular file, zero-filled behind a shorter file; nothing when
// the file cannot be opened or is no regular file (a pipe or device would block or never end).
// The buffer is reused from file to file: every byte of it is the file's or zero.
std::optional<size_t> ReadRecordFile(const std::string& path, std::vector<uint8_t>& record, size_t size)
{
    record.resize(size);
    const std::optional<size_t> done = ReadFileStart(path, reinterpret_cast<char*>(record.data()), size);
    std::fill(record.begin() + static_cast<ptrdiff_t>(done.value_or(0)), record.end(), uint8_t{0});
    return done;
}

// The data version and Endian byte of a system file: kResultSameVersion for this library's
// own version, kResultOk for another, else kResultSourceNotOpenable or kResultSourceTooShort.
int ReadSystemFileVersion(const std::string& path, char version[kVersionTextSize + 1], uint8_t& endian)
{
    std::vector<uint8_t> record;
    const std::optional<size_t> read = ReadRecordFile(path, record, kSystemSize);
    if (!read)
        return kResultSourceNotOpenable;
    const std::string_view bytes(reinterpret_cast<const char*>(record.data()), *read);
    if (ReadSystemVersion(bytes, version, endian) != kResultOk)
        return kResultSourceTooShort;
    return IsOwnDataVersion(version) ? kResultSameVersion : kResultOk;
}

// Whether the function lies in this very library (or program): a library of another
// version's name may be a copy of this one, or this one itself.
bool IsOwnCode(void* function)
{
    static const char marker = 0;
    Dl_info own{}, found{};
    return ::dladdr(&marker, &own) != 0 && ::dladdr(function, &found) != 0 && own.dli_fbase == found.dli_fbase;
}

enum class HandOver { Done, Refused, Here };

// Gives the whole call to the library of the data's version, whose cause of a document it
// could not write (the errno it leaves) comes back in `cause`, as does the cause of a library
// that is missing, cannot be loaded or writes no document (Refused). Here: that library is
// this one, which then writes the document itself rather than calling itself without end.
HandOver HandOverToVersionLibrary(const char* version, const std::string& csvPath, uint32_t sectionMask,
                                  const std::string& objectNumbers, DocPathList* typFiles, DocPathList* sysFiles,
                                  int& cause)
{
    void* library = nullptr;
    if (const int loaded = LoadVersionLibrary(version, &library); loaded != kResultOk) {
        cause = loaded == kResultNoLibrary ? kCauseNoVersionLibrary : kCauseVersionLibraryNotLoadable;
        return HandOver::Refused;
    }
    void* symbol = LibrarySymbol(library, "OutPutCSV");
    HandOver result = HandOver::Refused;
    cause = kCauseVersionLibraryWithoutDocument;
    if (symbol && IsOwnCode(symbol)) {
        result = HandOver::Here;
    } else if (symbol) {
        errno = 0;
        reinterpret_cast<OutPutCsvExport>(symbol)(csvPath, sectionMask, objectNumbers, typFiles, sysFiles);
        cause = errno;
        result = HandOver::Done;
    }
    FreeLibrary(library);
    return result;
}

// The .inf beside a .typ: the same name with the extension ".inf", found without regard to
// case as ".typ" is; nothing for a path whose extension is not ".typ".
std::optional<std::string> InfPathOf(const std::string& typPath)
{
    const std::string_view name = FileNameOf(typPath);
    if (!EqualsNoCase(ExtensionOfName(name), ".typ"))
        return std::nullopt;
    const std::string folder = typPath.substr(0, typPath.size() - name.size());
    const std::string wanted = std::string(TitleOfName(name)) + ".inf";
    const std::string found = FindListedName(folder, wanted, EntryKind::File);
    return folder + (found.empty() ? wanted : found);
}

void DocumentSystemFile(const std::vector<uint8_t>& record, uint32_t sectionMask, CStdioFile& file,
                        DocumentContext& context)
{
    const uint8_t swap = record[kSystemEndianOffset];
    if (sectionMask & DOC_SYSTEM)
        for (CDocWriter* const* writer = SystemDocWriterList; *writer; ++writer)
            (*writer)->Write(record.data(), kSystemSize, &file, swap, 0);
    const DocRecord system(record.data(), kSystemSize, swap);
    context.swap = swap;
    const int64_t cameraNumber = system.Int(kCameraNumber);
    if (cameraNumber == 0)
        context.cameraCount = 2;
    else if (cameraNumber == 1)
        context.cameraCount = 4;
    context.customDisplay = static_cast<int32_t>(system.Int(kCustomDisplay));
}

// The record images of one object type, kept from type to type.
struct ObjectImages {
    std::vector<uint8_t> inf, typ;
};

void DocumentObjectType(const std::string& typPath, uint32_t sectionMask, CStdioFile& file,
                        const DocumentContext& context, ObjectImages& images)
{
    const std::optional<std::string> infPath = InfPathOf(typPath);
    if (!infPath)
        return;
    std::vector<uint8_t>& inf = images.inf;
    std::vector<uint8_t>& typ = images.typ;
    const std::optional<size_t> infRead = ReadRecordFile(*infPath, inf, kObjectInfSize);
    const std::optional<size_t> typRead = ReadRecordFile(typPath, typ, kObjtypeSettingSize);
    if (!infRead || !typRead || *infRead == 0 || *typRead == 0)
        return;
    WriteObjtypeHeader(inf.data(), kObjectInfSize, &file, typPath);
    if (sectionMask & DOC_TITLE)
        gObjectInfDocWriter.Write(inf.data(), kObjectInfSize, &file, context.swap, 1);
    for (const ObjtypeDocSection* section = ObjtypeDocSectionTable; section->writer; ++section) {
        const uint32_t bits = section->mask & kSectionMaskBits;
        if ((sectionMask & bits) != bits)
            continue;
        section->writer->m_nCameraCount = context.cameraCount;
        section->writer->m_nCustomDisplay = context.customDisplay;
        section->writer->Write(typ.data(), kObjtypeSettingSize, &file, context.swap, 1);
    }
}

// A file name as text of the document, which is code page 932 throughout: a UTF-8 name is
// converted character by character, a character that code page 932 lacks keeping its bytes;
// any other name (already code page 932 bytes, from a card or a Windows copy) stays as it is.
std::string NameAsDocumentText(std::string_view name)
{
    if (!IsUtf8(name))
        return std::string(name);
    if (std::optional<std::string> whole = Utf8ToCp932(name))
        return std::move(*whole);
    std::string text;
    for (size_t pos = 0; pos < name.size();) {
        const std::string_view character = name.substr(pos, Utf8CharLength(name, pos));
        const std::optional<std::string> converted = Utf8ToCp932(character);
        text += converted ? *converted : std::string(character);
        pos += character.size();
    }
    return text;
}

} // namespace

int WriteSettingDocument(const std::string& csvPath, uint32_t sectionMask, const std::string& objectNumbers,
                         DocPathList* typFiles, DocPathList* sysFiles)
{
    DocumentContext context;
    if (sysFiles && !sysFiles->empty()) {
        char version[kVersionTextSize + 1] = {};
        uint8_t endian = 0;
        const int result = ReadSystemFileVersion(sysFiles->front(), version, endian);
        if (result == kResultOk) {
            int cause = 0;
            const HandOver handOver =
                HandOverToVersionLibrary(version, csvPath, sectionMask, objectNumbers, typFiles, sysFiles, cause);
            if (handOver != HandOver::Here)
                return cause;
        } else if (result != kResultSameVersion) {
            return result == kResultSourceNotOpenable ? kCauseSystemFileNotReadable : kCauseSystemFileTooShort;
        }
        context.swap = endian;
    }

    // The document is written to a replacement of the file at the path (a link followed to
    // the file it names, a named pipe, a device or a folder there refused), whose temporary
    // goes on every way out but the one that puts it in that file's place. A new document
    // takes the mode a plain create gives.
    constexpr mode_t kPlainCreateMode = 0666; // less the umask, as fopen makes a file
    FileReplacement replacement;
    if (!replacement.Begin(csvPath, nullptr, LinkAtPath::Follow, kPlainCreateMode))
        return errno;
    // Declared after the replacement, so closed before an abandoned temporary goes.
    CStdioFile file;
    if (!file.OpenWriteOn(replacement.Fd()))
        return errno;
    // The cause of the first write that failed (a full disk), taken as the writers of the file
    // or object type that met it return, before the next file is looked for.
    int writeCause = 0;
    const auto noteWriteFailure = [&file, &writeCause] {
        if (!file.Good() && writeCause == 0)
            writeCause = errno != 0 ? errno : EIO;
    };

    if (sysFiles) {
        std::vector<uint8_t> record;
        for (const std::string& path : *sysFiles) {
            const std::optional<size_t> read = ReadRecordFile(path, record, kSystemSize);
            if (read && *read > 0) {
                errno = 0;
                DocumentSystemFile(record, sectionMask, file, context);
                noteWriteFailure();
            }
        }
    }

    DocPathList numbers;
    AppendObjectNumbers(numbers, objectNumbers);
    ObjectImages images;
    if (typFiles) {
        for (const std::string& path : *typFiles) {
            if (IsChosenObjectNumber(numbers, path)) {
                errno = 0;
                DocumentObjectType(path, sectionMask, file, context, images);
                noteWriteFailure();
            }
        }
    }

    // The document replaces an older one only once it is whole on disk. A write that failed
    // is the cause; else the failed close or replace leaves its own in errno.
    errno = 0;
    if (file.Close() && replacement.Finish() && replacement.Commit())
        return 0;
    const int replaceCause = errno;
    if (writeCause != 0)
        return writeCause;
    return replaceCause != 0 ? replaceCause : EIO;
}

void AppendObjectNumbers(DocPathList& numbers, const std::string& spec)
{
    ForEachSelectedObjects(spec, [&numbers](std::string_view text, int32_t first, int32_t last, bool range) {
        if (!range) {
            numbers.emplace_back(text);
            return;
        }
        for (int32_t k = first; k <= last; ++k)
            numbers.push_back(Format("%03d", static_cast<int>(k)));
    });
}

bool IsChosenObjectNumber(const DocPathList& numbers, const std::string& path)
{
    const int32_t number = ParseLong32(TitleOfName(FileNameOf(path)));
    for (const std::string& entry : numbers)
        if (ParseLong32(entry) == number)
            return true;
    return false;
}

void WriteObjtypeHeader(const BYTE*, UINT, CStdioFile* out, const std::string& typPath)
{
    std::string cell = "<<";
    cell += GetLabelText(kLabelObjtypeNumber);
    cell += ' ';
    cell += NameAsDocumentText(TitleOfName(FileNameOf(typPath)));
    cell += ">>";
    WriteDocLine(out, 0, {cell});
}
