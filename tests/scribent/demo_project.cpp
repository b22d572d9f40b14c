/*
 * Builds the setting folder under param/, then lists that folder to write the project file, so the
 * names come from the disk and not from objectNumbers.
 */
#include "tests/scribent/demo_project.h"

#include "platform/files.h"
#include "tests/dll/setting_folder_fixture.h"

std::string WriteDemoProject(const std::string& folder, const std::string& name, const std::vector<int>& objectNumbers)
{
    const std::string param = folder + "param/";
    if (!CreateFolders(param) || !setting_fixture::BuildSettingFolder(param, true, objectNumbers))
        return {};
    std::vector<FolderEntry> entries;
    if (!ListFolder(param, entries))
        return {};
    std::string lines;
    for (const FolderEntry& entry : entries) {
        // The break goes before every entry but the first.
        if (!lines.empty())
            lines += '\n';
        lines += "param\\" + entry.name;
    }
    const std::string path = folder + name + ".apx";
    return WriteWholeFile(path, lines) ? path : std::string();
}
