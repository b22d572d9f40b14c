#pragma once
// The main dialog: the user opens a project, chooses the object types and the sections of the
// setting document and names its file; the conversion library writes it from copies of the
// project's setting files in the work folder.
#include <string>
#include <vector>

#include "common/setup_dll_binder.h"
#include "ui/dialog.h"

class CScribentApp;

class CScribentDlg : public CDialog {
public:
    explicit CScribentDlg(CScribentApp& app, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // Enter and Esc do not close the dialog.
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override;
    void OnCommand(int id) override;
    void OnSysCommand(int id) override;

    void SetCaptions();
    void OnFileOpen();
    // False, with a message naming the folder or file, when the work folder cannot be made or
    // written or a copy fails; then none of the copies stays.
    bool CopyProjectFiles(const std::vector<std::string>& types, const std::vector<std::string>& systems);
    static bool AllFilesExist(const std::vector<std::string>& paths);
    void OnFileClose();
    void OnOutput();
    void OnBnClickedDefault();
    void OnBnClickedAll();
    void OnBnClickedClear();
    void SetAllChecks(bool value);
    void OnAppAbout();
    void OnAppExit();

    const std::string& ProjectPath() const { return projectPath_; }
    const std::string& OutputPath() const { return outputPath_; }
    const CStringList& TypeCopies() const { return typeCopies_; }
    const CStringList& SystemCopies() const { return systemCopies_; }
    const std::string& WorkFolder() const { return workFolder_; }
    const CSetupDllBinder& Binder() const { return binder_; }
    const std::string& LibraryNumberText() const { return libraryNumber_; }

private:
    // Removes every copy the work folder holds (object types, their object info, systems).
    void RemoveCopies();
    void ShowFileError(const std::string& path, int error);
    // A message of the string table whose %1 (and %2) name a file or folder.
    void ShowPathMessage(uint32_t textId, const std::string& first, const std::string& second = {});

    static const CommandEntry<CScribentDlg> kCommandMap[];

    CScribentApp& app_;
    std::string projectPath_;
    std::string outputPath_;
    CStringList typeCopies_;
    CStringList systemCopies_;
    std::string projectFolder_;
    std::string workFolder_;
    CSetupDllBinder binder_;
    std::string libraryNumber_;
};
