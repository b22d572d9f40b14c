#pragma once
// gleanor's result writer as the main dialog runs it: the run's settings taken from the
// dialog at the sampling start, one writer pass each time TIMER_STORE_DRAIN fires with the
// counters, the notices and the sampling end the pass asks for, and the day history line at
// the sampling end.
//
// The main dialog holds one and calls BuildKeyList, then StartRun in its sampling start (before
// it arms TIMER_STORE_DRAIN), OnTimer for TIMER_STORE_DRAIN, and EndRun in its sampling end.
#include "harvmon/result_writer.h"

class CGleanorApp;
class CGleanorDlg;

class CWriterTimer {
public:
    CWriterTimer(CGleanorDlg& dialog, CGleanorApp& app);

    CResultWriter& Writer() { return writer_; }

    // The result folder, settings folder, mode and collection switches of the run and the key
    // list from the station combo box, before anything is started.
    const std::vector<WriterKey>& BuildKeyList();
    // The run with the keys built last: new pairs and the day history's start.
    void StartRun();
    // One pass: the received counters shown, the records written, the processed count shown;
    // a low disk or a failed write shows its notice once with the results it emptied, and the
    // sampling end is posted; what was left out is shown once of each kind and each key
    // without settings; the timer is armed again while the writer asks for it.
    void OnTimer();
    // The day history line of the run and key 9 naming its file; a line that cannot be
    // written is told with its file and cause, a key harvmon.ini refuses as every refused save
    // of the file is.
    void EndRun();
    // Passes run at once until both stores are empty, at most `passes`; true when they are.
    // The replay of a run that just ended shows every result it took, and its day history
    // line counts them.
    bool Drain(int passes = kEndPasses);
    // True when the run has taken results: the writer wrote some (the run has a settings copy)
    // or the stores hold some still, a result being stored as the collection stopped waited for.
    bool TookResults();
    // Writer passes a run's end waits for; each empties one store.
    static constexpr int kEndPasses = 8;

private:
    // The key the statistics follow, from the station and type combo boxes.
    void TakeShownKey();
    // Once the collection has stopped, a result that a connection was storing as it stopped
    // lands (storing one is a matter of microseconds).
    void WaitForStoring();
    bool StoresEmpty();

    CGleanorDlg& dialog_;
    CGleanorApp& app_;
    CResultWriter writer_;
};
