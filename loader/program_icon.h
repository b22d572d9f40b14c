#pragma once
// The loader's icon: a sensor head with its lens, drawn rather than loaded, at the sizes a
// window's title bar and the about box ask for.
#include <QIcon>

QIcon LoaderProgramIcon();
