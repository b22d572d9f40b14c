#pragma once
// scribent's icon: a sheet with the rows and columns of the setting document it writes.
#include <QIcon>

QIcon ScribentProgramIcon();
