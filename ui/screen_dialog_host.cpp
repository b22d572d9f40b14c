#include "ui/screen_dialog_host.h"

#include <QColorDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>

#include "ui/color.h"
#include "ui/dialog.h"
#include "ui/file_chooser.h"

namespace {

// The window a box or chooser stands above: its owner, else the dialog that runs modally now,
// beneath which it could come up otherwise.
QWidget* ScreenOwner(QWidget* owner)
{
    return owner ? owner : CDialog::InnermostModal();
}

} // namespace

int CScreenDialogHost::MessageBox(const MessageBoxRequest& request)
{
    QMessageBox box(ScreenOwner(request.owner));
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    switch (request.type & 0xF0) {
    case MB_ICONSTOP:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (request.type & 0x0F) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDOK;
    }
}

std::optional<std::string> CScreenDialogHost::ChooseFile(const FileDialogRequest& request)
{
    CFileChooser chooser(request, ScreenOwner(request.owner));
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.ChosenPath();
}

std::optional<std::string> CScreenDialogHost::ChooseFolder(const FolderDialogRequest& request)
{
    CFileChooser chooser(request, ScreenOwner(request.owner));
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.ChosenPath();
}

int CScreenDialogHost::RunModal(CDialog& dialog)
{
    return dialog.RunModalLoop();
}

bool CScreenDialogHost::ChoosePrinter(const PrintDialogRequest& request, QPrinter& printer)
{
    if (request.setupOnly) {
        QPageSetupDialog setup(&printer, ScreenOwner(request.owner));
        return setup.exec() == QDialog::Accepted;
    }
    QPrintDialog dialog(&printer, ScreenOwner(request.owner));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<uint32_t> CScreenDialogHost::ChooseColor(const ColorDialogRequest& request)
{
    QColorDialog chooser(ScreenColor(request.initial), ScreenOwner(request.owner));
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return ColorRefOf(chooser.selectedColor());
}
