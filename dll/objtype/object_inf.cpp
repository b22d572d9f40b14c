/*
 * Registers the info records' converters and reads a reference-image info file of either layout
 * into the current record. The version decides how many bytes are read; they go into a local
 * buffer first, and an old layout is then moved across by key.
 */
#include "dll/objtype/object_inf.h"

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "dll/engine/conv_registry.h"
#include "platform/numbers.h"

RDA_REGISTER_TABLE_CONV(CInfTimeConv);
RDA_REGISTER_TABLE_CONV(CObjectInfConv);
RDA_REGISTER_TABLE_CONV(CRefImgInfConv);

namespace {

// Each field of the old layout into the field of the same key; the name as text, so a name
// without its NUL never runs past its field.
void MoveOldLayout(const uint8_t* old, uint8_t* record)
{
    // The old layout has no resolution to copy, so that field keeps this zero.
    std::memset(record, 0, kRefImgInfSize);
    for (const Field& row : kOldRefImgInfFields) {
        const std::optional<FieldRef> to = FindField(kRefImgInfTable, row.key);
        if (!to)
            continue;
        // The old row sets the size: Inf_Time moves as one 24-byte piece from offset 24 to 28.
        const uint32_t size = FieldElementSize(row);
        const uint8_t* from = old + row.offset;
        if (row.type == FieldType::Text)
            StoreText(record + to->Offset(), size, row.fit,
                      std::string_view(reinterpret_cast<const char*>(from), size));
        else
            std::memcpy(record + to->Offset(), from, size);
    }
}

} // namespace

int CRefImgInfConv::ReadRefImgInf(void* record, std::FILE* file, const std::string& version) const
{
    if (!record || !file)
        return 0;
    // Version 2999999 reads 48 bytes, 3000000 reads 52.
    const bool oldLayout = ParseLong32(version) < kRefImgInfResolutionVersion;
    const size_t wanted = oldLayout ? kOldRefImgInfSize : kRefImgInfSize;
    std::array<uint8_t, kRefImgInfSize> read{};
    if (std::fread(read.data(), 1, wanted, file) != wanted)
        return 0;
    if (oldLayout)
        MoveOldLayout(read.data(), static_cast<uint8_t*>(record));
    else
        std::memcpy(record, read.data(), kRefImgInfSize);
    return 1;
}
