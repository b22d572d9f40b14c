#pragma once
// The first instance's side of the single instance: each request of a later start brings
// the program's window forward (restored when minimised), or the last window the user
// worked in over it (a modal box or a notice).
#include <functional>

#include <QObject>

class CSingleInstance;
class QSocketNotifier;
class QWidget;

void BringWindowForward(QWidget* window);

class CComeForwardListener : public QObject {
public:
    // The window is asked for at each request (none: nothing comes forward); requests that
    // wait already are served too. The instance must outlive the listener.
    CComeForwardListener(CSingleInstance& instance, std::function<QWidget*()> window, QObject* parent = nullptr);

    // How often a request brought the window forward.
    int Served() const { return served_; }

private:
    void OnRequest();

    CSingleInstance& instance_;
    std::function<QWidget*()> window_;
    QSocketNotifier* notifier_ = nullptr;
    int served_ = 0;
};
