#pragma once
// The main dialog: the user opens a project, chooses the object types and the sections of the
// setting document and names its file; the conversion library writes it from copies of the
// project's setting files in the work folder.
#include <string>
#include <vector>

#include <sys/types.h>

#include <ctime>

#include <QStringList>

#include "common/setup_dll_binder.h"
#include "scribent/project_list.h"
#include "scribent/work_folder_lock.h"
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
    enum class CopyResult {
        Copied,
        // The work folder cannot be made or written, another window holds it, or a listed file
        // cannot be read: the copies this window holds stay as they were.
        NothingChanged,
        // A copy could not be written: none of this window's copies stays.
        CopiesLost,
    };
    // Copies the files into the work folder in place of this window's earlier copies; a
    // failure shows a message naming the folder or file. The types passed all have their
    // object info file.
    CopyResult CopyProjectFiles(const std::vector<std::string>& types, const std::vector<std::string>& systems);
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
    // A file this window wrote into the work folder, as it was written (an inode number alone
    // may be given to another file once the copy is gone).
    struct OwnCopy {
        std::string path;
        dev_t device;
        ino_t inode;
        timespec changed;
    };

    // Removes the copies this window made (object types, their object info, systems) and
    // nothing else: a file put in a copy's place since is left alone.
    void RemoveCopies();
    // True when a listed file and the place of its copy are one file (the project lies in the
    // work folder), or two listed files would be copied to one name, or one file is listed
    // twice: the files are named and nothing is copied.
    bool CopiesCollide(const std::vector<std::string>& types, const std::vector<std::string>& systems);
    // The words of a cause the library left for a document it did not write, in the user's language.
    QString DocumentCauseText(int cause) const;
    // Tells that the document at the output path was not written, and why: every refusal of the
    // output, before the write or of the write itself, is told so.
    void TellDocumentNotWritten(const QString& cause);
    // A message of the string table whose %1, %2 and %3 name files, folders or causes.
    void ShowPathMessage(uint32_t textId, const QStringList& arguments);
    // The message `textId` with what caused it on lines of their own above its text.
    void ShowCausesAbove(const QStringList& causes, uint32_t textId);
    // Each file of the list that cannot be found, and each refused line, as a line that names it
    // and why, in the project's order; empty when every file is there.
    QStringList MissingFiles(const std::vector<std::string>& paths,
                             const std::vector<ProjectFileList::Refused>& refused) const;

    static const CommandEntry<CScribentDlg> kCommandMap[];

    CScribentApp& app_;
    std::string projectPath_;
    std::string outputPath_;
    CStringList typeCopies_;
    CStringList systemCopies_;
    std::string projectFolder_;
    std::string workFolder_;
    std::vector<OwnCopy> ownCopies_;
    WorkFolderLock workLock_;
    CSetupDllBinder binder_;
    std::string libraryNumber_;
};
