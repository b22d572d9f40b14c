#include "dll/modules/point_shift_parameters.h"

#include "dll/engine/conv_registry.h"
#include "dll/modules/preset_normalise.h"

// A detail mode without a name is written Binary and reads back as Binary, which then
// chooses the form of the point judgements: the normal form holds the mode read back.
RDA_REGISTER_TABLE_CONV(CPointParamConv, &NormalisePresets<kPointParamTable>);
RDA_REGISTER_TABLE_CONV(CShiftParamConv, &NormalisePresets<kShiftParamTable>);
