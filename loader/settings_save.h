#pragma once
// A save of the loader's dialogs into rda410sp.ini: the keys go into the file together, and
// a save that fails is told with the file and the cause.
#include <functional>

class CRda410spIni;
class CWinApp;
class QWidget;

// Writes the keys through `write` (platform/settings_rewrite.h). On failure the user is told
// "The settings could not be written to rda410sp.ini." after a line that names rda410sp.ini
// (a step on the copy the save writes first is told of the file it is made for) and the
// cause, and the result is false.
bool SaveLoaderSettings(const CWinApp& app, QWidget* owner, const std::function<bool(CRda410spIni&)>& write);
