#pragma once
// The NG picture dialog: the pictures of one or more result positions with their judgement,
// date, time and measured values, at original size with scroll bars or fitted whole, raw
// camera pictures rebuilt to colour; the picture shown is saved as a BMP file in one of three
// qualities.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>

#include "common/bitmap_layout.h"
#include "ui/dialog.h"

struct NgPictureLine {
    std::string item;  // the item's label
    std::string value; // the value as text
    std::string path;  // the picture file it belongs to
};

// One position of the dialog.
struct NgPictureEntry {
    // Picture file path -> the length of the bytes its opener held; the dialog reads every
    // picture from its file itself.
    std::map<std::string, uint64_t> pictures;
    std::string judgement;
    std::string date;
    std::string time;
    std::vector<NgPictureLine> lines;
};

class CNgPictureDialog : public CDialog {
public:
    static constexpr int IDD = 152;
    enum Control : int {
        IDC_PICTURE_AREA = 1100,
        IDC_POSITION = 1102,
        IDC_POSITION_LABEL = 1103,
        IDC_POSITION_SPIN = 1104,
        IDC_JUDGEMENT_LABEL = 1106,
        IDC_DATE_LABEL = 1107,
        IDC_TIME_LABEL = 1108,
        IDC_JUDGEMENT = 1109,
        IDC_DATE = 1110,
        IDC_TIME = 1111,
        IDC_VALUE_LABEL = 1115,
        IDC_VALUE_LIST = 1139,
        IDC_DISPLAY_TYPE = 1097,
        IDC_ORIGINAL_SIZE = 1163,
        IDC_WHOLE = 1148,
        IDC_SAVE_GROUP = 1201,
        IDC_HIGH_SPEED = 1197,
        IDC_STANDARD = 1199,
        IDC_HIGH_PRECISION = 1198,
        IDC_SAVE = 1200,
        IDC_HSCROLL = 1166,
        IDC_VSCROLL = 1167,
    };
    enum DisplayType : int {
        DISPLAY_ORIGINAL = 0,
        DISPLAY_WHOLE = 1,
    };
    // The picture area at the dialog's client origin 7,7, and the room a picture takes in it
    // at 1:1 before a scroll bar is needed.
    static constexpr int kAreaX = 7;
    static constexpr int kAreaY = 7;
    static constexpr int kAreaWidth = 516;
    static constexpr int kAreaHeight = 484;
    static constexpr int kScrollBarSize = 15;

    explicit CNgPictureDialog(CWinApp& app, QWidget* parent = nullptr);
    ~CNgPictureDialog() override;

    // Appends a copy of the entry.
    void AddEntry(const NgPictureEntry& entry);
    // The position to open at (from 0), or -1: opened at the first with the position fixed.
    void SetStartPosition(int position) { startPosition_ = position; }

    bool OnInitDialog() override;
    void OnCommand(int id) override;

    // Shows the entry at the current position (from 1).
    void ShowPosition();
    // The picture's bytes, read from its file on first use; empty when it cannot be read.
    const std::vector<uint8_t>& LoadPictureFile(const std::string& path);
    // Decodes the bytes (raw camera pictures rebuilt by the standard method) and lays out.
    void ShowPicture(const std::vector<uint8_t>& data, const std::string& path);
    void LayoutPictureArea();
    void OnBnClickedSave();
    // A step of a scroll bar as its arrows, page areas and thumb give it.
    void OnScroll(int barId, int position);

    int CurrentPosition() const { return position_; }
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    int GetDisplayType() const { return displayType_; }
    const std::string& ShownPath() const { return shownPath_; }
    const DecodedImage& Decoded() const { return decoded_; }
    const QImage& Picture() const { return picture_; }
    int HorizontalPosition() const { return hPosition_; }
    int VerticalPosition() const { return vPosition_; }
    // Where the picture is drawn in the area's client coordinates; empty when nothing is drawn.
    QRect DrawnRect() const;
    // The part of the picture drawn at original size (from the scroll positions).
    QRect SourceRect() const;

private:
    void OnPositionUpdate();
    void OnListSelection();
    void SetDisplayType(int type);
    // The picture path of the list's selected row, or the map's first without lines.
    std::string SelectedPicturePath() const;
    void PaintPictureArea();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::vector<NgPictureEntry> entries_;
    int startPosition_ = -1;
    int position_ = 1;
    // The pictures read, per path.
    std::map<std::string, std::vector<uint8_t>> read_;
    const NgPictureEntry* current_ = nullptr;
    std::vector<std::string> rowPaths_;
    DecodedImage decoded_;
    QImage picture_;
    std::string shownPath_;
    int displayType_ = DISPLAY_ORIGINAL;
    int hPosition_ = 0;
    int vPosition_ = 0;
    bool filling_ = false;
    bool wired_ = false;
};
