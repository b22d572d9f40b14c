#pragma once
// The clock of Pulsewick's exchanges on the screen: its waits run the window event loop, so
// the dialog repaints and takes input while an exchange waits for the sensor.
#include "Pulsewick/serial_line.h"

class CWindowLinkClock : public CSteadyLinkClock {
public:
    void Wait(int milliseconds) override;
    void Breathe() override;
};
