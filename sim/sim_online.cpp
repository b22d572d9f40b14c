/*
 * Builds one unrequested text frame, its number padded to six digits.
 */
#include "sim/sim_online.h"

#include "platform/format.h"
#include "sim/sim_frame.h"

std::string SimOnlineFrame(int station, long number)
{
    return EncodeRequest(station, "O00", Format(",%06ld,OK,", number));
}
