/*
 * Builds the pieces that several links wizards share: a header band, a folder tree with its
 * button, and a progress pane. PageWithHeaderBand creates the page's column, which
 * AddFolderChooser can then extend. Controls get numeric ids, by which WizardButton and other code
 * find them again.
 */
#include "links/wizards/WizardParts.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "links/core/LinkItemId.h"
#include "links/core/NodeTypes.h"
#include "links/core/ui/ProgressDlg.h"
#include "links/views/ShellTreeCtrl.h"
#include "platform/shell/ShellTypes.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/WizardBitmaps.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSidePicture = 722;
constexpr int idHeader = 3065;
constexpr int idTree = 3057;
constexpr int idNewFolder = 3194;

} // namespace

CProgressDlg *ShowEmbeddedProgress(QWidget *page)
{
    auto *pane = new CProgressDlg(CProgressDlg::Embedded, page, true);
    // The position below depends on the pane's size, so it is settled first. With a picture 164
    // wide and 314 high, a page of 500 by 360 and a pane of 300 by 80, the pane goes to x = 164 +
    // 168 - 150 = 182 and y = 314 - 80 = 234. Without a picture it is centred on the whole page,
    // at the bottom.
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
    // Relies on the sheet naming its buttons with the id in decimal.
    return sheet ? sheet->findChild<QPushButton *>(QString::number(id)) : nullptr;
}

QVBoxLayout *PageWithHeaderBand(
    WizardPage *page, int pageId, const QIcon &icon, const QString &text, int minHeight)
{
    page->setPageId(pageId);
    pf::ui::setControlId(page, pageId);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *header = new CCtrlCaptionStatic(page);
    pf::ui::setControlId(header, idHeader);
    header->SetIcon(icon);
    header->SetText(text);
    header->setMinimumHeight(minHeight);
    column->addWidget(header);
    return column;
}

void ShowLinkFoldersOnly(CShellTreeCtrl *tree)
{
    // Only the last item of the path decides. Its type is read after IsLinkItemId has accepted it,
    // since a foreign item need not hold one.
    tree->SetFilter(
        [](void *, const pf::u8 *absolute) {
            const pf::u8 *last = pf::shell::lastItem(absolute);
            return last && IsLinkItemId(last) && !links::isVirtualType(GetItemType(last));
        },
        nullptr);
}

FolderChooser AddFolderChooser(QWidget *page, QVBoxLayout *column, int margin, Qt::Alignment buttonSide)
{
    auto *body = new QVBoxLayout;
    body->setContentsMargins(margin, margin, margin, margin);
    column->addLayout(body, 1);
    FolderChooser chooser;
    chooser.tree = new CShellTreeCtrl(page);
    pf::ui::setControlId(chooser.tree, idTree);
    ShowLinkFoldersOnly(chooser.tree);
    body->addWidget(chooser.tree, 1);
    chooser.newFolder = new QPushButton(QStringLiteral("&New Folder"), page);
    pf::ui::setControlId(chooser.newFolder, idNewFolder);
    // Otherwise Enter in the dialog could press this button.
    chooser.newFolder->setAutoDefault(false);
    body->addWidget(chooser.newFolder, 0, buttonSide);
    return chooser;
}
