#pragma once
// The replay-source dialog: the user picks a day history file, takes one of its sampling
// ranges or types a start and end, and on OK gets the .dat files of the range in time order
// with the one settings folder in force over it. History Create rebuilds the day history
// files of a result folder from its settings copies.
#include <optional>
#include <string>
#include <vector>

#include "ui/dialog.h"

class CGleanorApp;
class QTreeWidget;
struct SystemTime;

enum DataReadResource : int {
    IDD_DATA_READ = 163,
    IDC_DATA_READ_START_LABEL = 1097,
    IDC_DATA_READ_LIST = 1121,
    IDC_DATA_READ_PATH = 1151,
    IDC_DATA_READ_REFERENCE = 1152,
    IDC_DATA_READ_START_DATE = 1153,
    IDC_DATA_READ_END_DATE = 1154,
    IDC_DATA_READ_PATH_LABEL = 1155,
    IDC_DATA_READ_END_LABEL = 1156,
    IDC_DATA_READ_START_TIME = 1157,
    IDC_DATA_READ_END_TIME = 1158,
    IDC_DATA_READ_STATUS = 1159,
    IDC_DATA_READ_HISTORY_CREATE = 1160,
};

class CDataReadDlg : public CDialog {
public:
    explicit CDataReadDlg(CGleanorApp& app, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id) override;

    // After IDOK: the .dat files in time order and the settings folder in force.
    const std::vector<std::string>& FileList() const { return files_; }
    const std::string& SettingsFolder() const { return settingsFolder_; }
    const std::string& HistoryFilePath() const { return historyPath_; }

    // Rows from the day history file ("start_end" per line); a file that cannot be read (or a
    // folder) leaves the list empty and disabled. The last row is selected. A file too large to
    // be a day history is told in a box the first time it is loaded after it was chosen.
    void LoadHistoryList(const std::string& path);
    void OnBnClickedReference();
    void OnBnClickedHistoryCreate();

    // The pickers as a start and an end date-time.
    void SetRange(const SystemTime& start, const SystemTime& end);
    SystemTime RangeStart() const;
    SystemTime RangeEnd() const;

private:
    // The file becomes the history file: shown, the history status back in the status line
    // and its ranges listed.
    void ShowHistoryFile(const std::string& path);
    void AddRow(const QString& start, const QString& end);
    void OnRowSelected();
    QTreeWidget* List() const;

    CGleanorApp& app_;
    std::string historyPath_;
    std::string historyFolder_;
    bool tooLargeTold_ = false; // the file shown was told too large to be a day history
    std::vector<std::string> files_;
    std::string settingsFolder_;
};
