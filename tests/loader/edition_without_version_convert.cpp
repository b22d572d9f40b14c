// A test edition of the conversion library that binds (it exports EndianConvert) but holds no
// VersionConvert: setting data cannot be brought to a sensor's data version with it.
#include "dll/exports/exports.h"

extern "C" int EndianConvert(const char*, const char*)
{
    return 0;
}
