#pragma once
// The form that reading its own text gives a record of a block that writes presets before it
// reads (ReadStart::Presets), where the text cannot carry the record's value: an enumerated
// code whose line reads back as no code (an empty value, or a name the reader does not know)
// takes the preset, or the enumeration's fixed value; the bytes of a union that the member
// its selector names leaves alone take the presets written there. The registration of such a
// block hands it to the tests, which bring drawn and read records into this form:
//
//   RDA_REGISTER_TABLE_CONV(CGraySearchParameterConv, &NormalisePresets<kGraySearchParameterTable>);
//
// A selector or code is taken in whichever byte order names something, so records in either
// order keep what their text carries.
#include <cstdint>

#include "dll/engine/record_table.h"

void NormalisePresetRecord(const RecordTable& table, uint8_t* record);

template <const RecordTable& Table>
void NormalisePresets(uint8_t* record)
{
    NormalisePresetRecord(Table, record);
}
