/*
 * A socket notifier turns a later start's request into a call of OnRequest on the event loop,
 * which looks up the window and raises it.
 */
#include "ui/come_forward.h"

#include <QSocketNotifier>
#include <QWidget>

#include "platform/single_instance.h"

void BringWindowForward(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    // The last window the user worked in: a modal box or a notice over the window.
    QWidget* active = window;
    // The last visible window among the direct children wins; hidden ones are passed over.
    for (QWidget* top : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (top->isWindow() && top->isVisible())
            active = top;
    active->raise();
    active->activateWindow();
}

CComeForwardListener::CComeForwardListener(CSingleInstance& instance, std::function<QWidget*()> window,
                                           QObject* parent)
    : QObject(parent), instance_(instance), window_(std::move(window))
{
    if (instance_.RequestSocket() < 0)
        return;
    notifier_ = new QSocketNotifier(instance_.RequestSocket(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { OnRequest(); });
}

void CComeForwardListener::OnRequest()
{
    // Requests are taken before the window is looked up, so without a window they are used up.
    // Several taken together count once in served_.
    if (instance_.TakeRequests() == 0)
        return;
    QWidget* window = window_ ? window_() : nullptr;
    if (!window)
        return;
    ++served_;
    BringWindowForward(window);
}
