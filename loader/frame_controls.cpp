#include "loader/frame_controls.h"

#include <algorithm>

#include <QAction>
#include <QFont>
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
    insertWidget(items[kModelBoxItem], holder);
    removeAction(items[kModelBoxItem]);
    modelBox_->show();
    return 0;
}

void CToolBarSub::SetModelText(const QString& text)
{
    if (modelBox_)
        modelBox_->setText(text);
}

CSizingBar::CSizingBar(QMainWindow* frame, CDialog* content, const QString& title, int id)
    : QDockWidget(title, frame), frame_(frame), content_(content), id_(id)
{
    setObjectName(QStringLiteral("bar%1").arg(id));
    setAllowedAreas(Qt::LeftDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The bar keeps no room for a caption, so nothing but the minimum limits its width.
    setTitleBarWidget(new QWidget(this));
    setMinimumWidth(kMinimumSize);
    setMinimumHeight(kMinimumSize);
    if (content_) {
        content_->setParent(this);
        content_->Create();
        content_->installEventFilter(this);
        setWidget(content_);
    }
    frame_->addDockWidget(Qt::LeftDockWidgetArea, this);
    if (content_)
        frame_->resizeDocks({this}, {content_->width()}, Qt::Horizontal);
}

int CSizingBar::TrackedSize(int oldSize, int moved, int frameSize)
{
    return std::clamp(oldSize + moved, kMinimumSize, oldSize + frameSize);
}

int CSizingBar::DragEdge(int moved)
{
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

bool CSizingBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ToggleDocking();
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

bool CComboList::AddOrInsertString(const QString& text, int index)
{
    if (index == 0)
        addItem(text);
    else
        insertItem(index, text);
    return true;
}
