/*
 * Shows a product version and a library number as the caller words them; the constructor keeps
 * both texts until OnInitDialog puts them into the controls.
 */
#include "Pulsewick/pulsewick_about_dlg.h"

#include "Pulsewick/pulsewick_resources.h"

CPulsewickAboutDlg::CPulsewickAboutDlg(CWinApp& app, std::string productVersion, std::string libraryNumber,
                                       QWidget* parent)
    : CDialog(app, AboutDialogTemplate(), parent), productVersion_(std::move(productVersion)),
      libraryNumber_(std::move(libraryNumber))
{
}

bool CPulsewickAboutDlg::OnInitDialog()
{
    SetDlgItemCp932(IDC_PRODUCT_VERSION, productVersion_);
    SetDlgItemCp932(IDC_LIBRARY_NUMBER, libraryNumber_);
    return true;
}
