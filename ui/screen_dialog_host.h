#pragma once
// The dialog host of a program on the screen: real message boxes, file and colour
// choosers and modal loops.
#include "ui/dialog_host.h"

class CScreenDialogHost : public IDialogHost {
public:
    int MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const FolderDialogRequest& request) override;
    int RunModal(CDialog& dialog) override;
    bool ChoosePrinter(const PrintDialogRequest& request, QPrinter& printer) override;
    std::optional<uint32_t> ChooseColor(const ColorDialogRequest& request) override;
};

