#pragma once
// The base of every record converter: one class per binary record of the setting data,
// with three operations in this slot order. ToText writes the record as key=value lines,
// FromText fills it from a key map, SwapBytes converts its byte order in place.
#include <cstdint>
#include <string>

#include "dll/engine/param_text.h"
#include "platform/stdio_file.h"

class CRecordConv {
public:
    CRecordConv() = default;
    virtual ~CRecordConv() = default;
    CRecordConv(const CRecordConv&) = default;
    CRecordConv& operator=(const CRecordConv&) = default;

    // swap: exactly 1 when the record at data is in the sensor's byte order, so every
    // multi-byte value is reversed before it is printed; any other value means PC order.
    // key: the record's complete key as the parent built it ("" for the root of a file,
    // whose converter then starts the key with its record name). index: the selector of a
    // union (or the mode of a record that follows its owner's mode), else -1.
    virtual void ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int index) = 0;
    // Fills the record at data from map by the same keys. swap exactly 1: every multi-byte
    // value stored, read or kept, ends in the sensor's byte order.
    virtual void FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key, int index) = 0;
    // Converts every multi-byte field in place; twice restores the record. Only unions
    // consult flag and index: flag 1 says the selector in index is in the sensor's order.
    // Returns the last value converted where a shared body says so; no caller uses it.
    virtual int SwapBytes(void* data, int flag, int index) = 0;

    // The camera (0 or 1) that the modules of the object type being read use when their
    // text names none; parents hand theirs to each child before the child's FromText.
    int32_t DefaultCamera() const { return defaultCamera_; }
    void SetDefaultCamera(int32_t camera) { defaultCamera_ = camera; }
    void CopyDefaultCamera(const int32_t* parentDefaultCamera)
    {
        if (parentDefaultCamera)
            defaultCamera_ = *parentDefaultCamera;
    }
    const int32_t* DefaultCameraWord() const { return &defaultCamera_; }

    // Shared SwapBytes bodies: each converts fixed fields at the record's start and ignores
    // flag and index.
    static int SwapNothing(void* data, int flag, int index);
    static int SwapOneShort(void* data, int flag, int index);     // the 16-bit value at 0
    static int SwapSecondShort(void* data, int flag, int index);  // only the 16-bit value at 2
    static int SwapTwoShorts(void* data, int flag, int index);    // 16-bit values at 0, 2
    static int SwapThreeShorts(void* data, int flag, int index);  // 16-bit values at 0, 2, 4
    static int SwapFourShorts(void* data, int flag, int index);   // 16-bit values at 0 to 6
    static int SwapFiveShorts(void* data, int flag, int index);   // 16-bit values at 0 to 8
    static int SwapSixShorts(void* data, int flag, int index);    // 16-bit values at 0 to 10
    static int SwapOneLong(void* data, int flag, int index);      // the 32-bit value at 0
    static int SwapTwoLongs(void* data, int flag, int index);     // 32-bit values at 0, 4
    static int SwapFourLongs(void* data, int flag, int index);    // 32-bit values at 0 to 12
    static int SwapBitFieldWord(void* data, int flag, int index); // bit-field word at 0

private:
    // Set before any reader uses it (by the text-to-binary conversion and from parent to
    // child); 0 until then.
    int32_t defaultCamera_ = 0;
};
