/*
 * Keeps an image window for reuse: closing only hides it, and becoming active refreshes the main
 * window's menu captions.
 */
#include "loader/child_frame.h"

#include <QCloseEvent>

#include "loader/loader_app.h"
#include "loader/main_doc.h"
#include "loader/main_frame.h"
#include "loader/main_view.h"

CChildFrame::CChildFrame(CLoaderApp& app, QWidget* parent)
    : QMdiSubWindow(parent), app_(app), document_(std::make_unique<CMainDoc>(app)),
      view_(new CMainView(app, *document_))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWidget(view_);
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
            RelabelMenus();
    });
    RelabelMenus();
}

// The view goes with the frame's children; the document it draws outlives it.
CChildFrame::~CChildFrame()
{
    // Members go before the QWidget base deletes its children, so without this the view would
    // outlive document_.
    delete widget();
}

void CChildFrame::RelabelMenus()
{
    if (CMainFrame* frame = app_.MainFrame())
        frame->RelabelMenus();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps Qt from closing the window itself.
    event->ignore();
    if (isMaximized())
        showNormal();
    hide();
}
