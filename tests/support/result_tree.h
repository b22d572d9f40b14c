#pragma once
// What tests read of gleanor's result tree.
#include <string>

#include "platform/system_time.h"

// The whole records of every .dat below the folder (each a 16-byte arrival time and a 4-byte
// length before its data); each pair's .cnt (four bytes, least significant first) must count
// those of its .dat, and a pair whose numbers differ is a test failure.
int CountPairRecords(const std::string& folder);

// One .dat record as the writer stores it: the arrival time's eight words and the data's
// length (least significant byte first), then the data.
std::string DatRecord(const SystemTime& time, const std::string& data);
