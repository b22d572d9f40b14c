#pragma once
// The time-out edits of the settings pages hold digits only, whatever the settings they show
// were loaded with: a value outside the edit's range is brought to its nearer end and shown,
// and the value stored is always the number the edit shows. What the user types is held to
// the range by the edit itself (CDigitsEdit with the range's upper end as its bound).
#include <cstdint>

class QLineEdit;

// Shows the value, brought within 0 to upper.
void ShowTimeout(QLineEdit* edit, int64_t value, int32_t upper);
// The number the edit shows; an emptied edit is shown as 0 and gives 0.
int32_t ReadTimeout(QLineEdit* edit);
