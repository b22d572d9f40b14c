/*
 * Counts the records of a result tree while checking it, and builds the bytes of one record. The
 * count walks folders depth first, holds each .dat against the .cnt beside it through
 * expectations, and adds up what it finds, so a mismatch fails the test but the walk goes on.
 */
#include "tests/support/result_tree.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"

// The folder must end in '/', since names are appended to it directly; one that cannot be listed
// counts as 0.
int CountPairRecords(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries))
        return 0;
    int total = 0;
    for (const FolderEntry& entry : entries) {
        if (entry.isFolder) {
            total += CountPairRecords(folder + entry.name + "/");
            continue;
        }
        if (entry.name.size() < 4 || entry.name.compare(entry.name.size() - 4, 4, ".dat") != 0)
            continue;
        std::string data, count;
        EXPECT_TRUE(ReadWholeFile(folder + entry.name, data));
        EXPECT_TRUE(ReadWholeFile(folder + entry.name.substr(0, entry.name.size() - 4) + ".cnt", count));
        uint32_t records = 0;
        // A record with 5 data bytes moves the offset from 0 to 25; fewer than 20 bytes left end
        // the loop.
        for (size_t offset = 0; offset + 20 <= data.size(); ++records) {
            uint32_t length = 0;
            std::memcpy(&length, data.data() + offset + 16, 4);
            offset += 20 + length;
            EXPECT_LE(offset, data.size()) << entry.name;
        }
        uint32_t counted = 0;
        EXPECT_EQ(count.size(), 4u) << entry.name;
        if (count.size() == 4)
            std::memcpy(&counted, count.data(), 4);
        EXPECT_EQ(counted, records) << folder + entry.name;
        total += static_cast<int>(records);
    }
    return total;
}

std::string DatRecord(const SystemTime& time, const std::string& data)
{
    std::string bytes;
    const uint16_t words[8] = {time.year, time.month, time.dayOfWeek, time.day,
                               time.hour, time.minute, time.second, time.milliseconds};
    for (const uint16_t word : words) {
        // Low byte first: the year 2024 (0x07E8) is stored as E8 07.
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((length >> shift) & 0xFF);
    return bytes + data;
}
