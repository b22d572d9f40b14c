#pragma once
// The product version of a program or library, read from the version record that the
// build stamps into it (platform/version_record.h).
#include <string>
#include <string_view>

// The ProductVersion of the first translation of the file's record that has one; empty
// when the file cannot be read, has no record, or the record is malformed.
std::string GetProductVersion(const std::string& path);

// The running executable's own version, for the About boxes.
std::string GetOwnProductVersion();

// The same answer from the record's bytes alone.
std::string ProductVersionFromRecord(std::string_view record);
