#pragma once
// What gleanor's settings dialogs share: the folder chooser (the window layer's folder browser
// with a title, opening at the folder last given to it until ClearChooseFolderStart forgets
// that folder) and their message boxes.
#include <cstdint>
#include <string>

#include <QString>

class CWinApp;
class QWidget;
struct SettingsWriteFailure;

enum ChooseFolderResult : int {
    CHOOSE_FOLDER_FAILED = 0,    // no chooser, or the choice has no path
    CHOOSE_FOLDER_CHOSEN = 1,    // `folder` holds the chosen folder's full path
    CHOOSE_FOLDER_CANCELLED = 2,
};

// A non-empty initial folder becomes the folder the chooser opens at, this time and later.
int ChooseFolder(CWinApp& app, QWidget* owner, const QString& title, const std::string& initialFolder,
                 std::string& folder);
void ClearChooseFolderStart();

// A message box of the text with `more` behind it and the caption, both by string id.
int OptionMessageBox(CWinApp& app, QWidget* owner, uint32_t textId, uint32_t captionId, unsigned type,
                     const QString& more = {});
// Tells that the settings file of that name in the program folder could not be written, with
// the file that failed and why where the failure holds a cause.
void ReportSettingsNotWritten(CWinApp& app, QWidget* owner, const char* fileName, uint32_t captionId,
                              const SettingsWriteFailure& failure);
