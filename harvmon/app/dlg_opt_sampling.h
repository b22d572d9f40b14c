#pragma once
// The sampling settings dialog: what is collected, the result count limit, the send interval
// asked of the sensors, the result and output folders and the output files' change timing.
// It edits the "harvmon_opt_" keys of harvmon.ini on OK or Apply once every entry has passed
// its check. The three folders are shown and kept as the file system names them.
#include "ui/dialog.h"

struct SettingsWriteFailure;

class CGleanorApp;

enum DlgOptSamplingResource : int {
    IDD_OPT_SAMPLING = 141,
    IDC_SAMPLING_DEFAULT = 3,
    IDC_SAMPLING_CAPACITY = 1004,
    IDC_SAMPLING_IMAGE = 1014,
    IDC_SAMPLING_WITH_LIMIT = 1015,
    IDC_SAMPLING_WITHOUT_LIMIT = 1016,
    IDC_SAMPLING_CSV_TREND = 1017,
    IDC_SAMPLING_INTERVAL_ON = 1018,
    IDC_SAMPLING_INTERVAL_OFF = 1019,
    IDC_SAMPLING_RESULT = 1020,
    IDC_SAMPLING_COUNT = 1021,
    IDC_SAMPLING_RESULT_PATH = 1022,
    IDC_SAMPLING_CSV_HISTOGRAM = 1023,
    IDC_SAMPLING_CSV_PATH = 1024,
    IDC_SAMPLING_OUTPUT_PATH = 1025,
    IDC_SAMPLING_INTERVAL = 1026,
    IDC_SAMPLING_APPLY = 1043,
    IDC_SAMPLING_CSV_GROUP = 1086,
    IDC_SAMPLING_CAPACITY_GROUP = 1089,
    IDC_SAMPLING_CAPACITY_UNIT = 1093,
    IDC_SAMPLING_CSV_LABEL = 1094,
    IDC_SAMPLING_RESULT_REFERENCE = 1124,
    IDC_SAMPLING_CSV_REFERENCE = 1125,
    IDC_SAMPLING_OUTPUT_REFERENCE = 1126,
    IDC_SAMPLING_TIMING_TIME = 1188,
    IDC_SAMPLING_TIMING_LINES = 1189,
    IDC_SAMPLING_LINES = 1193,
    IDC_SAMPLING_UNIT_DAY = 1194,
    IDC_SAMPLING_UNIT_HOUR = 1195,
    IDC_SAMPLING_UNIT_MINUTE = 1196,
    // Captions.
    IDC_SAMPLING_ITEM_GROUP = 1401,
    IDC_SAMPLING_COUNT_GROUP = 1402,
    IDC_SAMPLING_RESULT_LABEL = 1403,
    IDC_SAMPLING_INTERVAL_GROUP = 1404,
    IDC_SAMPLING_MSEC_LABEL = 1405,
    IDC_SAMPLING_TIMING_GROUP = 1406,
    IDC_SAMPLING_OUTPUT_LABEL = 1407,
};

const DialogTemplate& OptSamplingDialogTemplate();

class CDlgOptSampling : public CDialog {
public:
    explicit CDlgOptSampling(CGleanorApp& app, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id) override;

    void LoadSettings();
    // The first refused entry shown by its message; false then, and nothing is written.
    bool CheckSettings();
    bool SaveSettings(SettingsWriteFailure* failure);
    // The checks, then the save; false, after its message, when either failed.
    bool CheckAndSave();
    void OnDefault();
    void OnApply();
    // harvmon.ini was written while the dialog was open (by OK or by Apply), however it ends.
    bool Saved() const { return saved_; }

private:
    // The edits that their radio buttons switch on and off, as the radios stand.
    void EnableDependents();
    void OnReference(int edit, uint32_t title);
    QString Message(uint32_t format, int a, int b = 0) const;

    CGleanorApp& app_;
    bool saved_ = false;
};
