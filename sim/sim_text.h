#pragma once
// Bytes from the wire as one line of text for a report or the journal.
#include <string>
#include <string_view>

// C escapes for everything but printable ASCII (\r, \n, \", \\ and \xHH), so the text
// stays one line.
std::string Escaped(std::string_view bytes);
