#pragma once
// The two small files beside an object-type file: the object info file (.inf: whether the
// type is registered, and its name) and the reference-image info file (.bif: the registered
// reference image's name, capture mode, resolution and time of registration).
//
// Both are whole files, read from text starting from zero bytes: a missing line leaves 0
// or an empty name. A name holds at most what its field holds with the NUL (32 characters
// in .inf, 18 in .bif); a longer text is cut at a whole character, and a field without a
// NUL is written only as far as that.
#include <cstdint>
#include <cstdio>
#include <string>

#include "dll/engine/record_engine.h"
#include "dll/enums/enum_tables.h"

inline constexpr uint32_t kObjectInfSize = 34;
inline constexpr uint32_t kRefImgInfSize = 52;
inline constexpr uint32_t kOldRefImgInfSize = 48;
// The first data version whose .bif files have the 52-byte layout.
inline constexpr int32_t kRefImgInfResolutionVersion = 3000000;

inline constexpr Field kInfTimeFields[] = {
    row::I32(0, "Year"), row::I32(4, "Month"), row::I32(8, "Day"),
    row::I32(12, "Hour"), row::I32(16, "Min"), row::I32(20, "Sec"),
};
inline constexpr RecordTable kInfTimeTable{"Inf_Time", 24, kInfTimeFields};
class CInfTimeConv final : public CTableConv<kInfTimeTable> {};

inline constexpr Field kObjectInfFields[] = {
    row::U8(0, "Inf_Regist"),
    row::Text(1, "Inf_Name", 33),
};
inline constexpr RecordTable kObjectInfTable{"ObjectInf", kObjectInfSize, kObjectInfFields, "ObjectInf",
                                             ReadStart::ZeroThenPresets};
// Nothing in the record has more than one byte: SwapBytes changes nothing.
class CObjectInfConv final : public CTableConv<kObjectInfTable> {};

inline constexpr Field kRefImgInfFields[] = {
    row::U8(0, "Inf_Regist"),
    row::Text(1, "Inf_Name", 19),
    row::Enum(20, "Inf_Capture", kCameraCaptureEnum),
    row::Enum(24, "Inf_Resolution", kInf_ResolutionEnum),
    row::Rec(28, "Inf_Time", kInfTimeTable),
};
inline constexpr RecordTable kRefImgInfTable{"RefImgInf", kRefImgInfSize, kRefImgInfFields, "RefImgInf",
                                             ReadStart::ZeroThenPresets};

// The .bif layout of data before version 3000000: no resolution, so the time lies 4 bytes
// earlier. Only read, never written.
inline constexpr Field kOldRefImgInfFields[] = {
    row::U8(0, "Inf_Regist"),
    row::Text(1, "Inf_Name", 19),
    row::Enum(20, "Inf_Capture", kCameraCaptureEnum),
    row::Rec(24, "Inf_Time", kInfTimeTable),
};
inline constexpr RecordTable kOldRefImgInfTable{"RefImgInf before 3000000", kOldRefImgInfSize, kOldRefImgInfFields};

class CRefImgInfConv final : public CTableConv<kRefImgInfTable> {
public:
    // Reads a .bif file of the data version whose VersionNO text is version into the
    // 52-byte record: from 3000000 on the record itself, before that the 48-byte layout,
    // moved field by field with the resolution 0 ("512x480") and each word in the byte
    // order of the file. 1 when the whole layout was read; 0 after a short read, with the
    // record untouched.
    int ReadRefImgInf(void* record, std::FILE* file, const std::string& version) const;
};
