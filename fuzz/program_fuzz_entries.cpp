/*
 * Joins the targets listed here with those of GleanorFuzzEntries into one table, built on the
 * first call and kept until the program ends, so that the span handed out stays valid for its
 * callers.
 */
#include "fuzz/program_fuzz_entries.h"

#include <vector>

namespace {

constexpr FuzzEntry kEntries[] = {
    {"link_frame", &FuzzLinkFrame},
    {"result_fields", &FuzzResultFields},
    {"client_reply", &FuzzClientReply},
    {"ini_profile", &FuzzIniProfile},
    {"apx_project", &FuzzApxProject},
    {"pulsewick_settings", &FuzzPulsewickSettings},
    {"image_decoder", &FuzzImageDecoder},
};

} // namespace

std::span<const FuzzEntry> ProgramFuzzEntries()
{
    static const std::vector<FuzzEntry> entries = [] {
        std::vector<FuzzEntry> all(std::begin(kEntries), std::end(kEntries));
        for (const FuzzEntry& entry : GleanorFuzzEntries())
            all.push_back(entry);
        return all;
    }();
    return entries;
}
