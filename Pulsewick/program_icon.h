#pragma once
// Pulsewick's icon: a pulse train on a dark screen, the signal a command goes out as.
#include <QIcon>

QIcon PulsewickProgramIcon();
