#pragma once
// A named pipe in the place of a file that a program reads: the read must end at once with a
// failure, never wait for a writer that does not come.
#include <chrono>
#include <functional>
#include <string>

// Makes a named pipe at `path` and runs `read` in a thread of its own. True when the read
// returned within `bound`. When it did not, the pipe is opened from here for reading and
// writing and closed again, as often as it takes the reader to end, and false is returned: a
// reader that blocks fails its test instead of holding the suite.
bool ReturnsOnNamedPipe(const std::string& path, const std::function<void()>& read,
                        std::chrono::milliseconds bound = std::chrono::seconds(10));
