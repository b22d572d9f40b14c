#include "ui/come_forward.h"

#include <QSocketNotifier>

#include "platform/single_instance.h"

void BringWindowForward(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

CComeForwardListener::CComeForwardListener(CSingleInstance& instance, QWidget* window)
    : QObject(window), instance_(instance), window_(window)
{
    if (instance_.RequestSocket() < 0)
        return;
    notifier_ = new QSocketNotifier(instance_.RequestSocket(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { OnRequest(); });
}

void CComeForwardListener::OnRequest()
{
    if (instance_.TakeRequests() == 0)
        return;
    ++served_;
    BringWindowForward(window_);
}
