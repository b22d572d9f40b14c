#pragma once
// The two library globals through which a text-to-binary conversion tells deeply nested
// readers what they read: the data version of the text (the VersionNO of the system.txt
// being read) and the module table of the object type being read. One conversion at a time.
#include <cstdint>
#include <string>

// Clears the 16 bytes of TextVersion and stores at most 15 characters of version in it.
void SetTextVersion(const std::string& version);
// TextVersion up to its terminating NUL; "" before the first SetTextVersion.
std::string GetTextVersion();
// TextVersion as readers compare it: its leading decimal number, 0 when there is none.
int32_t TextVersionNumber();
// Whether that number lies strictly between above and below; a below of INT32_MAX is no
// bound at all, so a version that saturated to it still lies below it.
bool TextVersionBetween(int32_t above, int32_t below);

// The start of the module table (the Set_Module block) of the object type being read; the
// type code of module i is the int32 at byte 4096 + 4i.
void SetCurrentModuleTable(const void* table);
const void* GetCurrentModuleTable();

// Points CurrentModuleTable at table for the scope and puts the previous value back when
// it ends, so the pointer never outlives the copy it points at (the module table's
// FromText reads into a working copy that is freed when it returns).
class ScopedCurrentModuleTable {
public:
    explicit ScopedCurrentModuleTable(const void* table) : previous_(GetCurrentModuleTable())
    {
        SetCurrentModuleTable(table);
    }
    ~ScopedCurrentModuleTable() { SetCurrentModuleTable(previous_); }
    ScopedCurrentModuleTable(const ScopedCurrentModuleTable&) = delete;
    ScopedCurrentModuleTable& operator=(const ScopedCurrentModuleTable&) = delete;

private:
    const void* previous_;
};
