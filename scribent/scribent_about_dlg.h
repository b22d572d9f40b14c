#pragma once
// The about box: the program's ProductVersion and the bound library's number.
#include <string>

#include "ui/dialog.h"

class CScribentAboutDlg : public CDialog {
public:
    CScribentAboutDlg(CWinApp& app, std::string productVersion, std::string libraryNumber, QWidget* parent = nullptr);

    bool OnInitDialog() override;

private:
    std::string productVersion_;
    std::string libraryNumber_;
};
