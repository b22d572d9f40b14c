#pragma once
// gleanor's notices: small modeless windows owned by the main dialog, which tell the user
// what goes on while the main dialog keeps running. Each posts its close message to its
// owner, which destroys it; none ends the program or waits for anyone.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "harvmon/result_writer.h"
#include "ui/dialog.h"

inline constexpr int WM_USER = 0x0400;

// Messages between the notices, the CSV export and the main dialog; each is queued and runs
// on the receiver's thread after the sender's handler has returned.
enum NoticeMessage : int {
    WM_DISCSPACEERR_CLOSE = WM_USER + 1000,
    WM_SAVEERR_CLOSE = WM_USER + 1001,
    WM_STARTERR_CLOSE = WM_USER + 1002,
    WM_LEFTOUT_CLOSE = WM_USER + 1003,
    WM_OUTPUT_CANCEL = WM_USER + 2000,
    WM_OUTPUTMSG_CLOSE = WM_USER + 2001,
    WM_OUTPUT_STEP_SETUP = WM_USER + 2002,
    WM_OUTPUT_STEP_OUTPUT = WM_USER + 2003,
    WM_OUTPUT_STEP_ACQUIRE = WM_USER + 2004,
    WM_OUTPUT_STEP_TOTAL = WM_USER + 2005,
    WM_OUTPUT_PROGRESS = WM_USER + 2006,
};

// Where a notice posts its messages: the main dialog.
class INoticeOwner {
public:
    // Queues the message; safe from any thread. A receiver gone by then gets nothing.
    virtual void PostMessage(int message, intptr_t wParam = 0, intptr_t lParam = 0) = 0;

protected:
    ~INoticeOwner() = default;
};

// Queues a call of the object's handler on the object's thread, dropped when the object is
// gone by then; while a long piece of work paints between its slices, the call waits for its
// end (ui/posted_work.h).
void PostToWindow(QObject* receiver, std::function<void()> handler);

// A notice: a modeless window of its owner's, centred on the screen.
class CNoticeDlg : public CDialog {
public:
    CNoticeDlg(CWinApp& app, const DialogTemplate& dialogTemplate, INoticeOwner& owner, QWidget* parent);

    // Builds, initialises and shows the window; false when it cannot be made.
    bool CreateAndShow();

protected:
    void Post(int message) { owner_.PostMessage(message); }
    void CentreOnScreen();
    // The static's text wrapped within its width, the static grown to hold all of it, and the
    // controls below it and the window moved down by as much.
    void FitText(int id, const QString& text);

private:
    INoticeOwner& owner_;
};

// A notice of the saving stopped: the results emptied from the stores unwritten while it is
// up, all of them counted, and what stopped the saving.
class CLostRecordsNotice : public CNoticeDlg {
public:
    using CNoticeDlg::CNoticeDlg;
    // `count` more results emptied unwritten (0: none more).
    void AddLostRecords(int count);
    int LostRecords() const { return lost_; }

protected:
    // The line below the count: what stopped the saving.
    void SetCause(const QString& cause);

private:
    void ShowLost();
    int lost_ = 0;
    QString cause_;
};

// The result disk is short of space: OK and Cancel only ask the owner to remove the notice.
class CDiscSpaceErrDlg : public CLostRecordsNotice {
public:
    CDiscSpaceErrDlg(CWinApp& app, INoticeOwner& owner, QWidget* parent);
    bool OnInitDialog() override;
    void OnOK() override { Post(WM_DISCSPACEERR_CLOSE); }
    void OnCancel() override { Post(WM_DISCSPACEERR_CLOSE); }
};

// The result writer failed. Esc leaves the notice up; OK asks the owner to remove it.
class CSaveErrDlg : public CLostRecordsNotice {
public:
    CSaveErrDlg(CWinApp& app, INoticeOwner& owner, QWidget* parent);
    bool OnInitDialog() override;
    // What could not be written: the step, its path and its cause.
    void ShowFailure(const WriterFailure& failure);
    void OnOK() override;
    void OnCancel() override {}
};

// The stations that did not confirm a sampling start, one row each in list order.
class CStartErrDlg : public CNoticeDlg {
public:
    CStartErrDlg(CWinApp& app, INoticeOwner& owner, QWidget* parent);
    // Before the window is made: the stations it lists.
    void SetStationList(const std::vector<int>& stations);
    const std::vector<int>& StationList() const { return stations_; }
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    std::vector<int> stations_;
};

// What the result writer left out or wrote otherwise than received since the run's counters
// were reset: one line per kind with its number, and the keys without settings. OK and Esc
// ask the owner to remove it.
class CLeftOutDlg : public CNoticeDlg {
public:
    CLeftOutDlg(CWinApp& app, INoticeOwner& owner, QWidget* parent);
    bool OnInitDialog() override;
    void ShowLeftOut(const WriterCounts& counts, const std::vector<WriterKey>& unlistedKeys);
    void OnOK() override;
    void OnCancel() override;
};

// "Please wait" while the display's data are deleted; it has no buttons.
class CDialogDeleteDataMsg : public CNoticeDlg {
public:
    CDialogDeleteDataMsg(CWinApp& app, INoticeOwner& owner, QWidget* parent);
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
};

// The progress of a histogram or trend CSV export: four steps, a bar and Cancel. The export
// reaches it only through PostMessage.
class CDialogOutputMsg : public CNoticeDlg {
public:
    CDialogOutputMsg(CWinApp& app, INoticeOwner& owner, QWidget* parent);
    bool OnInitDialog() override;
    void OnOK() override {}
    // Cancel asks the export to stop and the owner to remove the notice; the window stays
    // until then.
    void OnCancel() override;

    // The export's step and progress messages; safe from any thread.
    void PostMessage(int message, intptr_t wParam, intptr_t lParam);
    // Runs one of them now; 0, as every one of them answers.
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam);
};

// The setup's progress: a bar and a line of text that the setup sets.
class CSetupStateDlg : public CDialog {
public:
    CSetupStateDlg(CWinApp& app, QWidget* parent);
    void OnOK() override {}
    void OnCancel() override {}
};
