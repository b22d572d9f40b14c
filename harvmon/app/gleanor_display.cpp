// The main dialog's display: the graph panes laid out in the tab's area, paged, and filled
// from the statistics of the listed items; the numbers of the selected item; the item list's
// selection and check marks.
#include <algorithm>

#include <QLabel>
#include <QTreeWidget>

#include "harvmon/app/choose_folder.h"
#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_dlg.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/graph_setting_dlg.h"
#include "harvmon/app/ng_picture_dlg.h"
#include "harvmon/app/view_histgram.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "harvmon/result_data.h"
#include "harvmon/result_statistics.h"
#include "platform/format.h"
#include "platform/numbers.h"
#include "platform/settings_rewrite.h"
#include "ui/screen_text.h"
#include "ui/wait_cursor.h"

namespace {

// A pane's index here is its index in graphPanes_, so page slot 0 is the top left one.
// CreateGraphPanes joins the first and last entries into the whole area, so those two must stay
// opposite corners.
constexpr int kGraphPaneIds[CGleanorDlg::kGraphPanes] = {IDC_PANE_TOP_LEFT, IDC_PANE_TOP_RIGHT, IDC_PANE_BOTTOM_LEFT,
                                                         IDC_PANE_BOTTOM_RIGHT};

// One grid of the pane table: its columns and rows, the pane size and the rows' gap and the
// top's shift (h is the pane height).
struct PaneGrid {
    // The key PaneCells searches by; in each row of the table it equals columns times rows.
    int count;
    int columns;
    int rows;
};
// The only pane counts that can be laid out. A count missing here, 3 or 0 for instance, gives no
// cells at all, and a new row needs its own case in the switch of PaneCells.
constexpr PaneGrid kPaneGrids[] = {{1, 1, 1}, {2, 1, 2}, {4, 2, 2}, {6, 3, 2}, {9, 3, 3}, {12, 4, 3}, {16, 4, 4}};

// Builds the key under which the statistics hold a row's values. An empty label becomes "-1", the
// model text RefreshDisplay also tests for, so that a row without a label and its item definition
// meet on one key.
std::string RowKey(const ItemSettingsRow& row)
{
    return ItemKey(ParseLong32(row.module), row.item, row.label.empty() ? std::string("-1") : row.label);
}

} // namespace

// Cuts the area into equal cells, listed left to right and then downwards, which is the order the
// panes are filled in. Four panes in 606 by 406 pixels: w = 606 / 2 - 3 = 300, h = 406 / 2 - 3 =
// 200, so the columns start at 0 and 306 and the rows at 0 and 206. The result is empty for an
// unknown count or an area too small.
std::vector<QRect> CGleanorDlg::PaneCells(int count, const QRect& area)
{
    std::vector<QRect> cells;
    const auto grid = std::find_if(std::begin(kPaneGrids), std::end(kPaneGrids),
                                   [count](const PaneGrid& g) { return g.count == count; });
    if (grid == std::end(kPaneGrids))
        return cells;
    const int W = area.width();
    const int H = area.height();
    int w = W;
    int h = H;
    // The space between rows alone; columns are 6 pixels apart in every grid.
    int gap = 6;
    int shift = 0;
    switch (count) {
    case 1:
        break;
    case 2:
        h = H / 2 - 3;
        break;
    case 4:
        w = W / 2 - 3;
        h = H / 2 - 3;
        break;
    // Two rows of panes that are only a third of the height, so the spare height is spread around
    // them. With H = 312: h = 100, gap = 56, shift = 28; the rows cover 28 to 128 and 184 to 284,
    // which leaves 28 below as well.
    case 6:
        w = (W - 12) / 3;
        h = (H - 12) / 3;
        gap = (h + 12) / 2;
        shift = (h + 12) / 4;
        break;
    case 9:
        w = (W - 12) / 3;
        h = (H - 12) / 3;
        break;
    // Three rows at a quarter of the height, spread the same way. With H = 418: h = 100, gap = 118
    // / 3 = 39, shift = 118 / 6 = 19, so the rows start at 19, 158 and 297.
    case 12:
        w = (W - 18) / 4;
        h = (H - 18) / 4;
        gap = (h + 18) / 3;
        shift = (h + 18) / 6;
        break;
    default: // 16
        w = (W - 18) / 4;
        h = (H - 18) / 4;
        break;
    }
    // An area too small for the grid has no room for a pane.
    if (w <= 0 || h <= 0)
        return cells;
    const int top = area.top() + shift;
    const int end = area.left() + W;
    const int bottom = area.top() + H;
    for (int r = 0; r < grid->rows; ++r) {
        const int y = top + (h + gap) * r;
        if (y >= bottom)
            break;
        for (int c = 0; c < grid->columns; ++c) {
            const int x = area.left() + (w + 6) * c;
            if (x >= end)
                break;
            cells.emplace_back(x, y, w, h);
        }
    }
    return cells;
}

// Makes the graph panes once, hidden. LayoutPanes, UpdatePageControls and RefreshDisplay test
// graphPanes_[0] and do nothing until this has run.
void CGleanorDlg::CreateGraphPanes()
{
    for (int i = 0; i < kGraphPanes; ++i) {
        // The template's statics mark where the panes lie.
        const QRect place = ItemRect(kGraphPaneIds[i]);
        ShowDlgItem(kGraphPaneIds[i], false);
        auto* pane = new CViewHistgram(app_.Strings(), this);
        pane->setObjectName(QStringLiteral("graphPane%1").arg(i));
        pane->setGeometry(place);
        pane->ResetLayout();
        pane->hide();
        pane->onOpenPictures = [this](const std::vector<NgPictureEntry>& positions, int start) {
            OpenPointPictures(positions, start);
        };
        graphPanes_[static_cast<size_t>(i)] = pane;
    }
    // Taken from the template's places and not from the panes, whose geometry LayoutPanes changes
    // with every layout.
    tabArea_ = ItemRect(kGraphPaneIds[0]).united(ItemRect(kGraphPaneIds[kGraphPanes - 1]));
    if (auto* list = Item<QTreeWidget>(IDC_ITEM_LIST)) {
        // Qt also sends this signal with a null current item, as when the list is emptied; there
        // is then no row to show.
        QObject::connect(list, &QTreeWidget::currentItemChanged, this, [this, list](QTreeWidgetItem* current) {
            if (current)
                OnItemListSelect(list->indexOfTopLevelItem(current));
        });
        // Qt sends itemChanged for a change in any column, and for changes made by code too. Only
        // column 0 carries the check mark; OnItemListCheck sorts out the changes made while rows
        // are loaded or rewritten.
        QObject::connect(list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
            if (column == 0)
                OnItemListCheck();
        });
    }
}

QRect CGleanorDlg::GetTabArea() const
{
    // The tab control here is the row of tabs alone; the area below it, as wide as the tabs and
    // 6 pixels in from the tab page's edges, is where the four panes of the template lie.
    return tabArea_;
}

int CGleanorDlg::ItemRowCount() const
{
    const auto* list = Item<QTreeWidget>(IDC_ITEM_LIST);
    return list ? list->topLevelItemCount() : 0;
}

// Arranges the panes for a tab and goes back to page 1, but computes no values: a RefreshDisplay
// has to follow. The tab passed must be the one in app_.graphTab, because UpdatePageControls and
// Pages read that one.
void CGleanorDlg::LayoutPanes(int tab)
{
    // The panes come with the dialog's initialisation.
    if (!graphPanes_[0])
        return;
    const QRect area = GetTabArea();
    for (CViewHistgram* pane : graphPanes_)
        pane->hide();
    DestroyPicturePanes();
    int count = 1;
    if (tab == GRAPH_TAB_HISTOGRAM) {
        // An empty list still gets one pane, and three rows get the grid of four, as there is no
        // grid of three. Longer lists stay at four a page and are paged.
        const int rows = std::max(1, ItemRowCount());
        count = rows == 1 ? 1 : rows == 2 ? 2 : 4;
        histogramPanesPerPage_ = count;
    } else if (tab == GRAPH_TAB_TREND) {
        histogramPanesPerPage_ = 1;
    } else {
        count = pictures_.count;
    }
    paneCells_ = PaneCells(count, area);
    if (tab == GRAPH_TAB_PICTURE) {
        CreatePicturePanes(paneCells_);
    } else {
        for (size_t i = 0; i < paneCells_.size() && i < graphPanes_.size(); ++i) {
            CViewHistgram* pane = graphPanes_[i];
            pane->setGeometry(paneCells_[i]);
            pane->page = tab;
            pane->ResetLayout();
        }
    }
    page_ = 1;
    UpdatePageControls();
}

// Derives the page count and how many panes the current page fills. Ten entries at four a page
// make (10 + 3) / 4 = 3 pages, the last showing 10 % 4 = 2. Eight entries make 2 pages, and since
// 8 % 4 is 0 the last one is full. The trend tab sets neither entries nor perPage and keeps the
// defaults of PageState.
CGleanorDlg::PageState CGleanorDlg::Pages() const
{
    PageState state;
    if (app_.graphTab == GRAPH_TAB_HISTOGRAM) {
        state.entries = ItemRowCount();
        state.perPage = histogramPanesPerPage_;
    } else if (app_.graphTab == GRAPH_TAB_PICTURE) {
        state.entries = static_cast<int>(app_.Statistics().Pictures().size());
        state.perPage = pictures_.count;
    }
    if (state.perPage < 1) {
        // No panes a page (a picture count of 0): one page that shows nothing.
        state.pages = 1;
        return state;
    }
    state.pages = (state.entries + state.perPage - 1) / state.perPage;
    if (page_ < state.pages)
        state.shown = state.perPage;
    else if (page_ == state.pages)
        state.shown = state.entries % state.perPage == 0 ? state.perPage : state.entries % state.perPage;
    return state;
}

void CGleanorDlg::UpdatePageControls()
{
    if (!graphPanes_[0])
        return;
    const PageState state = Pages();
    const int tab = app_.graphTab;
    // A negative number turned into size_t would become huge and show every pane.
    const size_t shown = static_cast<size_t>(std::max(0, state.shown));
    if (tab == GRAPH_TAB_PICTURE) {
        ShowPicturePanes(shown);
    } else {
        for (size_t i = 0; i < graphPanes_.size(); ++i)
            graphPanes_[i]->setVisible(i < paneCells_.size() && i < shown);
    }
    EnableDlgItem(IDC_PREVIOUS_PAGE, page_ > 1);
    EnableDlgItem(IDC_NEXT_PAGE, page_ < state.pages);
    if (tab == GRAPH_TAB_TREND)
        SetDlgItemText(IDC_PANE_COUNT, QString());
    else
        SetDlgItemText(IDC_PANE_COUNT, Cp932ToScreen(Format("%d / %d", std::min(page_, state.pages), state.pages)));
}

void CGleanorDlg::OnPagePrev()
{
    TurnPage(-1);
}

void CGleanorDlg::OnPageNext()
{
    TurnPage(1);
}

void CGleanorDlg::TurnPage(int delta)
{
    // The arrows are enabled only within the pages; a command from elsewhere stays there too.
    page_ = std::clamp(page_ + delta, 1, std::max(1, Pages().pages));
    if (app_.graphTab != GRAPH_TAB_PICTURE) {
        RefreshDisplay(-1);
        return;
    }
    // Filling the picture panes decodes images, so only this tab turns its page under the wait
    // cursor and the animation.
    CWaitCursor wait;
    BeginWaitAnimation(app_);
    RefreshDisplay(-1);
    EndWaitAnimation();
}

// Rebuilds what the current tab shows: clears, computes, fills the panes, then updates the numbers
// and page controls. A negative row stands for the list's current item; flag 1 moves the picture
// tab to its last page, outside replay only.
bool CGleanorDlg::RefreshDisplay(int row, int flag)
{
    if (!graphPanes_[0])
        return true;
    CResultStatistics& statistics = app_.Statistics();
    const bool replay = app_.displayMode == COLLECT_REPLAY;
    statistics.ClearValues(1);
    // In replay, value set 0 and the picture list are not rebuilt below, so clearing them here
    // would leave the histogram and picture panes empty.
    if (!replay) {
        statistics.ClearValues(0);
        statistics.ClearPictureList();
    }
    if (row < 0) {
        const auto* list = Item<QTreeWidget>(IDC_ITEM_LIST);
        row = list && list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
    }
    for (CViewHistgram* pane : graphPanes_)
        pane->ClearData();
    ClearPicturePanes();

    const std::vector<StatItemDef>& defs = statistics.ItemDefs();
    // Both numbers are -1 for a key without a known position.
    const auto formatOf = [&statistics](const std::string& key, int& width, int& decimals) {
        const ItemPosition* position = statistics.FindItemPosition(key);
        width = position ? position->width : -1;
        decimals = position ? position->decimals : -1;
    };
    // A marquee, when one runs, moves between the slices of the work and the panes drawn.
    const auto pump = [] { PumpWaitAnimation(); };
    if (app_.graphTab == GRAPH_TAB_HISTOGRAM) {
        if (!replay)
            statistics.Compute(0, pump);
        for (int t = 0; t < histogramPanesPerPage_ && t < kGraphPanes; ++t) {
            // Page 2 with four panes a page and t = 1 gives index 5, shown with badge 6. Panes
            // past the last definition stay cleared.
            const size_t index = static_cast<size_t>((page_ - 1) * histogramPanesPerPage_ + t);
            if (index >= defs.size())
                break;
            const StatItemDef& def = defs[index];
            CViewHistgram& pane = *graphPanes_[static_cast<size_t>(t)];
            const std::string key = ItemKey(def.module, def.name, def.model);
            pane.badge = static_cast<int>(index) + 1;
            pane.colour = static_cast<COLORREF>(def.colour);
            pane.SetDisplayRange(def.hasMinimum, def.minimum, def.hasMaximum, def.maximum);
            formatOf(key, pane.formatWidth, pane.formatDecimals);
            std::vector<double> values;
            if (const ItemValueSet* set = statistics.FindValues(0, key)) {
                values.reserve(set->values.size());
                for (const ItemValue& value : set->values)
                    values.push_back(value.value);
            }
            pane.SetValues(std::move(values));
            pane.update();
            pump();
        }
    } else if (app_.graphTab == GRAPH_TAB_TREND) {
        statistics.Compute(1, pump);
        CViewHistgram& pane = *graphPanes_[0];
        const std::vector<ItemSettingsRow> rows = view_->ItemRows();
        // The selected row's key, or an empty one when no row is selected.
        pane.key = row >= 0 && static_cast<size_t>(row) < rows.size() ? RowKey(rows[static_cast<size_t>(row)])
                                                                      : std::string();
        for (const StatItemDef& def : defs) {
            const std::string key = ItemKey(def.module, def.name, def.model);
            const ItemValueSet* set = statistics.FindValues(1, key);
            if (!set)
                continue;
            TrendSeries series;
            series.colour = static_cast<COLORREF>(def.colour);
            formatOf(key, series.width, series.decimals);
            series.key = key;
            // An item without a model is labelled by module and name, so module 7 with the name A
            // reads "007_A"; the others show their whole key.
            series.label = def.model == "-1" ? Format("%03d_%s", def.module, def.name.c_str()) : key;
            series.useMinimum = def.hasMinimum;
            series.minimum = def.minimum;
            series.useMaximum = def.hasMaximum;
            series.maximum = def.maximum;
            // An unchecked item still gets its series; the flag tells the pane whether to show it.
            series.show = def.checked;
            // The values come in record order; the series holds the newest first.
            series.points.reserve(set->values.size());
            for (auto value = set->values.rbegin(); value != set->values.rend(); ++value) {
                TrendPoint point;
                point.value = value->value;
                point.record = set->Hold(*value);
                point.picture = value->picture;
                if (value->picture)
                    point.picturePath = value->picture->fileName;
                point.judgement = value->Judgement();
                point.date = value->Day();
                point.time = value->Time();
                series.points.push_back(std::move(point));
            }
            pane.series.push_back(std::move(series));
            pump();
        }
        // One repaint once every series is in, since all of them share this pane.
        pane.update();
    } else if (app_.graphTab == GRAPH_TAB_PICTURE && pictures_.count > 0) {
        if (!replay) {
            statistics.BuildPictureList(pictures_.showOk != 0, pictures_.showNg != 0, pictures_.showEr != 0, 1);
            // With 21 pictures at nine a page this gives 20 / 9 + 1 = 3. The test for a count
            // above 0 in the branch's condition keeps the division valid.
            if (flag == 1)
                page_ = (static_cast<int>(statistics.Pictures().size()) - 1) / pictures_.count + 1;
        }
        FillPicturePanes();
    }
    // Only now are the value sets computed that the numbers are read from, and page_ is final for
    // the page controls after it.
    ShowItemStatistics(row);
    UpdatePageControls();
    return true;
}

void CGleanorDlg::ShowItemStatistics(int row)
{
    static constexpr int kFields[] = {IDC_VALUE_MAX, IDC_VALUE_MIN, IDC_VALUE_AVERAGE, IDC_VALUE_DEVIATION};
    const std::vector<ItemSettingsRow> rows = view_->ItemRows();
    if (app_.graphTab == GRAPH_TAB_PICTURE || row < 0 || static_cast<size_t>(row) >= rows.size()) {
        for (const int field : kFields)
            SetDlgItemText(field, QStringLiteral("0"));
        return;
    }
    const std::string key = RowKey(rows[static_cast<size_t>(row)]);
    const CResultStatistics& statistics = app_.Statistics();
    // Replay reads set 0 on the trend tab too; outside replay that tab reads set 1, the one
    // RefreshDisplay has just computed.
    const int map =
        app_.graphTab == GRAPH_TAB_HISTOGRAM || app_.displayMode == COLLECT_REPLAY ? 0 : 1;
    const ItemPosition* position = statistics.FindItemPosition(key);
    const int width = position ? position->width : -1;
    const int decimals = position ? position->decimals : -1;
    const ItemValueSet* set = statistics.FindValues(map, key);
    const double numbers[] = {set ? set->maximum : 0, set ? set->minimum : 0, set ? set->mean : 0,
                              set ? set->deviation : 0};
    for (size_t i = 0; i < std::size(kFields); ++i)
        SetDlgItemText(kFields[i], Cp932ToScreen(FormatItemField(numbers[i], width, decimals)));
}

void CGleanorDlg::OnItemListSelect(int row)
{
    if (row < 0)
        return;
    // The trend pane holds the selected row's key, so a new selection needs a redraw; on the other
    // tabs only the numbers change.
    if (app_.graphTab == GRAPH_TAB_TREND)
        RefreshDisplay(row);
    else
        ShowItemStatistics(row);
}

void CGleanorDlg::OnItemListCheck()
{
    // Marks set while the rows are loaded or the settings dialog rewrites them are not the user's
    // clicks.
    if (view_->Loading() || itemSetOpen_)
        return;
    MarkReplayChange();
    RegisterItems();
    RefreshDisplay(-1);
}

void CGleanorDlg::OpenPointPictures(const std::vector<NgPictureEntry>& positions, int start)
{
    // Declared outside the block so that the dialog outlives the wait: the cursor and animation
    // must end before DoModal hands control to the user.
    std::unique_ptr<CNgPictureDialog> dialog;
    {
        CWaitCursor wait;
        BeginWaitAnimation(app_);
        dialog = std::make_unique<CNgPictureDialog>(app_, this);
        for (const NgPictureEntry& position : positions) {
            dialog->AddEntry(position);
            PumpWaitAnimation();
        }
        dialog->SetStartPosition(start);
        EndWaitAnimation();
    }
    dialog->DoModal();
}

void CGleanorDlg::OnItemSet()
{
    auto* list = Item<QTreeWidget>(IDC_ITEM_LIST);
    if (!list)
        return;
    // The dialog edits a copy, so Cancel leaves pictures_ and displayNumber_ as they were.
    GraphPictureSettings settings{pictures_.count, displayNumber_, pictures_.showOk, pictures_.showNg, pictures_.showEr};
    int result = IDCANCEL;
    {
        // The dialog rewrites the rows on OK: their check marks mean nothing meanwhile.
        itemSetOpen_ = true;
        CGraphSettingDlg dialog(app_, view_->Items(), *list, settings, view_->ShownType(), this);
        result = dialog.DoModal();
        itemSetOpen_ = false;
    }
    if (result != IDOK)
        return;
    MarkReplayChange();
    // Set before the write, because the lambda below takes its values from these members.
    pictures_ = {settings.pictureCount, settings.showOk, settings.showNg, settings.showEr};
    displayNumber_ = settings.displayUnit;
    // The picture settings go into harvmon.ini together or not at all; when they cannot be
    // written the user is told, and they are shown all the same.
    SettingsWriteFailure failure;
    const bool written = WriteSettingsTogether<CHarvMonIni>(HARVMON_INI_NAME, [this](CHarvMonIni& ini) {
        // The first value that cannot be set ends the chain, and the false result reports the
        // whole group as failed.
        return ini.SetValue(HARVMON_SET_IMAGECOUNT, pictures_.count) &&
               ini.SetValue(HARVMON_CHK_IMAGEOK, pictures_.showOk) &&
               ini.SetValue(HARVMON_CHK_IMAGENG, pictures_.showNg) &&
               ini.SetValue(HARVMON_CHK_IMAGEER, pictures_.showEr) &&
               ini.SetValue(HARVMON_SET_DISPLAYNUM, displayNumber_);
    }, &failure);
    if (!written)
        ReportSettingsNotWritten(app_, this, HARVMON_INI_NAME, IDS_GRAPH_SETTING_TITLE, failure);
    {
        CWaitCursor wait;
        const bool replay = app_.displayMode == COLLECT_REPLAY;
        if (replay)
            BeginWaitAnimation(app_);
        // The rows as the dialog left them are the key's item settings, saved into the folder
        // shown. A refusal is told as every save tells it (the program's own folder always, a
        // replayed run's copy once per replay), once the wait has ended; the rows stay shown.
        view_->SaveShownItemRows(ShownSettingsFolder());
        RegisterItems();
        // Uses the new picture count and the number of rows the dialog left, and returns to page
        // 1; the refresh at the end then fills these panes.
        LayoutPanes(app_.graphTab);
        SwitchDisplayMode(app_.displayMode);
        if (list->topLevelItemCount() > 0) {
            list->setCurrentItem(list->topLevelItem(0));
            list->setFocus();
        }
        RefreshDisplay(-1);
        // The mode applied again may have started a page read, which ends the animation itself.
        if (replay)
            EndWaitUnlessLoading();
    }
    // Unless a page read (or a start's wait) still holds the wait, whose end tells it.
    view_->TellHeldSave();
}
