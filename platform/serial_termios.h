#pragma once
// The line settings in the kernel's termios2 form, which carries any rate (BOTHER) where
// the classic termios knows only the B constants. Include this instead of <termios.h>:
// the two define the same names.
#include <asm/termbits.h>

#include "platform/serial_settings.h"

// `current` in raw mode (no canonical input, no CR or LF mapping, no echo, no signals, no
// XON/XOFF; the receiver on, modem lines ignored; reads return at once) with the settings
// applied. The settings must be expressible (SerialSettingsExpressible).
termios2 RawTermiosWith(const termios2& current, const SerialSettings& settings);

// Whether the termios a line reports back holds the settings. The rate may differ by the
// 2 % the kernel allows itself when it rounds to what the hardware can divide. A line that
// does not frame characters (a pseudo terminal: its driver keeps 8 data bits without
// parity whatever is asked, and passes bytes unchanged) is held to its rate and stop bits.
bool TermiosHolds(const termios2& line, const SerialSettings& settings, bool framesCharacters);

// The settings a termios holds (parity "none" when it is off, whatever the odd bit says).
SerialSettings SettingsOfTermios(const termios2& line);
