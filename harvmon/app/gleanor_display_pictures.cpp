// The picture tab's panes: made for each layout in the cells of the grid, filled from the
// statistics' picture list a page at a time, and destroyed with the next layout.
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_dlg.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "harvmon/app/view_picture.h"
#include "harvmon/result_statistics.h"

void CGleanorDlg::CreatePicturePanes(const std::vector<QRect>& cells)
{
    for (const QRect& cell : cells) {
        auto* pane = new CViewPicture(app_, this);
        pane->setObjectName(QStringLiteral("picturePane%1").arg(picturePanes_.size()));
        pane->setGeometry(cell);
        pane->hide();
        picturePanes_.push_back(pane);
    }
}

void CGleanorDlg::DestroyPicturePanes()
{
    for (CViewPicture* pane : picturePanes_)
        delete pane;
    picturePanes_.clear();
}

void CGleanorDlg::ShowPicturePanes(size_t shown)
{
    for (size_t i = 0; i < picturePanes_.size(); ++i)
        picturePanes_[i]->setVisible(i < shown);
}

void CGleanorDlg::ClearPicturePanes()
{
    for (CViewPicture* pane : picturePanes_)
        pane->ClearPicture();
}

void CGleanorDlg::FillPicturePanes()
{
    const std::vector<PictureEntry>& pictures = app_.Statistics().Pictures();
    const size_t first = static_cast<size_t>(std::max(0, (page_ - 1) * pictures_.count));
    for (size_t t = 0; t < picturePanes_.size() && first + t < pictures.size(); ++t) {
        picturePanes_[t]->SetPicture(pictures[first + t]);
        picturePanes_[t]->update();
        // Each picture is decoded here: the marquee, when one runs, moves between them.
        PumpWaitAnimation();
    }
}
