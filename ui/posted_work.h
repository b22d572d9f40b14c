#pragma once
// Work posted to the GUI thread for later (a window's queued command or notice, the link
// queue's wake-up) waits while a long piece of work on that thread lets the window system
// paint between its slices, so that nothing the long work depends on changes under it. Held
// work runs once the last hold has ended, in the order it was posted, each piece only while
// its receiver lives.
#include <functional>

class QObject;

class CPostedWorkHold {
public:
    CPostedWorkHold();
    ~CPostedWorkHold();
    CPostedWorkHold(const CPostedWorkHold&) = delete;
    CPostedWorkHold& operator=(const CPostedWorkHold&) = delete;
};

// Whether a hold lives now.
bool PostedWorkHeld();

// Where posted work arrives on the GUI thread: it runs now unless a hold lives or held work
// still waits, in which case it waits behind that.
void RunPostedWork(QObject* receiver, std::function<void()> work);
