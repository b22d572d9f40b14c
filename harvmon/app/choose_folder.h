#pragma once
// What gleanor's settings dialogs share: the folder chooser (the window layer's folder browser
// with a title, opening at the folder last given to it until ClearChooseFolderStart forgets
// that folder) and their message boxes.
#include <cstdint>
#include <string>
#include <vector>

#include <QString>

class CWinApp;
class QWidget;
struct SettingsWriteFailure;
struct WriterFailure;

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
// A box of the text of `textId` under the caption of a save error, each failure's step, file
// and cause on a line of its own after it; the files of one folder that refuses new files,
// failing alike, make one line.
void ReportWriteFailures(CWinApp& app, QWidget* owner, uint32_t textId, const std::vector<WriterFailure>& failures);
// Tells that the settings file of that name in the program folder could not be written, with
// the file that failed and why where the failure holds a cause.
void ReportSettingsNotWritten(CWinApp& app, QWidget* owner, const char* fileName, uint32_t captionId,
                              const SettingsWriteFailure& failure);
