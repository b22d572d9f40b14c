#pragma once
// A time-out from the settings store or a settings file that a page's edit cannot show is
// brought to the nearer end of the edit's range, and the user is told so: the page would
// otherwise show, and OK would keep, another time-out than the one loaded without a word.
#include <cstdint>
#include <string>

class CDialog;

// Brings the time-out within 0 to upper; when it was outside, a message box owned by the
// page says what was read (its text as the file or store held it, when that text is the
// time-out's) and what OK will store.
void BringLoadedTimeoutIntoRange(CDialog& page, int& timeout, const std::string& asRead, int32_t upper);
