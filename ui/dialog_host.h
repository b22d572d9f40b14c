#pragma once
// Everything that waits for the user goes through a dialog host: message boxes, file
// choosers and modal dialogs. The application is given its host: on the screen the real
// boxes, in a test a host that takes queued answers and keeps what was asked.
#include <cstdint>
#include <optional>
#include <string>

#include <QString>

class CDialog;
class QPrinter;
class QWidget;

// The answers of a dialog or a message box.
enum DialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

// Buttons and icon of a message box.
enum MessageBoxType : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
};

struct MessageBoxRequest {
    QWidget* owner = nullptr; // none: the box has no owner window
    QString text;
    QString caption;
    unsigned type = MB_OK;
    uint32_t textId = 0; // the string-table id of the text, 0 when it came from elsewhere
    // A list that may run longer than the screen (one line per entry): shown beneath the text
    // in a field of its own that scrolls, so that the box stays within the screen.
    QString list;
};

// Options of a file chooser.
enum FileDialogFlags : unsigned {
    OFN_OVERWRITEPROMPT = 0x0002,
    OFN_HIDEREADONLY = 0x0004,
    OFN_PATHMUSTEXIST = 0x0800,
    OFN_FILEMUSTEXIST = 0x1000,
};

struct FileDialogRequest {
    bool save = false; // a save-as chooser; else an open chooser
    QWidget* owner = nullptr;
    QString title;
    QString defaultExtension; // without the dot
    QString defaultFileName;
    QString filter; // "Name (*.ext)|*.ext|...||"
    unsigned flags = 0;
};

// A folder chooser: the folder it opens at, and whether it lists files besides folders
// (only a folder can be chosen either way).
struct FolderDialogRequest {
    QWidget* owner = nullptr;
    QString title;
    std::string initialFolder; // empty: the chooser's own start
    bool includeFiles = false;
};

// A print dialog: without page numbers, selection and print to file; or the printer setup,
// which only chooses the printer and its paper for later prints.
struct PrintDialogRequest {
    QWidget* owner = nullptr;
    bool setupOnly = false;
};

// A colour chooser, opened at the colour the owner holds (a COLORREF number).
struct ColorDialogRequest {
    QWidget* owner = nullptr;
    uint32_t initial = 0;
};

class IDialogHost {
public:
    virtual ~IDialogHost() = default;
    virtual int MessageBox(const MessageBoxRequest& request) = 0;
    // The chosen file's path; nullopt when the user cancelled.
    virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;
    // The chosen folder's path, whole however long; nullopt when the user cancelled.
    virtual std::optional<std::string> ChooseFolder(const FolderDialogRequest& request) = 0;
    // Runs the dialog modally and returns how it ended.
    virtual int RunModal(CDialog& dialog) = 0;
    // Lets the user set up the printer; false when the user cancelled (the printer unchanged).
    virtual bool ChoosePrinter(const PrintDialogRequest& request, QPrinter& printer) = 0;
    // The chosen colour as a COLORREF number; nullopt when the user cancelled.
    virtual std::optional<uint32_t> ChooseColor(const ColorDialogRequest& request) = 0;
};
