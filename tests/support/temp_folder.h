#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.
#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path with a trailing '/'.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A temporary folder that stands as the program folder while it lives: the folder `name`
// inside a fresh temporary folder when a name is given (a program placed in a folder of
// that name), else the temporary folder itself.
class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(const std::string& name = {});
    ~ScopedProgramFolder();
    const std::string& Path() const { return path_; }

private:
    TempFolder folder_;
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// Every file and folder below the path, relative to it, sorted.
std::string ListTree(const std::string& path);
