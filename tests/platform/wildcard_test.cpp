#include "platform/wildcard.h"

#include <gtest/gtest.h>

namespace {

TEST(Wildcard, WindowsRules)
{
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "noext", true},
        {"*.*", "a.b.c", true},
        {"*.mot", "FPGA.MOT", true},
        {"*.mot", "fpga.mot.bak", false},
        {"multisend??.ini", "MultiSend01.ini", true},
        {"multisend??.ini", "multisend1.ini", false},
        {"multisend??.ini", "multisend123.ini", false},
        {"fpga.mot", "Fpga.Mot", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*", "", true},
        {"?", "", false},
        {"?.txt", "\x83\x41.txt", true},  // one Japanese character is one '?'
        {"\x83\x41*", "\x83\x61x", false}, // its second byte is not folded
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

} // namespace
