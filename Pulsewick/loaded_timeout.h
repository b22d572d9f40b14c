#pragma once
// A time-out from the settings store or a settings file that a page's edit cannot show is
// brought to the nearer end of the edit's range, and the user is told so: the page would
// otherwise show, and OK would keep, another time-out than the one loaded without a word; and
// a time-out below 0 in force would fail every send at once.
#include <cstdint>
#include <limits>
#include <string>

class CWinApp;
class QWidget;

// The ranges of the pages' time-out edits: the COM page's edit holds five digits, the
// Ethernet page's any time-out the settings record holds.
inline constexpr int32_t kComTimeoutMax = 99999;
inline constexpr int32_t kEthernetTimeoutMax = std::numeric_limits<int32_t>::max();

// Brings the time-out within 0 to upper; when it was outside, the message `textId` (owned by
// `owner`, none for a box before any window) says what was read (its text as the file or store
// held it, when that text is the time-out's), the range and what is taken in its place.
void BringLoadedTimeoutIntoRange(const CWinApp& app, QWidget* owner, uint32_t textId, int& timeout,
                                 const std::string& asRead, int32_t upper);
