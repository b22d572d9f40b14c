/*
 * Asks the X server for its named keyboard lights, and leaves both locks off in a build without
 * XKB or where Qt gives no X11 display.
 */
#include "ui/key_locks.h"

#include <QGuiApplication>

#if RDA_HAVE_XKB
#include <X11/XKBlib.h>
#endif

namespace {

#if RDA_HAVE_XKB
bool IndicatorOn(Display* display, const char* name)
{
    // True only looks the name up and never creates it; a name the server does not know gives 0.
    const Atom indicator = XInternAtom(display, name, True);
    if (indicator == 0)
        return false;
    Bool on = False;
    return XkbGetNamedIndicator(display, indicator, nullptr, &on, nullptr, nullptr) && on;
}
#endif

} // namespace

KeyLocks CurrentKeyLocks()
{
    KeyLocks locks;
#if RDA_HAVE_XKB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (Display* display = x11 ? x11->display() : nullptr) {
        locks.numLock = IndicatorOn(display, "Num Lock");
        locks.scrollLock = IndicatorOn(display, "Scroll Lock");
    }
#endif
    return locks;
}
