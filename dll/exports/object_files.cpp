#include "dll/exports/object_files.h"

#include <algorithm>

#include "dll/exports/setting_texts.h"
#include "dll/objtype/object_inf.h"
#include "dll/objtype/objtype_setting.h"
#include "platform/names.h"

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

std::string FileNameInFolder(const std::string& folder, const std::string& name)
{
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    return FileNameAmong(entries, name);
}

std::string FileNameAmong(const std::vector<FolderEntry>& entries, const std::string& name)
{
    const std::string* found = nullptr;
    for (const FolderEntry& entry : entries) {
        if (entry.isFolder)
            continue;
        if (entry.name == name)
            return name;
        if (!found && EqualsNoCase(entry.name, name))
            found = &entry.name;
    }
    return found ? *found : name;
}

bool AnyNameTwice(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}
