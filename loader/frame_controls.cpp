/*
 * Builds the loader window's toolbar with its read-only model box, a dockable bar that hosts a
 * dialog, and a small list helper. The bar does its own dragging: mouse events on the bar itself
 * and, through an event filter, on the content's client area go to one handler, which carries
 * press, move and release along in shared state. A drag floats the bar, and releasing it near the
 * frame's left edge docks it again; a double click toggles between the two.
 */
#include "loader/frame_controls.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>

#include "loader/loader_resources.h"
#include "ui/dialog.h"

CToolBarSub::CToolBarSub(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("toolbar%1").arg(ID_TOOLBAR));
    setIconSize(QSize(16, 15));
    setMovable(false);
}

// Puts the model box where the toolbar holds a separator as placeholder, so the toolbar's actions
// must exist first. Returns -1 when that item is missing or is no separator, which is also what a
// second call on the same actions meets, and 0 on success.
int CToolBarSub::CreateModelBox()
{
    const QList<QAction*> items = actions();
    if (items.size() <= kModelBoxItem || !items[kModelBoxItem]->isSeparator())
        return -1;
    auto* holder = new QWidget(this);
    holder->setFixedWidth(kModelBoxIndent + kModelBoxWidth);
    modelBox_ = new QLineEdit(holder);
    modelBox_->setObjectName(QStringLiteral("control%1").arg(IDC_MODEL_BOX));
    modelBox_->setReadOnly(true);
    modelBox_->setGeometry(kModelBoxIndent, 0, kModelBoxWidth, 22);
    // The installed CJK font stands for the Japanese proportional gothic of 11 points.
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(11.0);
    modelBox_->setFont(font);
    holder->setMinimumHeight(modelBox_->height());
    // The widget goes in before the separator, which serves as the anchor and so can be removed
    // only afterwards.
    insertWidget(items[kModelBoxItem], holder);
    removeAction(items[kModelBoxItem]);
    modelBox_->show();
    return 0;
}

void CToolBarSub::SetModelText(const QString& text)
{
    // Without a successful CreateModelBox there is no box, and the text is dropped.
    if (modelBox_)
        modelBox_->setText(text);
}

namespace {

// The floating bar's caption: its text takes the room there is, and never widens the bar.
class CBarCaption : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
};

} // namespace

CSizingBar::CSizingBar(QMainWindow* frame, CDialog* content, const QString& title, int id)
    : QDockWidget(title, frame), frame_(frame), content_(content), id_(id)
{
    setObjectName(QStringLiteral("bar%1").arg(id));
    setAllowedAreas(Qt::LeftDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // Docked, the bar keeps no room for a caption, so nothing but the minimum limits its
    // width; floating, it wears a small caption with its title, by which it is dragged too.
    caption_ = new CBarCaption(title, this);
    caption_->setContentsMargins(4, 0, 4, 0);
    caption_->setAutoFillBackground(true);
    caption_->setBackgroundRole(QPalette::Highlight);
    caption_->setForegroundRole(QPalette::HighlightedText);
    caption_->setFixedHeight(0);
    caption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setTitleBarWidget(caption_);
    connect(this, &QDockWidget::topLevelChanged, this,
            [this](bool floating) { caption_->setFixedHeight(floating ? caption_->fontMetrics().height() + 4 : 0); });
    setMinimumWidth(kMinimumSize);
    setMinimumHeight(kMinimumSize);
    if (content_) {
        content_->setParent(this);
        content_->Create();
        content_->installEventFilter(this);
        setWidget(content_);
    }
    frame_->addDockWidget(Qt::LeftDockWidgetArea, this);
    // The dock can be sized only once the frame's layout holds it, hence after addDockWidget.
    if (content_)
        frame_->resizeDocks({this}, {content_->width()}, Qt::Horizontal);
}

// With oldSize 200 and frameSize 800, a move of 50 gives 250, while a move of 900 is cut from 1100
// to 1000. oldSize + frameSize must not be below kMinimumSize, as std::clamp needs ordered bounds.
int CSizingBar::TrackedSize(int oldSize, int moved, int frameSize)
{
    return std::clamp(oldSize + moved, kMinimumSize, oldSize + frameSize);
}

int CSizingBar::DragEdge(int moved)
{
    // A floating bar has no share in the frame's dock layout, so its width is returned unchanged.
    if (isFloating())
        return width();
    const int size = TrackedSize(width(), moved, frame_->width());
    frame_->resizeDocks({this}, {size}, Qt::Horizontal);
    return size;
}

void CSizingBar::ToggleDocking()
{
    setFloating(!isFloating());
}

void CSizingBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        ToggleDocking();
        event->accept();
        return;
    }
    QDockWidget::mouseDoubleClickEvent(event);
}

void CSizingBar::mousePressEvent(QMouseEvent* event)
{
    if (!DragBar(event))
        QDockWidget::mousePressEvent(event);
}

void CSizingBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!DragBar(event))
        QDockWidget::mouseMoveEvent(event);
}

void CSizingBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!DragBar(event))
        QDockWidget::mouseReleaseEvent(event);
}

bool CSizingBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // Ends any press still held, so the release that follows the double click is not
                // taken as the end of a drag.
                pressed_ = false;
                ToggleDocking();
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            // What reaches the content itself is a press in the client area: the controls
            // keep their own.
            if (DragBar(static_cast<QMouseEvent*>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

// Returns true when the event was used up; on false the callers pass it on to QDockWidget.
bool CSizingBar::DragBar(QMouseEvent* event)
{
    const QPoint cursor = event->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton)
            return false;
        pressed_ = true;
        dragged_ = false;
        pressPoint_ = cursor;
        // Both branches give screen coordinates: pos() does so only for a floating window, since a
        // docked bar's is relative to the frame.
        dragOrigin_ = isFloating() ? pos() : mapToGlobal(QPoint(0, 0));
        return true;
    case QEvent::MouseMove: {
        if (!pressed_ || !(event->buttons() & Qt::LeftButton))
            return false;
        const QPoint moved = cursor - pressPoint_;
        // Small jitter stays a click: with a drag distance of 10, a move of (3, 4) has length 7
        // and leaves the bar docked.
        if (!dragged_ && moved.manhattanLength() < QApplication::startDragDistance())
            return true;
        // The control that took the press keeps the cursor's events until the release, also
        // once the bar floats in a window of its own.
        if (!dragged_) {
            dragged_ = true;
            if (!isFloating())
                setFloating(true);
        }
        // Measured from the press, not the previous event, so errors cannot add up: origin (480,
        // 290) and a move of (30, 10) give (510, 300).
        move(dragOrigin_ + moved);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (event->button() != Qt::LeftButton || !pressed_)
            return false;
        pressed_ = false;
        // A plain click on a floating bar never docks it, even within the docking edge, because
        // dragged_ is still false.
        if (dragged_ && isFloating() && IsDockingPoint(cursor))
            setFloating(false);
        dragged_ = false;
        return true;
    default:
        return false;
    }
}

bool CSizingBar::IsDockingPoint(const QPoint& global) const
{
    const QRect frame(frame_->mapToGlobal(QPoint(0, 0)), frame_->size());
    // Only the left strip inside the frame counts, matching the one allowed dock area; contains()
    // rules out points left of the frame, whose difference would be negative.
    return frame.contains(global) && global.x() - frame.left() < kDockingEdge;
}

bool CComboList::AddOrInsertString(const QString& text, int index)
{
    // Index 0 selects addItem, so it does not ask for a place at the front.
    if (index == 0)
        addItem(text);
    else
        insertItem(index, text);
    return true;
}
