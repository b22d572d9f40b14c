/*
 * Edits a working copy of the owner's graph items and touches the owner only on OK. OnInitDialog
 * copies the owner's rows into the dialog's list; the module, item and model combos then narrow
 * the item table step by step, each choice refilling the combo after it. Add, Change and Delete
 * keep the list and keys_ in step, keys_ mapping each module, item and model key to its row index.
 * While code changes the list, filling_ holds back the selection handler. Widgets hold screen
 * text, whereas keys, names and bounds are compared as CP932 strings.
 */
#include "harvmon/app/graph_setting_dlg.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTreeWidget>
#include <QValidator>

#include "harvmon/app/gleanor_strings.h"
#include "harvmon/result_data.h"
#include "harvmon/result_item_list.h"
#include "platform/numbers.h"
#include "ui/screen_text.h"
#include "ui/win_app.h"

namespace {

using enum ControlKind;
using D = CGraphSettingDlg;

// Each entry is the control's id, its kind, x, y, width, height and, for some, a text.
constexpr ControlTemplate kControls[] = {
    {D::IDC_MODULE_LABEL, Static, 12, 14, 105, 22, "Module"},
    {D::IDC_MODULE, DropDownList, 120, 10, 230, 26},
    {D::IDC_ITEM_LABEL, Static, 12, 44, 105, 22, "Item"},
    {D::IDC_ITEM, DropDownList, 120, 40, 230, 26},
    {D::IDC_MODEL_LABEL, Static, 12, 74, 105, 22, "Model/Label"},
    {D::IDC_MODEL, DropDownList, 120, 70, 230, 26},
    {D::IDC_VALUE_GROUP, GroupBox, 12, 102, 338, 86, "Value Setting"},
    {D::IDC_MIN_CHECK, CheckBox, 24, 126, 120, 22, "DisplayMin"},
    {D::IDC_MIN_EDIT, Edit, 150, 124, 150, 26},
    {D::IDC_MAX_CHECK, CheckBox, 24, 156, 120, 22, "DisplayMax"},
    {D::IDC_MAX_EDIT, Edit, 150, 154, 150, 26},
    {D::IDC_COLOR_LABEL, Static, 370, 14, 60, 22, "Color"},
    {D::IDC_SWATCH, Static, 432, 10, 40, 26},
    {D::IDC_COLOR, PushButton, 480, 9, 110, 28, "Reference"},
    {D::IDC_ADD, PushButton, 370, 50, 110, 28, "Addition"},
    {D::IDC_CHANGE, PushButton, 370, 84, 110, 28, "Change"},
    {D::IDC_DELETE, PushButton, 370, 118, 110, 28, "Delete"},
    {D::IDC_LIST, ReportList, 12, 196, 616, 170},
    {D::IDC_PICTURE_COUNT_LABEL, Static, 12, 380, 225, 22, "Image Display Number(1Screen)"},
    {D::IDC_PICTURE_COUNT, DropDownList, 240, 376, 80, 26},
    {D::IDC_DISPLAY_UNIT_LABEL, Static, 12, 412, 225, 22, "Display Unit Num"},
    {D::IDC_DISPLAY_UNIT, DropDownList, 240, 408, 80, 26},
    {D::IDC_JUDGEMENT_GROUP, GroupBox, 334, 374, 190, 66, "Image Display Judgement"},
    {D::IDC_SHOW_OK, CheckBox, 346, 400, 56, 22, "OK"},
    {D::IDC_SHOW_NG, CheckBox, 404, 400, 56, 22, "NG"},
    {D::IDC_SHOW_ER, CheckBox, 462, 400, 56, 22, "ER"},
    {IDOK, PushButton, 538, 376, 90, 28, "OK"},
    {IDCANCEL, PushButton, 538, 410, 90, 28, "Cancel"},
};
constexpr DialogTemplate kTemplate{D::IDD, 640, 452, "Graph Setting", kControls};

// Pairs of control and string id that OnInitDialog passes to SetCaptions. The OK, NG and ER
// judgement boxes have no entry, so their wording comes from kControls alone.
constexpr CaptionEntry kCaptions[] = {
    {D::IDC_MODULE_LABEL, IDS_COLUMN_MODULE},
    {D::IDC_ITEM_LABEL, IDS_COLUMN_ITEM},
    {D::IDC_MODEL_LABEL, IDS_COLUMN_MODEL},
    {D::IDC_VALUE_GROUP, IDS_GRAPH_VALUE_SETTING},
    {D::IDC_MIN_CHECK, IDS_COLUMN_DISPLAY_MIN},
    {D::IDC_MAX_CHECK, IDS_COLUMN_DISPLAY_MAX},
    {D::IDC_COLOR_LABEL, IDS_COLUMN_COLOR},
    {D::IDC_COLOR, IDS_GRAPH_REFERENCE},
    {D::IDC_ADD, IDS_GRAPH_ADD},
    {D::IDC_CHANGE, IDS_GRAPH_CHANGE},
    {D::IDC_DELETE, IDS_GRAPH_DELETE},
    {D::IDC_PICTURE_COUNT_LABEL, IDS_GRAPH_PICTURE_COUNT},
    {D::IDC_DISPLAY_UNIT_LABEL, IDS_GRAPH_DISPLAY_UNIT},
    {D::IDC_JUDGEMENT_GROUP, IDS_GRAPH_PICTURE_JUDGEMENT},
    {IDOK, IDS_GRAPH_OK},
    {IDCANCEL, IDS_GRAPH_CANCEL},
};

struct ListColumn {
    uint32_t text;
    int width;
};
// The position in this table is the column number, so the order has to follow the Column enum. The
// last entry is COL_COLOR, hence the width 0 and the repeated heading.
constexpr ListColumn kColumns[] = {
    {IDS_COLUMN_MODULE, 110},      {IDS_COLUMN_ITEM, 80},  {IDS_COLUMN_MODEL, 75}, {IDS_COLUMN_DISPLAY_MIN, 80},
    {IDS_COLUMN_DISPLAY_MAX, 80}, {IDS_COLUMN_COLOR, 30}, {IDS_COLUMN_COLOR, 0},
};

// OnInitDialog turns a stored count into an index of this table and OnBnClickedOk turns the index
// back: 9 is index 2. The combo must list the counts in this order.
constexpr int kPictureCounts[] = {4, 6, 9, 12, 16};
// The index itself is what displayUnit stores, so the checks for 0 to 2 in OnInitDialog and
// OnBnClickedOk depend on there being three entries.
constexpr const char* kDisplayUnits[] = {"1000", "2000", "3000"};

QString Shown(const char* cp932)
{
    return Cp932ToScreen(cp932);
}

// Setting the index from code does not emit activated, so a caller that needs the dependent combos
// refilled has to call the Load methods itself, as OnItemChangedList does. An index of -1 clears
// the choice.
void Select(QComboBox* combo, int index)
{
    if (combo)
        combo->setCurrentIndex(index);
}

// The row of the combo that holds the exact text, -1 when none.
int FindExact(const QComboBox* combo, const QString& text)
{
    return combo ? combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
}

// A display bound as the graphs read it: an optional minus, then digits with at most one
// decimal point, at least one digit. While it is typed, a beginning of one is let through.
enum class BoundText { Number, Beginning, Other };

// Works through the text once: "-.5" and "5." are numbers, "-" is a beginning, and "1.2.3", "1-2",
// "+5" and "1e3" are neither.
BoundText ClassifyBound(std::string_view text)
{
    // A minus is skipped only at the very front; one further on ends in Other.
    size_t at = text.starts_with('-') ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        if (text[at] >= '0' && text[at] <= '9')
            digits = true;
        else if (text[at] == '.' && !point)
            point = true;
        else
            return BoundText::Other;
    }
    // No digit yet means the text is empty, "-", "." or "-.", which may still grow into a number.
    return digits ? BoundText::Number : BoundText::Beginning;
}

// Keeps anything but a bound, or the beginning of one, out of the range edits.
class CBoundValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes the line edit refuse the keystroke, while Intermediate lets it stand. The
    // input is never altered here.
    State validate(QString& input, int&) const override
    {
        switch (ClassifyBound(ScreenToCp932Replacing(input))) {
        case BoundText::Number:
            return Acceptable;
        case BoundText::Beginning:
            return Intermediate;
        case BoundText::Other:
            break;
        }
        return Invalid;
    }
};

} // namespace

// Only stores the references and the type; the controls get their contents in OnInitDialog.
CGraphSettingDlg::CGraphSettingDlg(CWinApp& app, const CResultItemList& items, QTreeWidget& ownerList,
                                   GraphPictureSettings& pictures, int type, QWidget* parent)
    : CDialog(app, kTemplate, parent), items_(items), ownerList_(ownerList), pictures_(pictures), type_(type)
{
}

CGraphSettingDlg::~CGraphSettingDlg() = default;

// Identifies a row by what it measures, leaving out range and colour. An item without a model has
// an empty last part, so module "3" and item "Width" give "3_Width_".
std::string CGraphSettingDlg::GraphItemKey(const std::string& module, const std::string& item,
                                           const std::string& model)
{
    return module + "_" + item + "_" + model;
}

// For 3 integer digits and 2 decimals the maximum is "999.99"; the minimum is "-999.99" when
// signed and "0.0" when not.
std::string CGraphSettingDlg::MakeRangeLimit(int integerDigits, int decimals, bool isSigned, bool maximum)
{
    // Zero is used only for an unsigned minimum; the other three cases are made of nines.
    const char digit = maximum || isSigned ? '9' : '0';
    // A zero is written once however many digits it stands for; the digits are held to what a
    // value's text shows of a column definition.
    const auto part = [digit](int count) {
        // A negative count becomes 0, which also keeps the cast to size_t below from turning it
        // into a huge length.
        const int digits = std::clamp(count, 0, digit == '0' ? 1 : kMaxValueDigits);
        return std::string(static_cast<size_t>(digits), digit);
    };
    std::string text = !maximum && isSigned ? "-" : "";
    text += part(integerDigits);
    if (decimals > 0)
        text += "." + part(decimals);
    return text;
}

// Can run again on the same object: state and contents are reset each time, while headers,
// connections and validators are set up once.
bool CGraphSettingDlg::OnInitDialog()
{
    setWindowTitle(App().Strings().Text(IDS_GRAPH_SETTING_TITLE));
    SetCaptions(kCaptions);
    // Without this reset, choosing the module of the previous run would look unchanged to
    // LoadItemsOfModule, which would return and leave the item combo empty.
    module_ = -1;
    model_ = -1;
    item_.clear();
    keys_.clear();
    itemsWithoutModel_.clear();
    formats_.clear();

    auto* list = Item<QTreeWidget>(IDC_LIST);
    // colorList_ also serves as the mark that set-up has been done. Connecting a second time would
    // run each handler twice per signal.
    if (list && !colorList_) {
        list->setColumnCount(static_cast<int>(std::size(kColumns)));
        QStringList headers;
        for (const ListColumn& column : kColumns)
            headers << App().Strings().Text(column.text);
        list->setHeaderLabels(headers);
        for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
            list->setColumnWidth(i, kColumns[i].width);
        // The colour number stays in the row as text, out of the user's sight, for
        // OnItemChangedList and OnBnClickedOk to read.
        list->setColumnHidden(COL_COLOR, true);
        list->setAllColumnsShowFocus(true);
        colorList_ = new CColorListCtrl(list);
        colorList_->SetColorColumn(COL_COLOR);
        // This signal also fires when code changes the selection, so rows being built or removed
        // would reach the handler without the filling_ check.
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
            if (filling_)
                return;
            OnItemChangedList();
            UpdateButtons();
        });
        // activated comes only from a choice by the user, so filling the combos or calling Select
        // does not run these handlers.
        connect(Item<QComboBox>(IDC_MODULE), &QComboBox::activated, this, [this] {
            LoadItemsOfModule();
            UpdateButtons();
        });
        connect(Item<QComboBox>(IDC_ITEM), &QComboBox::activated, this, [this] {
            LoadModelsOfItem();
            UpdateButtons();
        });
        connect(Item<QComboBox>(IDC_MODEL), &QComboBox::activated, this, [this] {
            TakeModel();
            UpdateButtons();
        });
        // The edit is the validator's parent and deletes it. Text set from code is not checked by
        // a validator, so TakeEntryTexts classifies the bounds again.
        for (const int id : {IDC_MIN_EDIT, IDC_MAX_EDIT})
            Item<QLineEdit>(id)->setValidator(new CBoundValidator(Item<QLineEdit>(id)));
        auto* swatch = Item<QLabel>(IDC_SWATCH);
        swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
        // Routes the swatch's paint events through eventFilter, which draws the colour.
        swatch->installEventFilter(this);
    }

    FillModuleCombo();
    // Item and model stay disabled until the choice before them has been made.
    for (const int id : {IDC_ITEM, IDC_MODEL}) {
        Item<QComboBox>(id)->clear();
        EnableDlgItem(id, false);
    }

    // The owner's rows: module to maximum and the colour number.
    filling_ = true;
    // Clearing a list with a selected row can emit the selection signal, which filling_ keeps from
    // acting on a half-filled dialog.
    list->clear();
    for (int index = 0; index < ownerList_.topLevelItemCount(); ++index) {
        const QTreeWidgetItem* owner = ownerList_.topLevelItem(index);
        auto* row = new QTreeWidgetItem(list);
        // The owner's list has a number column in front, so column 0 here is its column 1, and
        // COL_MAX, 4, is its column 5.
        for (int column = COL_MODULE; column <= COL_MAX; ++column)
            row->setText(column, owner->text(OWNER_MODULE + column));
        row->setText(COL_COLOR, owner->text(OWNER_COLOR));
        // The texts go through the same conversion as in ComboText, so a key built later by Add or
        // Change matches. If two owner rows share a key, the later index stays in the map.
        keys_[GraphItemKey(ScreenToCp932Replacing(row->text(COL_MODULE)), ScreenToCp932Replacing(row->text(COL_ITEM)),
                           ScreenToCp932Replacing(row->text(COL_MODEL)))] = index;
    }
    filling_ = false;

    auto* counts = Item<QComboBox>(IDC_PICTURE_COUNT);
    counts->clear();
    for (const int count : kPictureCounts)
        counts->addItem(QString::number(count));
    // A stored count that is not in the table selects nothing, and OK then writes 0 unless the
    // user picks one.
    const auto* count = std::find(std::begin(kPictureCounts), std::end(kPictureCounts), pictures_.pictureCount);
    counts->setCurrentIndex(count == std::end(kPictureCounts) ? -1 : static_cast<int>(count - kPictureCounts));
    auto* units = Item<QComboBox>(IDC_DISPLAY_UNIT);
    units->clear();
    for (const char* unit : kDisplayUnits)
        units->addItem(QString::fromLatin1(unit));
    // An index out of range falls back to the first unit, the same rule OnBnClickedOk uses.
    units->setCurrentIndex(pictures_.displayUnit >= 0 && pictures_.displayUnit <= 2 ? pictures_.displayUnit : 0);
    CheckDlgButton(IDC_SHOW_OK, pictures_.showOk != 0);
    CheckDlgButton(IDC_SHOW_NG, pictures_.showNg != 0);
    CheckDlgButton(IDC_SHOW_ER, pictures_.showEr != 0);

    color_ = kInitialColor;
    // A range edit is open for typing only while its box is ticked; OnCommand keeps this up after
    // each click.
    EnableDlgItem(IDC_MIN_EDIT, IsDlgButtonChecked(IDC_MIN_CHECK));
    EnableDlgItem(IDC_MAX_EDIT, IsDlgButtonChecked(IDC_MAX_CHECK));
    UpdateButtons();
    return true;
}

// Handles the dialog's own buttons and boxes and leaves other ids to CDialog. OK arrives through
// the OnOK override, not here.
void CGraphSettingDlg::OnCommand(int id)
{
    switch (id) {
    case IDC_MIN_CHECK:
        EnableDlgItem(IDC_MIN_EDIT, IsDlgButtonChecked(IDC_MIN_CHECK));
        return;
    case IDC_MAX_CHECK:
        EnableDlgItem(IDC_MAX_EDIT, IsDlgButtonChecked(IDC_MAX_CHECK));
        return;
    case IDC_COLOR:
        OnBnClickedColor();
        return;
    case IDC_ADD:
        OnBnClickedAdd();
        return;
    case IDC_CHANGE:
        OnBnClickedChange();
        return;
    case IDC_DELETE:
        OnBnClickedDelete();
        return;
    default:
        CDialog::OnCommand(id);
    }
}

// Takes the first unbroken run of entries with the dialog's type, so the item table must keep a
// type together: with types 1, 1, 2, 1 and type 1, the last entry would not be seen.
void CGraphSettingDlg::FillModuleCombo()
{
    auto* combo = Item<QComboBox>(IDC_MODULE);
    combo->clear();
    const auto items = items_.Items();
    const auto first = std::find_if(items.begin(), items.end(), [this](const ResultItemDef& d) { return d.type == type_; });
    for (auto it = first; it != items.end() && it->type == type_; ++it) {
        // A module appears once per item and model in the table, so repeats are dropped by their
        // shown text.
        const QString text = Shown(ModuleText(*it).c_str());
        if (FindExact(combo, text) < 0)
            combo->addItem(text);
    }
    // Qt selects the first entry added to an empty combo; this undoes it so that the user has to
    // choose.
    combo->setCurrentIndex(-1);
}

// Refills the item combo and drops everything that hung on the former module. It has to run after
// each change of the module combo, whether by the user or by Select.
void CGraphSettingDlg::LoadItemsOfModule()
{
    auto* combo = Item<QComboBox>(IDC_MODULE);
    const int module = combo->currentIndex() < 0 ? -1 : ParseScreenLong32(combo->currentText());
    // The same module again keeps the item, model and range already chosen.
    if (module == module_)
        return;
    auto* itemCombo = Item<QComboBox>(IDC_ITEM);
    auto* modelCombo = Item<QComboBox>(IDC_MODEL);
    itemCombo->clear();
    modelCombo->clear();
    EnableDlgItem(IDC_ITEM, false);
    EnableDlgItem(IDC_MODEL, false);
    model_ = -1;
    item_.clear();
    itemsWithoutModel_.clear();
    formats_.clear();
    // Stored before the return below, so that having no module counts as the current state too.
    module_ = module;
    if (module < 0)
        return;
    const auto items = items_.Items();
    // Starts the unbroken run of this type and module, so the table must also keep a module's
    // entries together.
    const auto first = std::find_if(items.begin(), items.end(), [&](const ResultItemDef& d) {
        return d.type == type_ && d.moduleNo == module;
    });
    for (auto it = first; it != items.end() && it->type == type_ && it->moduleNo == module; ++it) {
        const QString name = Shown(it->name);
        if (FindExact(itemCombo, name) < 0)
            itemCombo->addItem(name);
        // "-1" as model number marks an item without models; LoadModelsOfItem then disables the
        // model combo.
        if (std::string_view(it->modelNo) == "-1")
            itemsWithoutModel_.push_back(ScreenToCp932Replacing(name));
        // columnFrom gives the integer digits and columnTo the decimals. An item with several
        // models writes here once for each, so its last entry decides the format.
        formats_[ScreenToCp932Replacing(name)] = {it->columnFrom, it->columnTo, it->negative != 0};
    }
    itemCombo->setCurrentIndex(-1);
    EnableDlgItem(IDC_ITEM, itemCombo->count() > 0);
}

// Fills the model combo for the chosen item, then the range edits. It relies on module_, so
// LoadItemsOfModule has to come first.
void CGraphSettingDlg::LoadModelsOfItem()
{
    const auto* itemCombo = Item<QComboBox>(IDC_ITEM);
    const std::string name =
        itemCombo->currentIndex() < 0 ? std::string() : ScreenToCp932Replacing(itemCombo->currentText());
    // Choosing the same item again keeps the model and leaves bounds already typed untouched.
    if (name == item_)
        return;
    auto* modelCombo = Item<QComboBox>(IDC_MODEL);
    modelCombo->clear();
    model_ = -1;
    if (std::find(itemsWithoutModel_.begin(), itemsWithoutModel_.end(), name) != itemsWithoutModel_.end()) {
        EnableDlgItem(IDC_MODEL, false);
    } else {
        const auto items = items_.Items();
        // The table's name takes the same way to the screen and back as the combo's text, so both
        // sides are compared in one spelling. Entries of one item must lie together.
        const auto first = std::find_if(items.begin(), items.end(), [&](const ResultItemDef& d) {
            return d.type == type_ && d.moduleNo == module_ && ScreenToCp932Replacing(Shown(d.name)) == name;
        });
        for (auto it = first;
             it != items.end() && it->type == type_ && it->moduleNo == module_ &&
             ScreenToCp932Replacing(Shown(it->name)) == name;
             ++it) {
            const QString model = Shown(it->modelNo);
            if (FindExact(modelCombo, model) < 0)
                modelCombo->addItem(model);
        }
        modelCombo->setCurrentIndex(-1);
        EnableDlgItem(IDC_MODEL, true);
    }
    // item_ must be set before FillRangeFromFormat, which looks up the format by it.
    item_ = name;
    FillRangeFromFormat();
}

// model_ is what CurrentModel reports; Add and Change read the combo's text instead.
void CGraphSettingDlg::TakeModel()
{
    const auto* combo = Item<QComboBox>(IDC_MODEL);
    model_ = combo->currentIndex() < 0 ? -1 : ParseScreenLong32(combo->currentText());
}

// Empties both edits first, so an item without a known format does not keep the limits of the one
// before. The edits are filled even when disabled; an unticked box makes TakeEntryTexts ignore
// them.
void CGraphSettingDlg::FillRangeFromFormat()
{
    SetDlgItemText(IDC_MIN_EDIT, QString());
    SetDlgItemText(IDC_MAX_EDIT, QString());
    const auto format = formats_.find(item_);
    if (format == formats_.end())
        return;
    const ItemFormat& f = format->second;
    SetDlgItemText(IDC_MAX_EDIT, Cp932ToScreen(MakeRangeLimit(f.integerDigits, f.decimals, f.isSigned, true)));
    SetDlgItemText(IDC_MIN_EDIT, Cp932ToScreen(MakeRangeLimit(f.integerDigits, f.decimals, f.isSigned, false)));
}

// The index of the first selected row, or -1 when none is selected.
int CGraphSettingDlg::SelectedRow() const
{
    const auto* list = Item<QTreeWidget>(IDC_LIST);
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front());
}

void CGraphSettingDlg::UpdateButtons()
{
    const auto* modelCombo = Item<QComboBox>(IDC_MODEL);
    // A disabled model combo counts as answered, which lets an item without models be added.
    // Change needs this full choice and a selected row, Delete only the row.
    const bool add = Item<QComboBox>(IDC_MODULE)->currentIndex() >= 0 && Item<QComboBox>(IDC_ITEM)->currentIndex() >= 0 &&
                     (!modelCombo->isEnabled() || modelCombo->currentIndex() >= 0);
    const bool selected = SelectedRow() >= 0;
    EnableDlgItem(IDC_ADD, add);
    EnableDlgItem(IDC_CHANGE, add && selected);
    EnableDlgItem(IDC_DELETE, selected);
}

// Gives an empty string when nothing is chosen, which becomes the empty model part of a key.
std::string CGraphSettingDlg::ComboText(int id) const
{
    const auto* combo = Item<QComboBox>(id);
    return combo && combo->currentIndex() >= 0 ? ScreenToCp932Replacing(combo->currentText()) : std::string();
}

// Leaves texts as it was when it refuses the entry, so callers only have to return.
bool CGraphSettingDlg::TakeEntryTexts(std::vector<std::string>& texts)
{
    // An unticked box gives an empty bound, whatever the edit still shows.
    const std::string minimum =
        IsDlgButtonChecked(IDC_MIN_CHECK) ? ScreenToCp932Replacing(GetDlgItemText(IDC_MIN_EDIT)) : "";
    const std::string maximum =
        IsDlgButtonChecked(IDC_MAX_CHECK) ? ScreenToCp932Replacing(GetDlgItemText(IDC_MAX_EDIT)) : "";
    // An empty bound is no bound; what the validator let through half typed, or a row's text
    // from the settings files, is refused.
    for (const std::string* bound : {&minimum, &maximum}) {
        if (!bound->empty() && ClassifyBound(*bound) != BoundText::Number) {
            App().MessageBoxById(this, IDS_GRAPH_RANGE_NOT_NUMBER);
            return false;
        }
    }
    // Compared as numbers, so 9 is below 10, which text order would reverse. Equal bounds are
    // refused as well.
    if (!minimum.empty() && !maximum.empty() && ParseDouble(minimum) >= ParseDouble(maximum)) {
        App().MessageBoxById(this, IDS_GRAPH_RANGE_ORDER);
        return false;
    }
    // In the order of COL_MODULE to COL_MAX, because WriteRow uses the column number as index.
    texts = {ComboText(IDC_MODULE), ComboText(IDC_ITEM), ComboText(IDC_MODEL), minimum, maximum};
    return true;
}

// Needs an existing row and the five texts from TakeEntryTexts. The colour is not among them; it
// comes from color_.
void CGraphSettingDlg::WriteRow(int row, const std::vector<std::string>& texts)
{
    QTreeWidgetItem* item = Item<QTreeWidget>(IDC_LIST)->topLevelItem(row);
    for (int column = COL_MODULE; column <= COL_MAX; ++column)
        item->setText(column, Cp932ToScreen(texts[static_cast<size_t>(column)]));
    item->setText(COL_COLOR_CELL, QString());
    item->setText(COL_COLOR, QString::number(color_));
}

// Checks the entry and its key before creating the row, so a refused entry leaves the list
// unchanged.
void CGraphSettingDlg::OnBnClickedAdd()
{
    std::vector<std::string> texts;
    if (!TakeEntryTexts(texts))
        return;
    const std::string key = GraphItemKey(texts[0], texts[1], texts[2]);
    // Range and colour are not part of the key, so the same item with other bounds is refused too;
    // Change is the way to alter those.
    if (keys_.count(key)) {
        App().MessageBoxById(this, IDS_GRAPH_ITEM_EXISTS);
        return;
    }
    auto* list = Item<QTreeWidget>(IDC_LIST);
    // Keeps the selection handler from reading the new row while it is still blank.
    filling_ = true;
    new QTreeWidgetItem(list);
    filling_ = false;
    // A row created with the list as parent is appended, so it is the last one.
    const int row = list->topLevelItemCount() - 1;
    WriteRow(row, texts);
    keys_[key] = row;
    UpdateButtons();
}

void CGraphSettingDlg::OnBnClickedChange()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    std::vector<std::string> texts;
    if (!TakeEntryTexts(texts))
        return;
    const std::string key = GraphItemKey(texts[0], texts[1], texts[2]);
    const auto found = keys_.find(key);
    // Finding the row's own key is fine: then only its bounds or colour change. Another row's key
    // is refused.
    if (found != keys_.end() && found->second != row) {
        App().MessageBoxById(this, IDS_GRAPH_ITEM_EXISTS);
        return;
    }
    if (found == keys_.end()) {
        // A row that becomes another item must give up its old key first, or that item could not
        // be added again. The row keeps its place, so no other index moves.
        std::erase_if(keys_, [row](const auto& entry) { return entry.second == row; });
        keys_[key] = row;
    }
    WriteRow(row, texts);
}

void CGraphSettingDlg::OnBnClickedDelete()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    std::erase_if(keys_, [row](const auto& entry) { return entry.second == row; });
    // Rows below the deleted one move up by one: after deleting row 1 of 0 to 3, the indexes 2 and
    // 3 become 1 and 2.
    for (auto& [key, index] : keys_)
        if (index > row)
            --index;
    filling_ = true;
    // takeTopLevelItem hands the row over to the caller, hence the delete. Qt may move the
    // selection to a neighbour, so it is cleared while filling_ still holds the handler back.
    delete Item<QTreeWidget>(IDC_LIST)->takeTopLevelItem(row);
    Item<QTreeWidget>(IDC_LIST)->clearSelection();
    filling_ = false;
    // The handler was held back, so the buttons have to be refreshed here; with no row selected,
    // Change and Delete go off.
    UpdateButtons();
}

// Puts the selected row into the entry controls. The order matters: each Load method refills the
// next combo, so a choice made before it would be lost. Without a selection the controls keep what
// they show.
void CGraphSettingDlg::OnItemChangedList()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const QTreeWidgetItem* item = Item<QTreeWidget>(IDC_LIST)->topLevelItem(row);
    Select(Item<QComboBox>(IDC_MODULE), FindExact(Item<QComboBox>(IDC_MODULE), item->text(COL_MODULE)));
    LoadItemsOfModule();
    Select(Item<QComboBox>(IDC_ITEM), FindExact(Item<QComboBox>(IDC_ITEM), item->text(COL_ITEM)));
    LoadModelsOfItem();
    auto* modelCombo = Item<QComboBox>(IDC_MODEL);
    const QString model = item->text(COL_MODEL);
    // The model listed as the row holds it; one that begins with it only where none is (model
    // 1 is not model 10 listed before it).
    int modelRow = model.isEmpty() ? -1 : FindExact(modelCombo, model);
    if (!model.isEmpty() && modelRow < 0)
        modelRow = modelCombo->findText(model, Qt::MatchStartsWith);
    Select(modelCombo, modelRow);
    TakeModel();
    const std::pair<int, int> ranges[] = {{IDC_MIN_CHECK, IDC_MIN_EDIT}, {IDC_MAX_CHECK, IDC_MAX_EDIT}};
    const QString bounds[] = {item->text(COL_MIN), item->text(COL_MAX)};
    for (size_t i = 0; i < 2; ++i) {
        // LoadModelsOfItem may just have prefilled the edits, so the row's own bounds come after
        // it. An empty bound leaves the edit's text alone and only unticks and disables it.
        if (!bounds[i].isEmpty())
            SetDlgItemText(ranges[i].second, bounds[i]);
        CheckDlgButton(ranges[i].first, !bounds[i].isEmpty());
        EnableDlgItem(ranges[i].second, !bounds[i].isEmpty());
    }
    color_ = static_cast<COLORREF>(ParseScreenLong32(item->text(COL_COLOR)));
    PaintSwatch();
}

// Changes only the colour for the next Add or Change; no row is recoloured here. Cancelling the
// chooser keeps the current one.
void CGraphSettingDlg::OnBnClickedColor()
{
    const std::optional<uint32_t> chosen = App().Host().ChooseColor({this, color_});
    if (!chosen)
        return;
    color_ = *chosen;
    PaintSwatch();
}

// Only asks for a repaint; the drawing happens in eventFilter when Qt sends the paint event.
void CGraphSettingDlg::PaintSwatch()
{
    if (QWidget* swatch = GetDlgItem(IDC_SWATCH))
        swatch->update();
}

bool CGraphSettingDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == GetDlgItem(IDC_SWATCH)) {
        // Lets the label draw its frame first. The cast is needed because event is public in
        // QObject but protected in the widget classes.
        static_cast<QObject*>(watched)->event(event);
        auto* swatch = static_cast<QWidget*>(watched);
        QPainter painter(swatch);
        // Leaves one pixel on each side for the frame, so a 40 by 26 swatch gets a 38 by 24 fill.
        painter.fillRect(swatch->rect().adjusted(1, 1, -1, -1), ScreenColor(color_));
        // Stops Qt from delivering the event once more, which would paint the label over the
        // colour.
        return true;
    }
    return CDialog::eventFilter(watched, event);
}

// Rebuilds the owner's list from the dialog's rows and stores the picture settings. The dialog's
// widgets are read after EndDialog, so that call must leave them alive.
void CGraphSettingDlg::OnBnClickedOk()
{
    EndDialog(IDOK);
    const auto* list = Item<QTreeWidget>(IDC_LIST);
    // Deletes the owner's former items, so pointers to them are no longer valid, and their check
    // marks go with them.
    ownerList_.clear();
    for (int index = 0; index < list->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* row = list->topLevelItem(index);
        auto* owner = new QTreeWidgetItem(&ownerList_);
        owner->setFlags(owner->flags() | Qt::ItemIsUserCheckable);
        // Rows are numbered from 1 in list order, and each comes back ticked, also one the user
        // had unticked before.
        owner->setText(OWNER_NUMBER, QString::number(index + 1));
        for (int column = COL_MODULE; column <= COL_MAX; ++column)
            owner->setText(OWNER_MODULE + column, row->text(column));
        owner->setText(OWNER_COLOR, row->text(COL_COLOR));
        owner->setCheckState(OWNER_NUMBER, Qt::Checked);
    }
    const int count = Item<QComboBox>(IDC_PICTURE_COUNT)->currentIndex();
    // With no count chosen the index is -1 and 0 is stored, a value outside the table.
    pictures_.pictureCount = count >= 0 && count < static_cast<int>(std::size(kPictureCounts)) ? kPictureCounts[count] : 0;
    const int unit = Item<QComboBox>(IDC_DISPLAY_UNIT)->currentIndex();
    pictures_.displayUnit = unit >= 0 && unit <= 2 ? unit : 0;
    pictures_.showOk = IsDlgButtonChecked(IDC_SHOW_OK) ? 1 : 0;
    pictures_.showNg = IsDlgButtonChecked(IDC_SHOW_NG) ? 1 : 0;
    pictures_.showEr = IsDlgButtonChecked(IDC_SHOW_ER) ? 1 : 0;
}
