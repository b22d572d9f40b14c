#pragma once
// The form that reading its own text gives a record of a block that writes presets before it
// reads (ReadStart::Presets), where the text cannot carry the record's value: an enumerated
// code without a name takes what its line reads back as (the fixed name's code, the preset
// or the enumeration's fixed value); the bytes of a union that the member its selector names
// leaves alone take the presets written there (PresetNamelessCodes). The registration of
// such a block hands it to the tests, which bring drawn and read records into this form:
//
//   RDA_REGISTER_TABLE_CONV(CGraySearchParameterConv, &NormalisePresets<kGraySearchParameterTable>);
//
// A selector or code is taken in whichever byte order names something, so records in either
// order keep what their text carries.
#include <cstdint>

#include "dll/engine/record_engine.h"

template <const RecordTable& Table>
void NormalisePresets(uint8_t* record)
{
    PresetNamelessCodes(Table, record);
}
