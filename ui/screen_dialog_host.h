#pragma once
// The dialog host of a program on the screen: real message boxes, file and colour
// choosers and modal loops. Each kind of chooser the program opens starts where a chooser of
// its kind was last accepted, for as long as the program runs: the file choosers of one file
// type (their filter), whether they open or save, are one kind, so a Load after a Save starts
// in the folder saved to; a folder chooser's kind is its title. The choosers speak the
// program's language.
#include <map>
#include <string>

#include "ui/dialog_host.h"
#include "ui/string_table.h"

class CScreenDialogHost : public IDialogHost {
public:
    explicit CScreenDialogHost(LanguageId language = ChooseLanguage()) : language_(language) {}

    int MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const FolderDialogRequest& request) override;
    int RunModal(CDialog& dialog) override;
    bool ChoosePrinter(const PrintDialogRequest& request, QPrinter& printer) override;
    std::optional<uint32_t> ChooseColor(const ColorDialogRequest& request) override;

private:
    const LanguageId language_;
    // The folder each kind of chooser was last accepted in, by ChooserKind.
    std::map<std::string, std::string> lastFolders_;
};

