#pragma once
// The converter of the shortcut menu's "UI" field: a 32-bit screen identifier written in
// the text form as the screen's name and read back from it.
#include <cstdint>
#include <string>

#include "dll/engine/record_conv.h"

class CUIEnum : public CRecordConv {
public:
    // One line "key=name"; an identifier without a name writes an empty value. index is
    // not used.
    void ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int index) override;
    // The identifier of the screen the key's text names; a missing key or a text that
    // names no screen keeps the field (byte-reversed when swap is 1). index is not used.
    void FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key, int index) override;
    int SwapBytes(void* data, int flag, int index) override;
};
