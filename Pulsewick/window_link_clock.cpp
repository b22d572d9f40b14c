/*
 * Both calls handle Qt events on the calling thread, so handlers may run before they return.
 */
#include "Pulsewick/window_link_clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void CWindowLinkClock::Wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void CWindowLinkClock::Breathe()
{
    QCoreApplication::processEvents();
}
