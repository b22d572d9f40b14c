/*
 * Shows the product version and library number given by the caller, keeping both as members
 * because their controls are filled only later, when OnInitDialog runs.
 */
#include "harvmon/app/gleanor_about_dlg.h"

#include "harvmon/app/gleanor_resources.h"

CGleanorAboutDlg::CGleanorAboutDlg(CWinApp& app, std::string productVersion, std::string libraryNumber,
                                   QWidget* parent)
    : CDialog(app, AboutDialogTemplate(), parent), productVersion_(std::move(productVersion)),
      libraryNumber_(std::move(libraryNumber))
{
}

bool CGleanorAboutDlg::OnInitDialog()
{
    SetDlgItemCp932(IDC_PRODUCT_VERSION, productVersion_);
    SetDlgItemCp932(IDC_LIBRARY_NUMBER, libraryNumber_);
    return true;
}
