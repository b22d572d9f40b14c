#pragma once
// The scrolling view of an image window: draws its document's image at 1:1, scrolls over it
// by pixels and writes the cursor's position into the main window's status bar.
#include <QAbstractScrollArea>

class CLoaderApp;
class CMainDoc;

class CMainView : public QAbstractScrollArea {
public:
    CMainView(CLoaderApp& app, CMainDoc& document, QWidget* parent = nullptr);

    CMainDoc& Document() const { return document_; }
    // Scroll sizes equal to the image size, with a page of the view and a tenth of it a line.
    void OnInitialUpdate();
    void OnUpdate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    CLoaderApp& app_;
    CMainDoc& document_;
};
