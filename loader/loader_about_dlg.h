#pragma once
// The about box: the program's product version and the bound library's number.
#include <string>

#include "ui/dialog.h"

class CLoaderAboutDlg : public CDialog {
public:
    CLoaderAboutDlg(CWinApp& app, std::string productVersion, std::string libraryNumber, QWidget* parent = nullptr);
    bool OnInitDialog() override;

private:
    std::string productVersion_;
    std::string libraryNumber_;
};
