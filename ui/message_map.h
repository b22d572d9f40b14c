#pragma once
// A dialog's message map: a table from command id to handler, and a table from control
// id to the string that gives its caption when the dialog opens.
#include <cstdint>
#include <span>

template <typename Dialog>
struct CommandEntry {
    int id;
    void (Dialog::*handler)();
};

// Runs the handler of the id; false when the table has none.
template <typename Dialog>
bool DispatchCommand(std::span<const CommandEntry<Dialog>> map, Dialog& dialog, int id)
{
    for (const auto& entry : map) {
        if (entry.id == id) {
            (dialog.*entry.handler)();
            return true;
        }
    }
    return false;
}

struct CaptionEntry {
    int controlId;
    uint32_t stringId;
};
