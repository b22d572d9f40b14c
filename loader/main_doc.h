#pragma once
// The document of one image window: the decoded image of one sensor image file, drawn at
// 1:1 or stretched, copied to the clipboard and written as a BMP file with a chosen colour
// conversion.
#include <cstdint>
#include <optional>
#include <string>

#include <QImage>
#include <QRect>

#include "common/bitmap_layout.h"

class CWinApp;
class QPainter;
class QWidget;

// ImageFromDib and BmpFileBytes of the window layer for a decoded image.
QImage ImageFromDib(const DecodedImage& image);
std::optional<std::string> BmpFileBytes(const DecodedImage& image);

class CMainDoc {
public:
    // Codes of SaveBmp's failures.
    static constexpr int kErrorArgument = 1;
    static constexpr int kErrorFile = 2;

    explicit CMainDoc(CWinApp& app);

    // Decodes the file; on success the path becomes the file name.
    bool LoadFromFile(const std::string& path);
    // Releases the previous image and decodes the file with its trailer's result and the
    // standard rebuild.
    bool DecodeImage(const std::string& path);

    bool HasImage() const { return !image_.IsEmpty(); }
    const std::string& FileName() const { return fileName_; }
    const DecodedImage& Image() const { return image_; }
    const QImage& Picture() const { return picture_; }

    // False when there is no image.
    bool Draw(QPainter& painter) const;
    bool DrawStretch(QPainter& painter, int x, int y, int width, int height) const;
    bool GetImageRect(QRect& rect) const;

    // 0, or -1 after a failure that has been shown to the user (owner: the main window).
    int CopyToClipboard(QWidget* owner);
    // Decodes the source again (as colour raw data with the quality's rebuild when the
    // quality flag is set, else as a plain bitmap) and writes it to the destination. 0, or
    // -1 after a failure that has been shown.
    int SaveBmp(const std::string& source, const std::string& destination, bool useQuality, int quality);

private:
    CWinApp& app_;
    std::string fileName_;
    DecodedImage image_;
    QImage picture_;
};
