#include "fuzz/program_fuzz_entries.h"

namespace {

constexpr FuzzEntry kEntries[] = {
    {"link_frame", &FuzzLinkFrame},
    {"result_fields", &FuzzResultFields},
    {"client_reply", &FuzzClientReply},
    {"ini_profile", &FuzzIniProfile},
    {"apx_project", &FuzzApxProject},
    {"pulsewick_settings", &FuzzPulsewickSettings},
    {"image_decoder", &FuzzImageDecoder},
    {"gleanor_dat", &FuzzGleanorDat},
    {"gleanor_dsh", &FuzzGleanorDsh},
    {"gleanor_settings", &FuzzGleanorSettings},
};

} // namespace

std::span<const FuzzEntry> ProgramFuzzEntries()
{
    return kEntries;
}
