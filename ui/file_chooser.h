#pragma once
// The file and folder choosers of the screen. A chooser lists its folder through the platform
// layer and shows every name through FileNameToScreen, so a name that the file system holds in
// bytes that are not UTF-8 (one written in code page 932 on another system) is listed, and the
// name chosen or typed is the one on disk.
//
// Keys: Enter on a folder's row opens that folder; Enter on a file's row, in the name field or
// on the accept button accepts; Enter in the folder field lists the folder typed there; Esc and
// the close box cancel. A folder chooser accepts the selected folder, or the listed one when
// none is selected; a double click opens a folder.
//
// A row acted on, by a double click or by Enter on the list with the row selected, is the
// listed folder's entry, whatever was typed into the fields since: the folder field shows
// that folder again and the name field the row's name, and that entry is accepted.
// Otherwise the folder field is the folder acted on: accepting, by the button or by Enter,
// first lists the folder the field holds when that is not the one listed (so a folder typed
// and not yet entered is the one chosen, saved into or opened from), and a folder that cannot
// be listed is told as Enter in the field tells it, with the chooser left open; the up button
// lists the folder above the one the field holds.
//
// A chooser starts in the folder it is given (the one its kind of chooser last listed when it
// was accepted), else in the working folder. A folder that cannot be listed, whether typed into
// the folder field or the name field, opened from its row or from the up button, is told with
// its name and the cause.
//
// A row shows its entry's name through FileNameToScreen (a code page 932 name as its
// characters) and keeps the entry's bytes: a row chosen gives those bytes, and the name field
// keeps them as long as that folder is listed (in another folder the name is its text). The folder field
// and the name field are path fields (ui/path_field.h): the name a row put into the name
// field, or the folder listed, gives its bytes name by name, each name of its path that an
// edit left as it was keeping its own; a name typed is new and UTF-8, never looked up on disk.
#include <string>
#include <string_view>
#include <vector>

#include <QDialog>

#include "ui/dialog_host.h"
#include "ui/string_table.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// One entry of a chooser's list of file types: the text shown and the wildcards it lets through.
struct FileTypeFilter {
    QString text;
    std::vector<std::string> patterns;
};

// The file types of a filter as the programs write it
// ("Name (*.ext)|*.ext|All Files (*.*)|*.*||"); several wildcards of one type are separated by ';'.
std::vector<FileTypeFilter> ParseFileFilter(const QString& filter);

class CFileChooser : public QDialog {
public:
    // `startFolder` empty: the working folder (a folder chooser's own initial folder first).
    CFileChooser(const FileDialogRequest& request, QWidget* owner, LanguageId language,
                 const std::string& startFolder = {});
    CFileChooser(const FolderDialogRequest& request, QWidget* owner, LanguageId language,
                 const std::string& startFolder = {});

    // The path chosen, once the chooser was accepted: a folder's without a trailing '/'.
    const std::string& ChosenPath() const { return chosen_; }
    // The folder listed, ending with '/'.
    const std::string& Folder() const { return folder_; }
    // The folder a chooser of its kind starts in next time, once it was accepted: the one the
    // chosen file lies in, or the one a folder was chosen in.
    std::string FolderToStartIn() const;
    // Lists that folder; false, with nothing changed, when it cannot be read (errno tells why).
    bool GoTo(const std::string& folder);

    QLineEdit* FolderField() const { return folderField_; }
    QToolButton* UpButton() const { return up_; }
    QListWidget* Entries() const { return entries_; }
    QLineEdit* NameField() const { return nameField_; }   // none in a folder chooser
    QComboBox* TypeBox() const { return typeBox_; }       // none in a folder chooser
    QPushButton* AcceptButton() const { return accept_; } // Open, Save or Choose
    QPushButton* CancelButton() const { return cancel_; }
    // The row of the entry of that name (its bytes); none when the folder shows no such entry.
    QListWidgetItem* Row(std::string_view name) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Build(const QString& title, const QString& acceptText);
    void Relist();
    // GoTo, telling the user why a folder cannot be listed; `shown` names it as the user knows it.
    bool GoToOrTell(const std::string& folder, const QString& shown);
    // The folder the folder field holds, in the listed folder unless it starts at the root.
    std::string FieldFolder() const;
    void GoToTyped();
    // Lists the folder the folder field holds unless it is listed already; false, told as
    // GoToOrTell tells it, when it cannot be listed.
    bool GoToFieldFolder();
    void OnRowChanged(QListWidgetItem* row);
    void OpenRow(QListWidgetItem* row);
    // Accepts the row's entry (a double click or Enter on it): the listed folder's, whatever the
    // fields were given since.
    void ActOnRow(QListWidgetItem* row);
    void OnAccept();
    void AcceptFile();
    void AcceptFolder();
    // The path of the name in the name field (a path field), in the listed folder unless it
    // starts at the root.
    std::string TypedPath() const;
    bool Shows(const std::string& name) const;
    void Warn(const QString& text);

    const bool folderChooser_;
    const LanguageId language_;
    FileDialogRequest file_;
    bool includeFiles_ = false;
    std::vector<FileTypeFilter> types_;
    std::string folder_;
    std::string chosen_;

    QLineEdit* folderField_ = nullptr;
    QToolButton* up_ = nullptr;
    QListWidget* entries_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QComboBox* typeBox_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
