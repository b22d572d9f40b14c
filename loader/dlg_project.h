#pragma once
// The project's name and place, asked by the new-project and save-as commands and by the
// save question: on OK the application's project name and folder are set.
#include <string>

#include <QString>

#include "ui/dialog.h"

class CLoaderApp;

// The platform's drive types that the place check tells apart.
enum PlaceDriveType : int {
    kDriveUnknown = 0,
    kDriveFixed = 3,
    kDriveRemote = 4,
};

class CDlgProject : public CDialog {
public:
    explicit CDlgProject(CLoaderApp& app, QWidget* parent = nullptr);

    // The title of the next run; empty: "Project new creation".
    void SetTitle(const QString& title) { title_ = title; }

    bool OnInitDialog() override;
    void OnCommand(int id) override;

    // Name and place filled in, the place an existing path, the name free of the
    // characters a file name cannot hold and neither "." nor "..", and the two together
    // within 260 bytes.
    bool IsInputValid() const;
    // Remote (4) when the path lies on a network file system, fixed (3) otherwise, unknown
    // (0) when the path cannot be examined. Decided by the file system's type, not the path.
    static int GetPlaceDriveType(const std::string& path);

    void OnBnClickedOk();
    void OnBnClickedCancel();
    void OnBnClickedBrowse();
    void OnChangeNameOrPlace();
    void UpdatePreview();

    // The edits' texts as file-system bytes.
    std::string NameText() const;
    std::string PlaceText() const;

private:
    void SetCaptions();

    CLoaderApp& loaderApp_;
    QString title_;
};

// The project's properties: its name, and the unit type kept in rda410sp.ini.
class CDlgPropertie : public CDialog {
public:
    explicit CDlgPropertie(CLoaderApp& app, QWidget* parent = nullptr);
    ~CDlgPropertie() override;

    // Shows the name and runs the dialog; the modal result.
    int RunWithName(const std::string& projectName);

    bool OnInitDialog() override;
    void OnCommand(int id) override;
    void OnBnClickedOk();

private:
    std::string projectName_;
};
