#pragma once
// The conversion library as a program meets it: loaded with dlopen, bound by name with
// dlsym, unloaded when the object goes.
#include <dlfcn.h>

#include <string>

class LoadedLibrary {
public:
    explicit LoadedLibrary(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary()
    {
        if (handle_)
            dlclose(handle_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    void* Handle() const { return handle_; }
    void* Symbol(const char* name) const { return dlsym(handle_, name); }
    // The export bound with the type of its declaration: Bind<decltype(&ReadSetupFile)>.
    template <typename Function>
    Function Bind(const char* name) const
    {
        return reinterpret_cast<Function>(Symbol(name));
    }

private:
    void* handle_;
};
