#pragma once
// A project folder as the loader saves one: the fixture's setting folder in param/, and the
// project file listing its files with backslashes, one a line, the last without a line end.
#include <string>
#include <vector>

// Writes folder + name + ".apx" and folder + "param/"; the project file's path, or "" when a file
// cannot be written.
std::string WriteDemoProject(const std::string& folder, const std::string& name, const std::vector<int>& objectNumbers);
