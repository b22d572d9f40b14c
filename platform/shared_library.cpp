#include "platform/shared_library.h"

#include <dlfcn.h>

#include "platform/find_files.h"

std::vector<FolderEntry> FindLibraryFiles(const std::string& folder, std::string_view pattern)
{
    std::vector<FolderEntry> libraries;
    if (folder.empty() || pattern.empty())
        return libraries;
    for (FolderEntry& entry : FindFiles(folder + std::string(pattern))) {
        // FileExists asks for a regular file, following a link: a pipe, a device, a socket or a
        // folder of a library's name is passed over.
        if (!entry.isFolder && FileExists(folder + entry.name))
            libraries.push_back(std::move(entry));
    }
    return libraries;
}

void* LoadListedLibrary(const std::string& folder, std::string_view name, std::string* listedName,
                        std::string* loadError)
{
    if (listedName)
        listedName->clear();
    if (loadError)
        loadError->clear();
    // The name is matched as a pattern of its own: a name holding no wildcard matches itself
    // without regard to case.
    if (name.find_first_of("*?") != std::string_view::npos)
        return nullptr;
    const std::vector<FolderEntry> libraries = FindLibraryFiles(folder, name);
    const FolderEntry* listed = FindListedEntry(libraries, name, EntryKind::File);
    if (!listed)
        return nullptr;
    if (listedName)
        *listedName = listed->name;
    const std::string path = folder + listed->name;
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // Taken at once: the text is the thread's last and the next call replaces it. The loader
        // puts the path in front ("<path>: file too short"); the caller names the file itself.
        const char* text = ::dlerror();
        if (loadError && text) {
            std::string_view words(text);
            if (words.starts_with(path) && words.substr(path.size()).starts_with(": "))
                words.remove_prefix(path.size() + 2);
            *loadError = words;
        }
        return nullptr;
    }
    return library;
}

void FreeLibrary(void* library)
{
    if (library)
        ::dlclose(library);
}

void* LibrarySymbol(void* library, const char* name)
{
    return library && name ? ::dlsym(library, name) : nullptr;
}
