#pragma once
// The clipboard as the programs use it: opened for a window, emptied, given a picture and
// closed again. One window holds it open at a time; a second opening fails until the first
// closes it, and without a running application there is no clipboard to open.
class QImage;
class QWidget;

class CClipboard {
public:
    CClipboard() = default;
    // Closes the clipboard when it is still open.
    ~CClipboard();
    CClipboard(const CClipboard&) = delete;
    CClipboard& operator=(const CClipboard&) = delete;

    bool Open(QWidget* owner);
    // Removes what the clipboard holds; false when it is not open here.
    bool Empty();
    // The picture as the clipboard's bitmap; false when it is not open here or the picture is null.
    bool SetImage(const QImage& image);
    void Close();

    // Whether some window holds the clipboard open.
    static bool IsOpenAnywhere();

private:
    bool open_ = false;
};
