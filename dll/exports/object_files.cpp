#include "dll/exports/object_files.h"

#include <algorithm>

#include "dll/exports/setting_texts.h"
#include "dll/objtype/object_inf.h"
#include "dll/objtype/objtype_setting.h"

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

bool AnyNameTwice(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}
