/*
 * Keeps the two texts it is constructed with and writes them, together with the 32 x 32 program
 * icon, into the dialog's items when the dialog initialises; without an icon item that step is
 * skipped.
 */
#include "loader/loader_about_dlg.h"

#include <QLabel>

#include "loader/loader_resources.h"
#include "loader/program_icon.h"

CLoaderAboutDlg::CLoaderAboutDlg(CWinApp& app, std::string productVersion, std::string libraryNumber, QWidget* parent)
    : CDialog(app, AboutDialogTemplate(), parent), productVersion_(std::move(productVersion)),
      libraryNumber_(std::move(libraryNumber))
{
}

bool CLoaderAboutDlg::OnInitDialog()
{
    if (auto* icon = Item<QLabel>(IDC_ABOUT_ICON))
        icon->setPixmap(LoaderProgramIcon().pixmap(32, 32));
    SetDlgItemCp932(IDC_ABOUT_VERSION, productVersion_);
    SetDlgItemCp932(IDC_ABOUT_LIBRARY, libraryNumber_);
    return true;
}
