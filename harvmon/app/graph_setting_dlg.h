#pragma once
// The graph setting dialog behind the main dialog's "Item Set": the measurement items of the
// shown type that the graph panes show (module, item, model or label, display range and
// colour each), how many NG pictures one screen shows, the display unit count and which
// judgements the picture panes show. OK writes it all back into the owner.
#include <map>
#include <string>
#include <vector>

#include "harvmon/app/color_list_ctrl.h"
#include "ui/color.h"
#include "ui/dialog.h"

class CResultItemList;
class QTreeWidget;

// What the main dialog keeps for its picture panes: the pictures one screen shows (4, 6, 9,
// 12 or 16), the display unit index (0 to 2: 1,000, 2,000 or 3,000) and the judgements shown.
struct GraphPictureSettings {
    int pictureCount = 4;
    int displayUnit = 0;
    int showOk = 0;
    int showNg = 1;
    int showEr = 0;
};

class CGraphSettingDlg : public CDialog {
public:
    static constexpr int IDD = 158;
    enum Control : int {
        IDC_MODULE = 1126,
        IDC_ITEM = 1128,
        IDC_MODEL = 1130,
        IDC_MIN_CHECK = 1166,
        IDC_MIN_EDIT = 1167,
        IDC_MAX_CHECK = 1169,
        IDC_MAX_EDIT = 1170,
        IDC_SWATCH = 1101,
        IDC_COLOR = 1135,
        IDC_ADD = 1136,
        IDC_CHANGE = 1137,
        IDC_DELETE = 1138,
        IDC_LIST = 1139,
        IDC_PICTURE_COUNT = 1141,
        IDC_DISPLAY_UNIT = 1160,
        IDC_SHOW_OK = 1143,
        IDC_SHOW_NG = 1145,
        IDC_SHOW_ER = 1146,
        // Captions.
        IDC_MODULE_LABEL = 1125,
        IDC_ITEM_LABEL = 1127,
        IDC_MODEL_LABEL = 1129,
        IDC_COLOR_LABEL = 1131,
        IDC_VALUE_GROUP = 1132,
        IDC_PICTURE_COUNT_LABEL = 1140,
        IDC_JUDGEMENT_GROUP = 1142,
        IDC_DISPLAY_UNIT_LABEL = 1159,
    };
    // The columns of the list; the colour number's is hidden.
    enum Column : int {
        COL_MODULE = 0,
        COL_ITEM,
        COL_MODEL,
        COL_MIN,
        COL_MAX,
        COL_COLOR_CELL,
        COL_COLOR,
    };
    // The owner's item list: number (with the row's check box), module, item, model, minimum,
    // maximum, the painted colour cell and the colour number.
    enum OwnerColumn : int {
        OWNER_NUMBER = 0,
        OWNER_MODULE,
        OWNER_ITEM,
        OWNER_MODEL,
        OWNER_MIN,
        OWNER_MAX,
        OWNER_COLOR_CELL,
        OWNER_COLOR,
    };
    static constexpr COLORREF kInitialColor = RGB(0, 255, 0);

    // The owner's item table, its item list and picture settings, and the type shown; each
    // must outlive the dialog.
    CGraphSettingDlg(CWinApp& app, const CResultItemList& items, QTreeWidget& ownerList,
                     GraphPictureSettings& pictures, int type, QWidget* parent = nullptr);
    ~CGraphSettingDlg() override;

    bool OnInitDialog() override;
    void OnCommand(int id) override;
    void OnOK() override { OnBnClickedOk(); }

    void FillModuleCombo();
    void LoadItemsOfModule();
    void LoadModelsOfItem();
    void TakeModel();
    void FillRangeFromFormat();
    void UpdateButtons();
    void OnBnClickedAdd();
    void OnBnClickedChange();
    void OnBnClickedDelete();
    void OnItemChangedList();
    void OnBnClickedColor();
    void OnBnClickedOk();

    // "%s_%s_%s" of module, item and model texts as shown.
    static std::string GraphItemKey(const std::string& module, const std::string& item, const std::string& model);
    // The prefilled range text: nines (or "0" for an unsigned minimum, once per part) for the
    // integer digits, then a point and the decimals' digits when there are decimals.
    static std::string MakeRangeLimit(int integerDigits, int decimals, bool isSigned, bool maximum);

    COLORREF CurrentColor() const { return color_; }
    int CurrentModule() const { return module_; }
    int CurrentModel() const { return model_; }
    const std::string& CurrentItem() const { return item_; }
    const std::map<std::string, int>& Keys() const { return keys_; }
    CColorListCtrl* ColorList() const { return colorList_; }

private:
    struct ItemFormat {
        int integerDigits = 0;
        int decimals = 0;
        bool isSigned = false;
    };
    std::string ComboText(int id) const;
    int SelectedRow() const;
    // The texts of the combos and range edits; false, after its message, when a bound given is
    // not a number, or when both are given and the minimum is not below the maximum (2318).
    bool TakeEntryTexts(std::vector<std::string>& texts);
    void WriteRow(int row, const std::vector<std::string>& texts);
    void PaintSwatch();
    bool eventFilter(QObject* watched, QEvent* event) override;

    const CResultItemList& items_;
    QTreeWidget& ownerList_;
    GraphPictureSettings& pictures_;
    int type_;
    CColorListCtrl* colorList_ = nullptr;
    std::map<std::string, int> keys_;
    std::vector<std::string> itemsWithoutModel_;
    std::map<std::string, ItemFormat> formats_;
    int module_ = -1;
    int model_ = -1;
    std::string item_;
    COLORREF color_ = kInitialColor;
    bool filling_ = false;
};
