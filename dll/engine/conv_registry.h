#pragma once
// The list of record converters that the tests walk: every converter joins it with one line
// in its own file, so the table check and the text and byte-order properties cover it
// without new test code:
//
//   namespace {
//   const ConvRegistrar registerPointXY{TableConvEntry<CPointXYConv>("CPointXYConv")};
//   }
#include <cstdint>
#include <vector>

#include "dll/engine/enum_def.h"
#include "dll/engine/record_engine.h"

struct ConvRegistration {
    const char* name;  // the class name
    uint32_t size;     // bytes of its record
    ConvFactory make;
    // What the tests draw records from: the table, or for a union converter its members
    // (index selects), or for an enumeration converter its codes. None: random bytes only.
    const RecordTable* table = nullptr;
    const UnionTable* unionTable = nullptr;
    const EnumDef* enumDef = nullptr;
    // Brings a drawn record into the form the converter always gives it where its table
    // cannot say so (a version text that FromText rewrites, a checksum that SwapBytes
    // recomputes); nullptr when the table says it all.
    void (*normalise)(uint8_t* record) = nullptr;
};

// In the order of registration (the order of static initialisation: not meaningful).
const std::vector<ConvRegistration>& RegisteredConverters();

struct ConvRegistrar {
    explicit ConvRegistrar(const ConvRegistration& entry);
};

// Entries of the three kinds of converter; Conv is the converter class.
template <class Conv>
ConvRegistration TableConvEntry(const char* name, void (*normalise)(uint8_t*) = nullptr)
{
    return {name, Conv::kTable.size, &MakeConv<Conv>, &Conv::kTable, nullptr, nullptr, normalise};
}

template <class Conv>
ConvRegistration UnionConvEntry(const char* name)
{
    return {name, Conv::kUnion.size, &MakeConv<Conv>, nullptr, &Conv::kUnion, nullptr, nullptr};
}

template <class Conv>
ConvRegistration EnumConvEntry(const char* name)
{
    const uint32_t size = Conv::kDef.width == EnumWidth::Byte ? 1 : 4;
    return {name, size, &MakeConv<Conv>, nullptr, nullptr, &Conv::kDef, nullptr};
}
