#pragma once
// The loader's frame controls: the standard toolbar with its model box, the left docking
// bar that holds the image browser, the tab control of the option sheet and the image
// browser's combo box.
#include <QComboBox>
#include <QDockWidget>
#include <QToolBar>

#include "ui/tab_control.h"

class CDialog;
class QLabel;
class QLineEdit;
class QMainWindow;

class CToolBarSub : public QToolBar {
public:
    // The item of toolbar 128 that the model box takes, and the box's width and indent.
    static constexpr int kModelBoxItem = 7;
    static constexpr int kModelBoxWidth = 160;
    static constexpr int kModelBoxIndent = 50;

    explicit CToolBarSub(QWidget* parent = nullptr);

    // Puts the read-only model box (id 2501) in place of separator 7. 0, or -1 when the
    // toolbar has no such item.
    int CreateModelBox();
    void SetModelText(const QString& text);
    QLineEdit* ModelBox() const { return modelBox_; }

private:
    QLineEdit* modelBox_ = nullptr;
};

// The docking bar on the left edge: at least 32 pixels wide, sized by dragging its inner
// edge, floated by a double click in it and docked again by another. A left button press in
// its client area (or on the caption it wears while floating) drags the bar itself: a docked
// bar comes loose and floats, a floating one moves with the cursor, and one let go at the
// frame's left edge docks there again.
class CSizingBar : public QDockWidget {
public:
    static constexpr int kMinimumSize = 32;
    // How near the frame's left side a dragged bar must be let go to dock there.
    static constexpr int kDockingEdge = 32;

    CSizingBar(QMainWindow* frame, CDialog* content, const QString& title, int id);

    // The docked width after the edge was dragged by `moved` pixels towards the frame's
    // centre: at least the minimum, at most the old width plus the frame's width.
    static int TrackedSize(int oldSize, int moved, int frameSize);
    // Drags the edge of the docked bar; returns the new width.
    int DragEdge(int moved);
    // Floats a docked bar and docks a floating one on the left.
    void ToggleDocking();

    int Id() const { return id_; }
    // The caption the bar wears while it floats (no room while docked).
    QLabel* Caption() const { return caption_; }
    CDialog* Content() const { return content_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A double click on the content counts as one on the bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The drag of the bar by a press in its client area (the bar's own or its content's); true
    // when the event belonged to it.
    bool DragBar(QMouseEvent* event);
    // Where a bar let go at that point of the screen docks: the frame's left edge.
    bool IsDockingPoint(const QPoint& global) const;

    QMainWindow* frame_;
    CDialog* content_;
    QLabel* caption_ = nullptr;
    int id_;
    bool pressed_ = false;
    bool dragged_ = false;
    QPoint pressPoint_;  // the cursor at the press, on the screen
    QPoint dragOrigin_;  // the bar's top-left then, on the screen
};

class CPageTabCtrl : public CTabControl {
public:
    using CTabControl::CTabControl;
};

class CComboList : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Index 0 appends at the end; any other index inserts there. Returns true.
    bool AddOrInsertString(const QString& text, int index);
};
