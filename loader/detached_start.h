#pragma once
// Starts another program beside the loader without waiting for it.
#include <string>

// Runs the program at the path, given by the bytes of its name, without arguments; the
// loader never waits for it and leaves nothing behind when it ends. False when no process
// could be made; a program that cannot be run ends at once.
bool StartDetached(const std::string& path);
