#pragma once
// One picture pane of gleanor's picture page: an NG picture of a collected result shown as a
// thumbnail (fitted to the pane, smoothly scaled, no colour rebuild of raw camera data), its
// file and the other camera files of the same result offered to other programs by a drag,
// and a double-click that opens the NG picture dialog on it.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "common/bitmap_layout.h"
#include "harvmon/result_statistics.h"

class CWinApp;
class CNgPictureDialog;
class QMimeData;

// The part of the rectangle a picture of w x h pixels takes when it is fitted in keeping its
// proportions, the reduced side centred. Empty when w, h or the rectangle is empty.
QRect FitPictureRect(int w, int h, const QRect& rect);

// The picture a bitmap file's bytes draw, without colour rebuild: a null image unless the
// headers, the palette (2 to the bit count colours below 16 bits) and the pixel rows between
// the header's offset and its file size all lie inside the bytes, with a width and a height.
QImage ParseBitmap(const uint8_t* data, size_t length, DecodedImage* parts = nullptr);

class CViewPicture : public QWidget {
public:
    // What a drag offers at the most: the names, each with its closing zero, and the zero
    // that ends the list.
    static constexpr size_t kDragListBytes = 1040;

    explicit CViewPicture(CWinApp& app, QWidget* parent = nullptr);
    ~CViewPicture() override;

    // Keeps the entry; with no bytes in it and a path, the whole file is read into a copy of
    // the pane's own. Then the bytes are parsed and the pane repainted.
    void SetPicture(PictureEntry entry);
    void ClearPicture();

    const std::string& Path() const { return path_; }
    const std::string& Judgement() const { return judgement_; }
    const std::string& Day() const { return day_; }
    const std::string& Time() const { return time_; }
    const std::vector<std::pair<std::string, std::string>>& Values() const { return values_; }
    // The held bytes (the entry's, or the copy read from the file); empty when none.
    size_t DataLength() const { return length_; }
    // The picture as parsed for drawing; null when there is none to draw.
    const QImage& Picture() const { return picture_; }
    // Where the picture is drawn in the pane; empty when nothing is drawn.
    QRect PictureRect() const;

    // The names a drag offers: the path, then every other file of its folder that matches the
    // path up to its last '_' followed by "M???C?.BMP" (without regard to case), in listing
    // order; a name that would take the list past kDragListBytes is left out. Empty without
    // a path.
    std::vector<std::string> BuildDragList() const;
    // The data a drag carries: the files of BuildDragList as URLs in that order, for copying.
    // Null when there is nothing to offer.
    std::unique_ptr<QMimeData> BuildDragData() const;

    // The NG picture dialog of the held picture, as a double-click opens it (not yet run);
    // null when no bytes are held.
    std::unique_ptr<CNgPictureDialog> MakePictureDialog() const;
    // What a double-click does: that dialog run modally, the wait cursor and the wait
    // animation shown while it is made.
    void OpenPictureDialog();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CWinApp& app_;
    PictureEntry entry_;
    std::vector<uint8_t> ownCopy_;
    const uint8_t* data_ = nullptr;
    size_t length_ = 0;
    std::string path_;
    std::string judgement_;
    std::string day_;
    std::string time_;
    std::vector<std::pair<std::string, std::string>> values_;
    DecodedImage parts_;
    QImage picture_;
    QPoint pressAt_;
    bool pressed_ = false;
};
