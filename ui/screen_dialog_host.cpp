#include "ui/screen_dialog_host.h"

#include <QColorDialog>
#include <QAbstractButton>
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

// What tells one chooser of a program from another. The file choosers of one kind of file (the
// same filter) are one, so that a program's paired Save and Load start where the other ended.
std::string ChooserKind(const FileDialogRequest& request)
{
    return "file\n" + request.filter.toStdString();
}

std::string ChooserKind(const FolderDialogRequest& request)
{
    return "folder\n" + request.title.toStdString();
}

// Runs the chooser from the folder its kind was last accepted in, and keeps where it ends.
template <typename Request>
std::optional<std::string> RunChooser(const Request& request, LanguageId language,
                                      std::map<std::string, std::string>& lastFolders)
{
    std::string& last = lastFolders[ChooserKind(request)];
    CFileChooser chooser(request, ScreenOwner(request.owner), language, last);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    last = chooser.FolderToStartIn();
    return chooser.ChosenPath();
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
    if (!request.list.isEmpty()) {
        // The box's field of details scrolls; it is opened at once, as the list is the message.
        box.setDetailedText(request.list);
        for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
            if (box.buttonRole(button) == QMessageBox::ActionRole)
                button->click();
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
    return RunChooser(request, language_, lastFolders_);
}

std::optional<std::string> CScreenDialogHost::ChooseFolder(const FolderDialogRequest& request)
{
    return RunChooser(request, language_, lastFolders_);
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
