/*
 * Two flags carry the state: openedSomewhere is shared by all CClipboard objects, and open_ marks
 * the one that holds the opening and may change the contents.
 */
#include "ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

// The one opening the clipboard allows at a time (GUI thread only).
bool openedSomewhere = false;

} // namespace

CClipboard::~CClipboard()
{
    Close();
}

bool CClipboard::Open(QWidget* /*owner*/)
{
    if (open_ || openedSomewhere || !qobject_cast<QGuiApplication*>(QGuiApplication::instance()) ||
        !QGuiApplication::clipboard())
        return false;
    open_ = openedSomewhere = true;
    return true;
}

bool CClipboard::Empty()
{
    if (!open_)
        return false;
    QGuiApplication::clipboard()->clear();
    return true;
}

bool CClipboard::SetImage(const QImage& image)
{
    if (!open_ || image.isNull())
        return false;
    QGuiApplication::clipboard()->setImage(image);
    return true;
}

void CClipboard::Close()
{
    // Only the holder resets the shared flag, so destroying an object whose Open failed leaves
    // another's opening alone.
    if (open_)
        open_ = openedSomewhere = false;
}

bool CClipboard::IsOpenAnywhere()
{
    return openedSomewhere;
}
