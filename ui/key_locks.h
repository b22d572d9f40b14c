#pragma once
// The lock keys as the keyboard's lights show them, for the frame's indicator panes.

struct KeyLocks {
    bool numLock = false;
    bool scrollLock = false;
};

// Read from the display's keyboard indicators each time; both off where the display tells
// none (a display without them, or no display at all).
KeyLocks CurrentKeyLocks();
