#pragma once
// A tab control whose tabs carry pages, with an enabled flag per page: a disabled page
// keeps its tab, drawn in the disabled colour, and can be selected neither by the program
// nor by a click (the selection stays where it was). The tab texts take the colours set
// for selected, normal, disabled and hot tabs (the one under the mouse), or the palette's.
#include <optional>
#include <vector>

#include <QColor>
#include <QTabWidget>

class CTabControl : public QTabWidget {
public:
    explicit CTabControl(QWidget* parent = nullptr);

    // Adds a tab at the end that carries the page, enabled; the first page is the one
    // shown. Returns the number of tabs.
    int AddPage(QWidget* page, const QString& text);
    bool IsPageEnabled(int index) const;
    void SetPageEnabled(int index, bool enabled);
    // False for a disabled page or an index without a tab; the page shown stays.
    bool SelectPage(int index);

    void SetSelectedTextColor(const QColor& color);
    void SetNormalTextColor(const QColor& color);
    void SetDisabledTextColor(const QColor& color);
    void SetHotTextColor(const QColor& color);
    // The tab under the mouse, -1 for none.
    int HotTab() const { return hot_; }
    // The colour the tab's text is drawn in now.
    QColor TabTextColor(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The enabled flags follow the tabs, however they come and go (a page deleted takes its
    // tab with it).
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    void OnCurrentChanged(int index);
    void Recolour();

    std::vector<bool> enabled_;
    int previous_ = -1;
    bool reverting_ = false;
    std::optional<QColor> selected_, normal_, disabled_, hotColour_;
    int hot_ = -1;
};
