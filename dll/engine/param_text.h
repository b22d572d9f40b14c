#pragma once
// The text form of setting data: one "key=value" line per leaf field, the key builder,
// the line writers and readers, and the key map that holds one text file for reading.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/stdio_file.h"

// Key to value of one text file; keys compare exactly.
using ParamKeyMap = std::unordered_map<std::string, std::string>;

// Reader results.
enum ParamReadResult : int {
    kParamFound = 0,
    kParamNotFound = 1,   // target unchanged
    kParamBadArgs = 2,    // empty key part or missing target/map: nothing looked up
};

// prefix "." name ["_" i] ["_" j]; without the "." when prefix is empty.
std::string MakeParamKey(const std::string& prefix, const std::string& name, int i = -1, int j = -1);

// Writers: 1 when the line was written, 0 (nothing written) on an empty prefix or name
// or a missing value or file. "_" index is added only for index >= 0.
int WriteParamString(const std::string& prefix, const std::string& name, const char* value, CStdioFile* out,
                     int index = -1);
int WriteParamInt(const std::string& prefix, const std::string& name, int value, CStdioFile* out, int index = -1);
int WriteParamBool(const std::string& prefix, const std::string& name, uint8_t value, CStdioFile* out,
                   int index = -1);
int WriteParamDouble(const std::string& prefix, const std::string& name, double value, CStdioFile* out,
                     int index = -1);
int WriteParamFloat(const std::string& prefix, const std::string& name, float value, CStdioFile* out,
                    int index = -1);
int WriteParamLine(const std::string& key, const char* value, CStdioFile* out);

// Readers: assign the target only when the key is found (ParamReadResult).
int ReadParamString(const std::string& prefix, const std::string& name, std::string* target, const ParamKeyMap* map,
                    int index = -1);
int ReadParamInt(const std::string& prefix, const std::string& name, int* target, const ParamKeyMap* map,
                 int index = -1);
int ReadParamBool(const std::string& prefix, const std::string& name, uint8_t* target, const ParamKeyMap* map,
                  int index = -1);
int ReadParamDouble(const std::string& prefix, const std::string& name, double* target, const ParamKeyMap* map,
                    int index = -1);
int ReadParamFloat(const std::string& prefix, const std::string& name, float* target, const ParamKeyMap* map,
                   int index = -1);
int ReadParamLine(const std::string& key, std::string* target, const ParamKeyMap* map);

// Value encodings shared by the writers and readers above and by the record engine.
std::string FormatParamBool(uint8_t value);    // "TRUE" / "FALSE"
uint8_t ParseParamBool(const std::string& text); // 0 for exactly "FALSE", else 1
std::string FormatParamDouble(double value);   // "%f" of value x 1000.0
double ParseParamDouble(const std::string& text); // atof(text) x 0.001

// Empties the map, then stores every line of the file: key before the first "=" (leading
// "=" skipped), value after it; a later equal key wins; nothing is trimmed; a line
// without "=" carries no key and is skipped.
void ReadParamKeyMap(CStdioFile* in, ParamKeyMap* map);
void ParseParamKeyLine(const std::string& line, ParamKeyMap* map);
