#pragma once
// What the parts of the simulator's command line share: how an option is taken and how a
// number is read.
#include <string>

enum class SimOptionRead {
    notMine, // the argument is not an option of this part
    taken,   // read, with its value if it has one
    bad,     // an option of this part with a missing or bad value; `error` says which
};

// A decimal number from low to high, the whole text and nothing else.
bool ReadDecimal(const char* text, long low, long high, long& value);

// The value behind the option at argv[i], moving i on to it; nullptr with `error` set when
// the option is the last argument.
const char* TakeValue(int argc, char** argv, int& i, std::string& error);

// The message for an option whose value is refused.
std::string BadValue(const char* name, const char* value);
