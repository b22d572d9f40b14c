#include "dll/exports/object_files.h"

#include <algorithm>

#include "dll/exports/setting_texts.h"
#include "dll/objtype/object_inf.h"
#include "dll/objtype/objtype_setting.h"
#include "platform/find_files.h"
#include "platform/name_chars.h"
#include "platform/names.h"

namespace {

// The place of the name's last dot as the characters of the name are walked; npos when none.
size_t LastDotOf(std::string_view name)
{
    size_t last = std::string_view::npos;
    for (size_t at = FindInName(name, "."); at != std::string_view::npos; at = FindInName(name, ".", at + 1))
        last = at;
    return last;
}

} // namespace

ObjectFileNames NamesOf(ObjectFileKind kind)
{
    switch (kind) {
    case ObjectFileKind::ObjectInf:
        return {".inf", kInfTextSuffix, kObjectInfSize};
    case ObjectFileKind::Objtype:
        return {".typ", kTypTextSuffix, kObjtypeSettingSize};
    case ObjectFileKind::RefImgInf:
        break;
    }
    return {".bif", kBifTextSuffix, kRefImgInfSize};
}

std::string_view TitleOfName(std::string_view name)
{
    return name.substr(0, LastDotOf(name));
}

std::string_view ExtensionOfName(std::string_view name)
{
    const size_t dot = LastDotOf(name);
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string FileNameInFolder(const std::string& folder, const std::string& name)
{
    const std::string found = FindListedName(folder, name, EntryKind::File);
    return found.empty() ? name : found;
}

std::string FileNameAmong(const std::vector<FolderEntry>& entries, const std::string& name)
{
    const FolderEntry* found = FindListedEntry(entries, name, EntryKind::File);
    return found ? found->name : name;
}

bool AnyNameTwice(std::vector<std::string> names)
{
    // Sorted in the order of the listings, names that are one without regard to case lie side by side.
    std::sort(names.begin(), names.end(), NameLess());
    return std::adjacent_find(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
               return EqualsNoCase(a, b);
           }) != names.end();
}
