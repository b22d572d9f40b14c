#pragma once
// The list of record converters that the tests walk: every converter joins it with one line
// beside its table, in the record's own source, so the table check and the text and
// byte-order properties cover it without new test code:
//
//   RDA_REGISTER_TABLE_CONV(CPointXYConv);
//   RDA_REGISTER_TABLE_CONV(CSystemConv, &NormaliseSystem);
//   RDA_REGISTER_UNION_CONV(CTargetConv);
//   RDA_REGISTER_UNION_CONV(CModuleParameterConv, &NormaliseModuleParameter);
//   RDA_REGISTER_CODE_CONV(CUIEnum, &NamedScreenIds);
#include <cstdint>
#include <vector>

#include "dll/engine/enum_def.h"
#include "dll/engine/record_engine.h"

struct ConvRegistration {
    const char* name;  // the class name
    uint32_t size;     // bytes of its record
    ConvFactory make;
    // What the tests draw records from, exactly one of: the table, or for a union converter
    // its members (index selects), or for an enumeration converter its codes, or for a
    // converter of one 32-bit code in the record's byte order the codes it writes by name
    // (a missing key, or a text that names none, keeps the field).
    const RecordTable* table = nullptr;
    const UnionTable* unionTable = nullptr;
    const EnumDef* enumDef = nullptr;
    std::vector<int32_t> (*codes)() = nullptr;
    // Brings a drawn record into the form the converter always gives it where its table
    // cannot say so (a version text that FromText rewrites, a checksum that SwapBytes
    // recomputes); nullptr when the table says it all.
    void (*normalise)(uint8_t* record) = nullptr;
    // The same for a union whose members have normal forms of their own: the index it is
    // called with (in either byte order) names the member.
    void (*normaliseMember)(uint8_t* record, int index) = nullptr;
};

// In the order of registration (the order of static initialisation: not meaningful).
const std::vector<ConvRegistration>& RegisteredConverters();
// The entry of the converter that make builds; nullptr when it is not registered.
const ConvRegistration* RegisteredConverterOf(ConvFactory make);

struct ConvRegistrar {
    explicit ConvRegistrar(const ConvRegistration& entry);
};

// Entries of the three kinds of converter; Conv is the converter class.
template <class Conv>
ConvRegistration TableConvEntry(const char* name, void (*normalise)(uint8_t*) = nullptr)
{
    return {name, Conv::kTable.size, &MakeConv<Conv>, &Conv::kTable, nullptr, nullptr, nullptr, normalise};
}

template <class Conv>
ConvRegistration UnionConvEntry(const char* name, void (*normaliseMember)(uint8_t*, int) = nullptr)
{
    return {name,    Conv::kUnion.size, &MakeConv<Conv>, nullptr, &Conv::kUnion,
            nullptr, nullptr,           nullptr,         normaliseMember};
}

template <class Conv>
ConvRegistration EnumConvEntry(const char* name)
{
    const uint32_t size = Conv::kDef.width == EnumWidth::Byte ? 1 : 4;
    return {name, size, &MakeConv<Conv>, nullptr, nullptr, &Conv::kDef, nullptr, nullptr};
}

template <class Conv>
ConvRegistration CodeConvEntry(const char* name, std::vector<int32_t> (*codes)())
{
    return {name, 4, &MakeConv<Conv>, nullptr, nullptr, nullptr, codes, nullptr};
}

// The registration of one converter under its class name, spelled once.
#define RDA_REGISTER_TABLE_CONV(Conv, ...)                                                         \
    namespace {                                                                                    \
    const ConvRegistrar Conv##Registration{TableConvEntry<Conv>(#Conv __VA_OPT__(, ) __VA_ARGS__)}; \
    }                                                                                              \
    static_assert(true)

#define RDA_REGISTER_UNION_CONV(Conv, ...)                                                         \
    namespace {                                                                                    \
    const ConvRegistrar Conv##Registration{UnionConvEntry<Conv>(#Conv __VA_OPT__(, ) __VA_ARGS__)}; \
    }                                                                                              \
    static_assert(true)

#define RDA_REGISTER_CODE_CONV(Conv, codes)                                     \
    namespace {                                                                 \
    const ConvRegistrar Conv##Registration{CodeConvEntry<Conv>(#Conv, codes)}; \
    }                                                                           \
    static_assert(true)
