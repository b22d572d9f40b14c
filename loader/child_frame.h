#pragma once
// The frame of an image window inside the main window: it owns its document and view, and
// hides instead of closing, so the next opening of its file shows the same window again.
#include <memory>

#include <QMdiSubWindow>

class CLoaderApp;
class CMainDoc;
class CMainView;

class CChildFrame : public QMdiSubWindow {
public:
    explicit CChildFrame(CLoaderApp& app, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CMainDoc& Document() const { return *document_; }
    CMainView& View() const { return *view_; }
    // The main window's menu captions from the string table (the menu itself never changes).
    void RelabelMenus();

protected:
    // A close of a maximised window restores it first, so the others are not left maximised.
    void closeEvent(QCloseEvent* event) override;

private:
    CLoaderApp& app_;
    std::unique_ptr<CMainDoc> document_;
    CMainView* view_;
};
