#pragma once
// The first instance's side of the single instance: each request of a later start brings
// the window forward (restored when minimised, raised, activated).
#include <QObject>
#include <QPointer>
#include <QWidget>

class CSingleInstance;
class QSocketNotifier;

void BringWindowForward(QWidget* window);

class CComeForwardListener : public QObject {
public:
    // Serves the instance's requests, those already waiting included, while both live.
    CComeForwardListener(CSingleInstance& instance, QWidget* window);

    // How often a request brought the window forward.
    int Served() const { return served_; }

private:
    void OnRequest();

    CSingleInstance& instance_;
    QPointer<QWidget> window_;
    QSocketNotifier* notifier_ = nullptr;
    int served_ = 0;
};
