#include "links/wizards/WizardParts.h"

#include "desktop/controls/WP_PropertySheetEx.h"
#include "links/core/ui/ProgressDlg.h"
#include "platform/ui/WizardBitmaps.h"

#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kSidePicture = 722;

} // namespace

CProgressDlg *ShowEmbeddedProgress(QWidget *page)
{
    auto *pane = new CProgressDlg(CProgressDlg::Embedded, page, true);
    pane->adjustSize();
    const QPixmap picture = wizardBitmap(kSidePicture);
    const int bottom = picture.isNull() ? page->height() : std::min(page->height(), picture.height());
    pane->move(
        picture.width() + (page->width() - picture.width()) / 2 - pane->width() / 2, bottom - pane->height());
    pane->show();
    return pane;
}

QPushButton *WizardButton(CWP_PropertySheetEx *sheet, int id)
{
    return sheet ? sheet->findChild<QPushButton *>(QString::number(id)) : nullptr;
}
