#pragma once
// The end of the session (SIGTERM, SIGINT) while the loader runs: every wait of the program
// ends at once (a modal dialog waiting for the sensor, a message box, the main loop) and the
// program leaves by its usual way out, where the link threads are stopped. Nothing is asked
// on the way: a question nobody answers would hold the process for ever.
#include <QObject>

class QSocketNotifier;

class CSessionEnd : public QObject {
public:
    // Takes SIGTERM and SIGINT until destroyed; one at a time in a process.
    explicit CSessionEnd(QObject* parent = nullptr);
    ~CSessionEnd() override;
    CSessionEnd(const CSessionEnd&) = delete;
    CSessionEnd& operator=(const CSessionEnd&) = delete;

    // False when the signals could not be taken (the program then ends as the system ends it).
    bool Installed() const { return notifier_ != nullptr; }

private:
    void OnSignal();

    QSocketNotifier* notifier_ = nullptr;
};
