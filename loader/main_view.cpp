/*
 * Shows a document's image through a viewport, with the two scroll bars holding which part is
 * visible. OnUpdate fits their ranges to the image and viewport sizes, at the start and after a
 * resize; scrolling just asks for a repaint, and paintEvent turns the bar values into a drawing
 * offset.
 */
#include "loader/main_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "loader/loader_app.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/main_doc.h"
#include "loader/main_frame.h"
#include "platform/format.h"
#include "ui/screen_text.h"

CMainView::CMainView(CLoaderApp& app, CMainDoc& document, QWidget* parent)
    : QAbstractScrollArea(parent), app_(app), document_(document)
{
    // A sunken client edge of two pixels each side: the four pixels the frame's size adds.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    // Without tracking, move events arrive only while a mouse button is held down.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CMainView::OnInitialUpdate()
{
    OnUpdate();
    viewport()->update();
}

void CMainView::OnUpdate()
{
    QRect image;
    if (!document_.GetImageRect(image))
        image = QRect();
    const QSize page = viewport()->size();
    for (auto [bar, extent, pageExtent] : {std::tuple{horizontalScrollBar(), image.width(), page.width()},
                                           std::tuple{verticalScrollBar(), image.height(), page.height()}}) {
        // An image 1000 wide in a viewport 400 wide gives the range 0 to 600, a page of 400 and a
        // line step of 40; with no image, or one that fits, the range is 0 to 0.
        bar->setRange(0, std::max(0, extent - pageExtent));
        bar->setPageStep(std::max(1, pageExtent));
        bar->setSingleStep(std::max(1, pageExtent / 10));
    }
}

void CMainView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(viewport());
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    document_.Draw(painter);
    // A maximised child puts its title into the main window's: this one keeps its own.
    if (CMainFrame* frame = app_.MainFrame()) {
        const QString title = app_.Strings().Text(IDS_FRAME_TITLE);
        // Compared first, so that a repaint does not set an unchanged title again.
        if (frame->windowTitle() != title)
            frame->setWindowTitle(title);
    }
}

void CMainView::mouseMoveEvent(QMouseEvent* event)
{
    if (CMainFrame* frame = app_.MainFrame()) {
        const QPoint point = event->position().toPoint();
        frame->SetPaneText(ID_INDICATOR_POSITION, Cp932ToScreen(Format("(%5d,%5d)", point.x(), point.y())));
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CMainView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    OnUpdate();
}

void CMainView::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    viewport()->update();
}
