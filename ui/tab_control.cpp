/*
 * Keeps one enabled flag per tab in step with Qt's tabs and enforces it on selection. Program
 * selections are checked before the change in SelectPage; clicks are undone afterwards in
 * OnCurrentChanged, which returns to the last accepted page. Changes of flag, selection, colour or
 * hot tab end in Recolour, which works out every tab's text colour again.
 */
#include "ui/tab_control.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTabBar>

CTabControl::CTabControl(QWidget* parent) : QTabWidget(parent)
{
    // Without tracking, the bar gets mouse moves only while a button is held, and the hot tab
    // would not follow the pointer.
    tabBar()->setMouseTracking(true);
    tabBar()->installEventFilter(this);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) { OnCurrentChanged(index); });
}

int CTabControl::AddPage(QWidget* page, const QString& text)
{
    addTab(page, text);
    if (count() == 1)
        previous_ = 0;
    // By now addTab has run tabInserted, so the new tab has its flag and isn't coloured as
    // disabled.
    Recolour();
    return count();
}

void CTabControl::tabInserted(int index)
{
    enabled_.insert(enabled_.begin() + index, true);
    QTabWidget::tabInserted(index);
}

void CTabControl::tabRemoved(int index)
{
    if (index >= 0 && index < static_cast<int>(enabled_.size()))
        enabled_.erase(enabled_.begin() + index);
    QTabWidget::tabRemoved(index);
}

bool CTabControl::IsPageEnabled(int index) const
{
    return index >= 0 && index < static_cast<int>(enabled_.size()) && enabled_[index];
}

// Disabling the page now shown doesn't move the selection away from it.
void CTabControl::SetPageEnabled(int index, bool enabled)
{
    if (index < 0 || index >= static_cast<int>(enabled_.size()))
        return;
    enabled_[index] = enabled;
    Recolour();
}

bool CTabControl::SelectPage(int index)
{
    if (!IsPageEnabled(index))
        return false;
    setCurrentIndex(index);
    return currentIndex() == index;
}

void CTabControl::OnCurrentChanged(int index)
{
    if (reverting_)
        return;
    // With page 0 shown, a click on disabled page 2 arrives here with previous_ 0, and
    // setCurrentIndex(0) calls this method again; reverting_ makes that inner call return at once.
    // With no valid earlier page the change stands.
    if (index >= 0 && !IsPageEnabled(index) && previous_ >= 0 && previous_ < count()) {
        // A click on a disabled page's tab: back to the page shown before.
        reverting_ = true;
        setCurrentIndex(previous_);
        reverting_ = false;
    } else {
        previous_ = index;
    }
    Recolour();
}

void CTabControl::SetSelectedTextColor(const QColor& color)
{
    selected_ = color;
    Recolour();
}

void CTabControl::SetNormalTextColor(const QColor& color)
{
    normal_ = color;
    Recolour();
}

void CTabControl::SetDisabledTextColor(const QColor& color)
{
    disabled_ = color;
    Recolour();
}

void CTabControl::SetHotTextColor(const QColor& color)
{
    hotColour_ = color;
    Recolour();
}

// The order of the tests is the precedence: disabled, selected, hot, normal. A disabled tab
// therefore never shows the hot colour, and an unset hot colour falls through to the normal one.
QColor CTabControl::TabTextColor(int index) const
{
    const QColor text = palette().color(QPalette::Active, QPalette::ButtonText);
    if (!IsPageEnabled(index))
        return disabled_.value_or(palette().color(QPalette::Disabled, QPalette::Text));
    if (index == currentIndex())
        return selected_.value_or(text);
    if (index == hot_ && hotColour_)
        return *hotColour_;
    return normal_.value_or(text);
}

void CTabControl::Recolour()
{
    for (int i = 0; i < count(); ++i)
        tabBar()->setTabTextColor(i, TabTextColor(i));
}

bool CTabControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabBar()) {
        int hot = hot_;
        if (event->type() == QEvent::MouseMove)
            hot = tabBar()->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            hot = -1;
        // Recolours only when the pointer reaches another tab, not on each mouse move.
        if (hot != hot_) {
            hot_ = hot;
            Recolour();
        }
    }
    return QTabWidget::eventFilter(watched, event);
}
