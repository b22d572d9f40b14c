#pragma once
// Environment settings for one test: a variable set (or removed) for a scope, and a fresh
// lock folder, so parallel tests never meet over a program's lock.
#include <cstdlib>
#include <string>

#include "platform/runtime_folder.h"
#include "tests/support/temp_folder.h"

class ScopedVariable {
public:
    // A null value removes the variable for the scope.
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            previous_ = old;
            had_ = true;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (had_)
            ::setenv(name_, previous_.c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::string previous_;
    bool had_ = false;
};

class ScopedLockFolder {
public:
    const std::string& Path() const { return folder_.Path(); }

private:
    TempFolder folder_;
    ScopedVariable variable_{kLockFolderVariable, folder_.Path().c_str()};
};
