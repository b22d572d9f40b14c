/*
 * Keeps the two strings handed to the constructor until the dialog is set up, when OnInitDialog
 * writes them into their fields as code page 932 text.
 */
#include "scribent/scribent_about_dlg.h"

#include "scribent/scribent_resources.h"

CScribentAboutDlg::CScribentAboutDlg(CWinApp& app, std::string productVersion, std::string libraryNumber,
                                     QWidget* parent)
    : CDialog(app, ScribentAboutDialogTemplate(), parent), productVersion_(std::move(productVersion)),
      libraryNumber_(std::move(libraryNumber))
{
}

bool CScribentAboutDlg::OnInitDialog()
{
    SetDlgItemCp932(IDC_PRODUCT_VERSION, productVersion_);
    SetDlgItemCp932(IDC_LIBRARY_NUMBER, libraryNumber_);
    return true;
}
