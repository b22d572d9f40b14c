#pragma once
// gleanor's icon: a histogram with a trend line over it, what the collected results become.
#include <QIcon>

QIcon GleanorProgramIcon();
