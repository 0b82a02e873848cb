/*
 * Implements the export wizard's pages from image selection to the finished run, and assembles the
 * sheet. The pages share the manager's working export template: each reads it in OnSetActive(),
 * and choices go back either at once or in OnKillActive(). Next and Back answer page ids, so the
 * route depends on the export file type, the wizard mode and earlier answers rather than on page
 * order. The destination page checks and stores its input only when left forwards. The finish page
 * then runs the export from a queued call and stays open to show the result.
 */
#include "desktop/exchange/ui/ExportLaterPages.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/CtrlDropEdits.h"
#include "desktop/controls/CtrlEditList.h"
#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/controls/MailSender.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "desktop/exchange/ExportRun.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportPageParts.h"
#include "desktop/exchange/ui/ExportSettingsPage.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Exchange.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace exportpage;

namespace {

const char kExportFileFilter[] = "Velunor Desktop Export Files *.zrx (*.zrx);;All Files *.* (*)";

constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK;
constexpr unsigned kNext = CWP_PropertySheetEx::PSWIZB_NEXT;
constexpr unsigned kFinish = CWP_PropertySheetEx::PSWIZB_FINISH;
constexpr unsigned kDisabledFinish = CWP_PropertySheetEx::PSWIZB_DISABLEDFINISH;

const QString kWarning = QStringLiteral("Velunor Desktop Warning!");
const QString kError = QStringLiteral("Velunor Desktop Error!");

// Ctrl, Shift and Alt held with a key.
Qt::KeyboardModifiers heldKeys(const QKeyEvent *key)
{
    // The keypad flag is masked out here, so a test for "no keys held" also holds for keypad keys;
    // the images page reads that flag separately.
    return key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

} // namespace

// ---- images

CWP_E_09_SelImages::CWP_E_09_SelImages()
    : CWP_E_Common(ExportPage::SelImages)
{
}

CWP_E_09_SelImages::~CWP_E_09_SelImages() = default;

void CWP_E_09_SelImages::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral(
                "Export/Novice Mode - Icon Selection\nSelect all icons to be exported.  All icons associated "
                "with previously selected Cabinets, Drawers, Sections, Filter Groups and Filters are marked "
                "by yellow check boxes and will be exported automatically if the check box at the bottom of "
                "this screen has been checked.")));
    auto *columns = new QHBoxLayout;
    body->addLayout(columns, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(makeSectionLabel(IDC_GROUPS_LABEL, QStringLiteral("Image Groups")));
    CZR_Images *store = m_pManager ? m_pManager->desktop().images : nullptr;
    // The callback fills m_images, which is created further down, so no group may be chosen until
    // both lists exist.
    m_groups = makeImageGroupList(this, IDC_GROUPS, store, [this](int group) { showGroup(group); });
    left->addWidget(m_groups, 1);
    columns->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    auto *top = new QHBoxLayout;
    top->addWidget(makeSectionLabel(IDC_IMAGES_LABEL, QStringLiteral("Images for Export")), 1);
    QToolBar *bar = makeSelectBar(this, ID_SELECT_ALL, "Select all images (Ctrl + S)", ID_DESELECT_ALL,
        "Deselect all images (Ctrl + D)", [this](bool select) { SelectAll(select); });
    bar->addSeparator();
    addImageSizeButtons(bar, ID_SMALL, ID_LARGE, [this](bool large) { SetLarge(large); });
    top->addWidget(bar, 0, Qt::AlignRight | Qt::AlignBottom);
    right->addLayout(top);
    m_images = new CCtrlImageListBox(this);
    pf::ui::setControlId(m_images, IDC_IMAGES);
    m_images->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_images->SetStateImages(statePictures(), QSize(17, 15));
    showStoreIcons(m_images, store, m_uids, m_large);
    m_images->installEventFilter(this);
    connect(m_images, &CCtrlImageListBoxBase::stateClicked, this, [this](int index) { ToggleRow(index); });
    right->addWidget(m_images, 1);
    columns->addLayout(right, 2);
    m_used = wrappedCheck(this, body, IDC_USED,
        QStringLiteral("&Export all images associated with selected Cabinets, Drawers, "
                       "Sections, filters and filter groups"));
    m_used->setToolTip(QStringLiteral(
        "If checked, all images associated with selected Cabinets, Drawers, Sections, Skins, Filters and "
        "Filter Groups will be exported automatically, otherwise only manually selected images will be "
        "exported."));
    // The first flag marks the template changed while the second is passed back as it was. The
    // list must learn the new option as well, because it decides how rows with a use count are
    // drawn.
    connect(m_used, &QCheckBox::clicked, this, [this](bool on) {
        if (CExportTemplate *t = tmpl()) {
            t->SetExportUsedImages(on);
            t->setChangeFlags(true, t->selectionChanged());
        }
        m_images->SetStateOptions(on, false);
        refresh();
    });
    // Choosing the first group comes last because it leads to showGroup(), which clears and fills
    // m_images.
    if (m_groups->topLevelItemCount() > 0)
        m_groups->setCurrentItem(m_groups->topLevelItem(0));
}

// Rebuilds the rows for one image group. m_items, m_uids and the list's rows run in parallel, so
// one row number serves all three; code that adds or drops a row must change them together.
void CWP_E_09_SelImages::showGroup(int group)
{
    WaitCursor wait;
    // The list goes first: it was given plain pointers to the objects m_items owns, and clearing
    // m_items destroys those.
    m_images->clear();
    m_items.clear();
    m_uids.clear();
    // Kept before the early return, so that OnSetActive() can try the same group again when a
    // template is available later.
    m_group = group;
    CZR_Images *store = m_pManager ? m_pManager->desktop().images : nullptr;
    CImageGroup *g = store ? store->GetGroup(group) : nullptr;
    CExportTemplate *t = tmpl();
    if (!g || !t)
        return;
    const int count = store->GetGroupImageCount(&g->m_id);
    for (int n = 0; n < count; ++n) {
        const CGuid uid = store->GetGroupImage(&g->m_id, n);
        // An image the template has no entry for is left out.
        const CExpImpStoreEntry *entry = t->FindImageEntry(uid);
        if (!entry)
            continue;
        auto item = std::make_unique<ImageListItem>();
        // The number counts shown rows, not positions in the group. With three images of which the
        // second has no entry, the first gets 0 and the third gets 1, which are also their places
        // in m_uids.
        item->image = int(m_uids.size());
        m_uids.push_back(uid);
        m_images->AddItem(item.get());
        m_items.push_back(std::move(item));
    }
    refresh();
    if (m_images->count() > 0)
        m_images->setCurrentRow(0);
}

// Copies the choice (a) and the use count (b) of each entry from the template into the row
// objects. The list reads those objects through its pointers, so a repaint is enough and the rows,
// selection and scroll position stay.
void CWP_E_09_SelImages::refresh()
{
    CExportTemplate *t = tmpl();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const CExpImpStoreEntry *entry = t ? t->FindImageEntry(m_uids[i]) : nullptr;
        m_items[i]->a = entry && entry->selected;
        m_items[i]->b = entry ? entry->useCount : 0;
    }
    m_images->viewport()->update();
}

int CWP_E_09_SelImages::pictureOf(int row) const
{
    if (row < 0 || row >= int(m_items.size()))
        return 0;
    return m_images->StateImageIndex(*m_items[size_t(row)]);
}

// Turns the clicked row and the other selected rows to one common state, the opposite of the
// clicked row's. If the clicked image is off and another selected one is on, both end up on.
// Nothing happens while no row is selected.
void CWP_E_09_SelImages::ToggleRow(int row)
{
    CExportTemplate *t = tmpl();
    if (!t || row < 0 || row >= int(m_items.size()) || m_images->selectedItems().isEmpty())
        return;
    // The rows mirror the template's entries as they are now.
    refresh();
    const bool usedCounts = m_used->isChecked();
    const ImageListItem &clicked = *m_items[size_t(row)];
    // With the check box on, an image in use by a selected object is exported anyway, so its own
    // choice is locked; with it off, only the manual choice counts and the row can be toggled.
    if (clicked.b > 0 && usedCounts)
        return;
    // Decided once before the loop, so each row gets the same value whatever its own state was.
    const bool choose = !clicked.a;
    for (int i = 0; i < int(m_items.size()); ++i) {
        // The clicked row is included even if it is not part of the selection.
        if (!m_images->item(i)->isSelected() && i != row)
            continue;
        if (m_items[size_t(i)]->b > 0 && usedCounts)
            continue;
        t->SetImageRule(m_uids[size_t(i)], choose);
    }
    refresh();
}

// Works on the rows of the shown group alone; choices in other groups stay. Unlike ToggleRow(), it
// also sets a rule for images in use.
void CWP_E_09_SelImages::SelectAll(bool select)
{
    WaitCursor wait;
    if (CExportTemplate *t = tmpl())
        for (const CGuid &uid : m_uids)
            t->SetImageRule(uid, select);
    refresh();
}

void CWP_E_09_SelImages::SetLarge(bool large)
{
    // The buttons are set even when the size stays the same, so pressing the active one again
    // leaves the pair showing the true state.
    pressImageSize(this, ID_SMALL, ID_LARGE, large);
    if (large == m_large)
        return;
    m_large = large;
    CZR_Images *store = m_pManager ? m_pManager->desktop().images : nullptr;
    m_images->SetLargeImages(large, store ? store->GetImageSize(true) : QSize(32, 32));
}

// Takes the check box and the rows from the template each time the page shows, since earlier pages
// may have changed what is selected and therefore the use counts.
bool CWP_E_09_SelImages::OnSetActive()
{
    const bool used = tmpl() && tmpl()->GetExportUsedImages();
    // setChecked() does not raise clicked(), so the template is not marked changed here, and the
    // list option has to be set by hand.
    m_used->setChecked(used);
    m_images->SetStateOptions(used, false);
    // The list is empty after another template was chosen (see RegisterExportWizard()); the
    // remembered group is then filled again from the new template.
    if (m_images->count() == 0 && m_group >= 0)
        showGroup(m_group);
    refresh();
    return true;
}

bool CWP_E_09_SelImages::OnCtrlKey(int key)
{
    if (key == Qt::Key_S || key == Qt::Key_D) {
        SelectAll(key == Qt::Key_S);
        return true;
    }
    return false;
}

bool CWP_E_09_SelImages::eventFilter(QObject *watched, QEvent *event)
{
    // The focused list gets key presses before the page does, so the page takes its keys here,
    // ahead of the list's own handling.
    if (watched == m_images && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = heldKeys(key);
        if (key->key() == Qt::Key_Space && mods == Qt::NoModifier) {
            ToggleRow(m_images->currentRow());
            return true;
        }
        // Only the keypad's plus and minus change the picture size; the same characters on the
        // main keys go on to the list.
        if ((key->modifiers() & Qt::KeypadModifier) && mods == Qt::NoModifier
            && (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus)) {
            SetLarge(key->key() == Qt::Key_Plus);
            return true;
        }
        if (mods == Qt::ControlModifier && OnCtrlKey(key->key()))
            return true;
    }
    return CWP_E_Common::eventFilter(watched, event);
}

// ---- bitmaps

CWP_E_10_SelBitmaps::CWP_E_10_SelBitmaps()
    : CWP_E_Common(ExportPage::SelBitmaps)
{
}

CWP_E_10_SelBitmaps::~CWP_E_10_SelBitmaps() = default;

void CWP_E_10_SelBitmaps::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral("Export/Novice Mode - Bitmap Selection\nSelect all bitmaps to be exported.  All "
                           "bitmaps in use by the Skins to be exported are marked by yellow check boxes and "
                           "will be exported automatically.")));
    auto *top = new QHBoxLayout;
    top->addWidget(makeSectionLabel(IDC_LABEL, QStringLiteral("Bitmaps for Export")), 1);
    top->addWidget(makeSelectBar(this, ID_SELECT_ALL, "Select all images (Ctrl + S)", ID_DESELECT_ALL,
                       "Deselect all images (Ctrl + D)", [this](bool select) { SelectAll(select); }),
        0, Qt::AlignRight | Qt::AlignBottom);
    body->addLayout(top);
    m_list = new CCtrlBitmapListBox(this);
    pf::ui::setControlId(m_list, IDC_LIST);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->SetStateImages(statePictures(), QSize(17, 15));
    // A bitmap in use by an exported skin always shows the yellow box.
    m_list->SetStateOptions(true, false);
    CZR_BMPManager *bitmaps = m_pManager ? m_pManager->desktop().bitmaps : nullptr;
    // Pictures are fetched when the list asks for them, by the row object's image number, which is
    // an index into m_uids. The range test covers a request for a row that is no longer there.
    m_list->SetImageList([this, bitmaps](int index) {
        if (!bitmaps || index < 0 || index >= int(m_uids.size()))
            return QPixmap();
        return QPixmap::fromImage(bitmaps->GetBitmap(m_uids[size_t(index)]));
    });
    m_list->SetGrid(3, 4);
    m_list->installEventFilter(this);
    connect(m_list, &CCtrlImageListBoxBase::stateClicked, this, [this](int index) { ToggleRow(index); });
    body->addWidget(m_list, 1);
}

// Rebuilds the rows from the desktop's bitmap store. As on the images page, rows, m_items and
// m_uids share their indexes, and the list is cleared before the objects it points to.
void CWP_E_10_SelBitmaps::fill()
{
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    m_items.clear();
    m_uids.clear();
    CZR_BMPManager *bitmaps = m_pManager ? m_pManager->desktop().bitmaps : nullptr;
    CExportTemplate *t = tmpl();
    // Without a store or a template the loop does not start and the list stays empty, so the next
    // OnSetActive() tries again.
    for (int i = 0; bitmaps && t && i < bitmaps->GetCount(); ++i) {
        const CGuid uid = bitmaps->GetBitmapGuid(i);
        // A bitmap the template has no entry for is not offered.
        if (!t->FindBitmapEntry(uid))
            continue;
        auto item = std::make_unique<ImageListItem>();
        item->image = int(m_uids.size());
        m_uids.push_back(uid);
        m_list->AddItem(item.get());
        m_items.push_back(std::move(item));
    }
    m_list->setUpdatesEnabled(true);
}

void CWP_E_10_SelBitmaps::refresh()
{
    CExportTemplate *t = tmpl();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const CExpImpStoreEntry *entry = t ? t->FindBitmapEntry(m_uids[i]) : nullptr;
        m_items[i]->a = entry && entry->selected;
        m_items[i]->b = entry ? entry->useCount : 0;
    }
    m_list->viewport()->update();
}

// The use counts depend on the skins chosen on earlier pages, so they are counted anew before
// refresh() copies them into the rows. The rows themselves are built only when the list is empty:
// the first time, or after another template was chosen.
bool CWP_E_10_SelBitmaps::OnSetActive()
{
    if (CExportTemplate *t = tmpl())
        t->RecountBitmapUses();
    if (m_list->count() == 0)
        fill();
    refresh();
    return true;
}

int CWP_E_10_SelBitmaps::pictureOf(int row) const
{
    if (row < 0 || row >= int(m_items.size()))
        return 0;
    return m_list->StateImageIndex(*m_items[size_t(row)]);
}

// A bitmap in use by an exported skin cannot be toggled here, and no check box lifts that, unlike
// on the images page.
void CWP_E_10_SelBitmaps::ToggleRow(int row)
{
    CExportTemplate *t = tmpl();
    if (!t || row < 0 || row >= int(m_items.size()))
        return;
    refresh();
    const ImageListItem &clicked = *m_items[size_t(row)];
    if (clicked.b > 0)
        return;
    const bool choose = !clicked.a;
    const bool several = m_list->selectedItems().size() > 1;
    for (int i = 0; i < int(m_items.size()); ++i) {
        // With several rows selected, exactly the selected ones change; with one or none, only the
        // clicked row does. With rows 2 and 3 selected, a click on row 2 sets both; with only row
        // 2 selected, a click on row 5 sets row 5.
        if (several ? !m_list->item(i)->isSelected() : i != row)
            continue;
        if (m_items[size_t(i)]->b == 0)
            t->SetBitmapRule(m_uids[size_t(i)], choose);
    }
    refresh();
}

void CWP_E_10_SelBitmaps::SelectAll(bool select)
{
    // Each row gets the rule here, those in use included; refresh() then shows what the template
    // made of it.
    if (CExportTemplate *t = tmpl())
        for (auto it = m_uids.rbegin(); it != m_uids.rend(); ++it)
            t->SetBitmapRule(*it, select);
    refresh();
}

bool CWP_E_10_SelBitmaps::OnCtrlKey(int key)
{
    if (key == Qt::Key_S || key == Qt::Key_D) {
        SelectAll(key == Qt::Key_S);
        return true;
    }
    return false;
}

bool CWP_E_10_SelBitmaps::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only a plain Space toggles the current row; with Ctrl, Shift or Alt held it keeps the
        // list's own meaning.
        if (key->key() == Qt::Key_Space && heldKeys(key) == Qt::NoModifier) {
            ToggleRow(m_list->currentRow());
            return true;
        }
        if (heldKeys(key) == Qt::ControlModifier && OnCtrlKey(key->key()))
            return true;
    }
    return CWP_E_Common::eventFilter(watched, event);
}

// ---- the summary

CWP_E_11_ExpTotal::CWP_E_11_ExpTotal()
    : CWP_E_Common(ExportPage::ExpTotal)
{
}

// The header stays empty at this point because its text depends on the export file type, which
// OnSetActive() reads at each showing.
void CWP_E_11_ExpTotal::OnInitDialog()
{
    m_header = makeHeader(IDC_HEADER, QString());
    QVBoxLayout *body = headedBody(this, m_header);
    body->addWidget(makeSectionLabel(IDC_LABEL, QStringLiteral("Summary of Objects for export")));
    m_list = makeSummaryList(this, IDC_LIST, QStringLiteral("Total Count"), QStringLiteral("For Export"));
    body->addWidget(m_list, 1);
    m_nothing = redLabel(this, IDC_NOTHING, QStringLiteral("No object for export selected!"), true);
    m_goBack
        = redLabel(this, IDC_GO_BACK, QStringLiteral("Go back and select some objects for export."), true);
    body->addWidget(m_nothing);
    body->addWidget(m_goBack);
}

// Builds the summary anew at each showing for the current export file type (1 library, 2 RSS, 3
// OPML, otherwise an export file). m_type and m_total are kept for OnWizardNext() and
// OnWizardBack(), which rely on this having run.
bool CWP_E_11_ExpTotal::OnSetActive()
{
    m_type = m_pManager ? m_pManager->settings().exportFileType() : 0;
    static const char *const headers[4] = {
        "Export/Novice Mode - Summary\nThe list below enumerates all the objects to be exported and stored "
        "in this export file.  Please review the list carefully, you will get another chance to go in and "
        "refine your selections.",
        "Export/Novice Mode - Summary\nThe list below enumerates all the objects to be exported and stored "
        "in this export file.  Please review the list carefully, you will get another chance to go in and "
        "refine your selections.",
        "RSS Feed Export - Object Summary\nThe list bellow show count of Sections selected for export to RSS "
        "Feed file. Please check the count, you will get another chance to go in and refine your selections.",
        "OPML File Export - Object Summary\nThe list bellow show count of Sections selected for export to "
        "OPML file. Please check the count, you will get another chance to go in and refine your "
        "selections.",
    };
    // A type outside 0 to 3 takes the texts of type 0, in step with the row filter below and the
    // default case in OnWizardNext().
    m_header->SetText(QString::fromLatin1(headers[m_type >= 0 && m_type < 4 ? m_type : 0]));
    const struct
    {
        const char *text;
        int kind;
        int image;
        // Says for each file type, by index, whether the kind is listed: type 1 lists cabinets,
        // drawers and sections, types 2 and 3 only sections.
        bool forType[4];
    } rows[] = {
        { "Cabinets", ExchangeKind::Cabinets, 13, { true, true, false, false } },
        { "Drawers", ExchangeKind::Drawers, 18, { true, true, false, false } },
        { "Sections", ExchangeKind::Sections, 19, { true, true, true, true } },
        { "Skins", ExchangeKind::Skins, 16, { true, false, false, false } },
        { "Filters", ExchangeKind::Filters, 16, { true, false, false, false } },
        { "Filter Groups", ExchangeKind::FilterGroups, 17, { true, false, false, false } },
        { "Images", ExchangeKind::Images, 11, { true, false, false, false } },
        { "Bitmaps", ExchangeKind::Bitmaps, 11, { true, false, false, false } },
    };
    m_list->clear();
    m_total = 0;
    const CExportTemplate *t = m_pManager ? &m_pManager->workingExportTemplate() : nullptr;
    for (const auto &row : rows) {
        if (!row.forType[m_type >= 0 && m_type < 4 ? m_type : 0])
            continue;
        // Only listed kinds add to the total. For an RSS export with 4 cabinets but no section
        // chosen, m_total is 0 and the page does not let the user on. With 2 of 9 sections chosen,
        // the row shows 9 and 2 and m_total is 2.
        const int chosen = t ? t->CountObjects(row.kind, true) : 0;
        addCountRow(m_list, row.text, row.image, t ? t->CountObjects(row.kind, false) : 0, chosen);
        m_total += chosen;
    }
    m_nothing->setVisible(m_total == 0);
    m_goBack->setVisible(m_total == 0);
    setButtons(m_total == 0 ? kBack : kBack | kNext);
    return true;
}

bool CWP_E_11_ExpTotal::OnKillActive()
{
    // The buttons are shared by the pages of the sheet, so a Next switched off here has to be
    // given back before the next page shows.
    setButtons(kBack | kNext);
    return true;
}

int CWP_E_11_ExpTotal::OnWizardNext()
{
    // Next is already off when nothing is chosen; the -1, which is no page id, gives the same
    // refusal if the question is asked all the same.
    if (m_total == 0)
        return -1;
    switch (m_type) {
    case 1:
        return ExportPage::DestLibFile;
    case 2:
        return ExportPage::RssHeader;
    case 3:
        return ExportPage::DestRssFile;
    default:
        return ExportPage::DestFileList;
    }
}

int CWP_E_11_ExpTotal::OnWizardBack()
{
    // The selection pages for images and bitmaps belong to type 0 only; the other types come here
    // from the page that selects cabinets and sections for them.
    return m_type == 0 ? int(ExportPage::SelBitmaps) : int(ExportPage::SelCabinetsURL);
}

// ---- the destination file list

CWP_E_12_DestFileList::CWP_E_12_DestFileList()
    : CWP_E_Common(ExportPage::DestFileList)
{
}

// Answers 1 when the path ends in a slash or its folder does not exist, 2 for a new file in an
// existing folder, and 3 for something that already exists. So "/data/" gives 1, and "/data/a.zrx"
// gives 2 until that file is there and 3 afterwards.
int CWP_E_12_DestFileList::pathState(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')) || !QFileInfo(QFileInfo(path).path()).isDir())
        return 1;
    return QFileInfo::exists(path) ? 3 : 2;
}

void CWP_E_12_DestFileList::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral(
                "Export/Novice Mode - Destination File List\nTo create more than one export file, select "
                "the name and location of each export file in the list below.  If you are managing "
                "multiple users or projects this option is useful.  If you want to save the file to only "
                "one export file or send this file through mail then leave this list blank.")));
    body->addWidget(makeSectionLabel(IDC_LABEL, QStringLiteral("Export File List")));
    m_list = new CCtrlEditList(true, true, false, false, this);
    pf::ui::setControlId(m_list, IDC_LIST);
    body->addWidget(m_list, 1);
    m_list->SetUp();
    // Changes made by the page itself also raise itemChanged; m_filling keeps them from being
    // treated as the user's edits.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_filling)
            OnEndEdit(m_list->row(item));
    });
    m_folder = m_pManager ? m_pManager->GetLastExportDirectory() : QString();
    m_list->SetBrowseCallback([this](QString &text, int) { return browseCell(text); }, 0);
}

// The cell's text changes only when a file was chosen, and false leaves it alone. The chosen
// folder becomes the start of the next browse and, if it differs, the manager's last export
// folder.
bool CWP_E_12_DestFileList::browseCell(QString &text)
{
    QFileDialog dialog(this, QString(), m_folder, QString::fromLatin1(kExportFileFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("zrx"));
    if (!text.isEmpty())
        dialog.selectFile(text);
    if (pf::ui::execModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    text = chosen.filePath();
    m_folder = chosen.path();
    if (m_pManager && m_pManager->GetLastExportDirectory() != m_folder)
        m_pManager->settings().SetLastExportDirectory(m_folder);
    return true;
}

// Finishes one row: completes the file name, then shows and stores the state of its path. Blank
// rows are left as they are; store() drops them.
void CWP_E_12_DestFileList::OnEndEdit(int row)
{
    QListWidgetItem *item = m_list->item(row);
    if (!item || item->text().isEmpty())
        return;
    // Setting the text, icon or data of an item raises itemChanged again; without this flag the
    // handler would call itself.
    m_filling = true;
    QString text = item->text();
    // Only absolute paths with a file part are completed. "/data/a.txt" becomes "/data/a.txt.zrx",
    // "/data/a.ZRX" stays because case is ignored, and a relative "a" is left as typed.
    if (!text.endsWith(QLatin1Char('/')) && QDir::isAbsolutePath(text)
        && QFileInfo(text).suffix().compare(QLatin1String("zrx"), Qt::CaseInsensitive) != 0) {
        text += QLatin1String(".zrx");
        item->setText(text);
    }
    static const QStyle::StandardPixmap pictures[3]
        = { QStyle::SP_MessageBoxWarning, QStyle::SP_FileIcon, QStyle::SP_DialogSaveButton };
    // pathState() answers 1 to 3, hence the minus one: warning for a missing folder, a plain file
    // for a new one, the save sign for an existing one.
    item->setIcon(style()->standardIcon(pictures[pathState(text) - 1]));
    item->setData(Qt::UserRole, pathState(text));
    m_filling = false;
    if (m_pManager)
        m_pManager->workingExportTemplate().setChangeFlags(
            true, m_pManager->workingExportTemplate().selectionChanged());
}

bool CWP_E_12_DestFileList::OnSetActive()
{
    // Stays set while the rows are created, since adding the edit flag to an item can raise
    // itemChanged too.
    m_filling = true;
    m_list->clear();
    const QStringList files
        = m_pManager ? m_pManager->workingExportTemplate().destinationFiles : QStringList();
    for (const QString &file : files) {
        auto *item = new QListWidgetItem(file, m_list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_filling = false;
    // The states are worked out only after filling, and at each showing, because files and folders
    // on disk may have changed since the last visit.
    for (int i = 0; i < m_list->count(); ++i)
        OnEndEdit(i);
    return true;
}

// Writes the non-empty rows back in list order. The template is touched and marked changed only if
// the result differs from what it holds, so looking at the page and leaving it changes nothing
// through this method.
void CWP_E_12_DestFileList::store()
{
    if (!m_pManager)
        return;
    QStringList files;
    for (int i = 0; i < m_list->count(); ++i)
        if (!m_list->item(i)->text().isEmpty())
            files << m_list->item(i)->text();
    CExportTemplate &t = m_pManager->workingExportTemplate();
    if (files != t.destinationFiles) {
        t.destinationFiles = files;
        t.setChangeFlags(true, t.selectionChanged());
    }
}

bool CWP_E_12_DestFileList::OnKillActive()
{
    store();
    return true;
}

bool CWP_E_12_DestFileList::OnQueryCancel()
{
    // An open cell editor keeps the wizard.
    if (m_list->editor() && m_list->editor()->isVisible())
        return false;
    return CWP_E_Common::OnQueryCancel();
}

// ---- the radio pages

CWP_E_RadioChoice::CWP_E_RadioChoice(int dialogId)
    : CWP_E_Common(dialogId)
{
}

// Builds the header, two radio buttons and any notes. The button ids in the group are 0 and 1 and
// serve directly as the page's value, so derived pages can test value() == 1 for the second
// button.
void CWP_E_RadioChoice::buildChoice(const QString &header, int firstId, const QString &first, int secondId,
    const QString &second, const QList<QPair<int, QString>> &notes)
{
    QVBoxLayout *body = headedBody(this, makeHeader(IDC_HEADER, header));
    m_group = new QButtonGroup(this);
    QRadioButton *a = radio(this, firstId, first, tipTextOf(firstId));
    QRadioButton *b = radio(this, secondId, second, tipTextOf(secondId));
    m_group->addButton(a, 0);
    m_group->addButton(b, 1);
    body->addSpacing(10);
    body->addWidget(a);
    body->addWidget(b);
    for (const auto &[id, text] : notes) {
        body->addSpacing(10);
        QLabel *note = wrapped(this, text);
        pf::ui::setControlId(note, id);
        body->addWidget(note);
    }
    body->addStretch(1);
    // idClicked comes from the user's clicks only; setValue() changes a button without raising it
    // and sets m_value itself.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { m_value = id; });
}

int CWP_E_RadioChoice::value() const
{
    // Read from the member and not from the buttons, so another page may ask before this one was
    // ever built.
    return m_value;
}

void CWP_E_RadioChoice::setValue(int value)
{
    // Anything other than 1 counts as the first choice. Before the page is built only the member
    // changes; OnSetActive() applies it to the buttons later.
    m_value = value == 1 ? 1 : 0;
    if (m_group && m_group->button(m_value))
        m_group->button(m_value)->setChecked(true);
}

bool CWP_E_RadioChoice::OnSetActive()
{
    setValue(m_value);
    return true;
}

CWP_E_12_AskSaveTemplate::CWP_E_12_AskSaveTemplate()
    : CWP_E_RadioChoice(ExportPage::AskSaveTemplate)
{
}

void CWP_E_12_AskSaveTemplate::OnInitDialog()
{
    buildChoice(QStringLiteral("Export - Step by Step - Save Export Template ?\nTo make the export task next "
                               "time easier, you can save current export settings as template and reuse them "
                               "later.\nPlease select option bellow."),
        IDC_DONT_SAVE, QStringLiteral("&Don't save current settings as template"), IDC_SAVE,
        QStringLiteral("&Save current settings as template or update selected template"));
    m_group->button(0)->setToolTip(
        QStringLiteral("Select this options if you don't will save current export settings as template"));
    m_group->button(1)->setToolTip(QStringLiteral(
        "Select this options if you will save current export settings as template for future use"));
}

int CWP_E_12_AskSaveTemplate::OnWizardNext()
{
    // The save page is visited only on request; the expert question follows otherwise.
    return value() == 1 ? int(ExportPage::SaveTemplate) : int(ExportPage::AskShowExpert);
}

CWP_E_14_AskShowExpertPage::CWP_E_14_AskShowExpertPage()
    : CWP_E_RadioChoice(ExportPage::AskShowExpert)
{
}

void CWP_E_14_AskShowExpertPage::OnInitDialog()
{
    buildChoice(QStringLiteral("Export/Novice Mode - Complete or revisit selections\nIf you are happy with "
                               "your selections, you can complete the process and proceed to the final "
                               "step.  If you want to make last minute changes, choose to expert mode "
                               "option."),
        IDC_PROCEED, QStringLiteral("&Proceed with the export Process"), IDC_EXPERT,
        QStringLiteral("&Go to the expert screen"));
    m_group->button(0)->setToolTip(QStringLiteral("Select this option to start the export process now"));
    m_group->button(1)->setToolTip(
        QStringLiteral("Select this option if you want to review your selections and make changes"));
    // The expert screen is offered only by a sheet that holds it.
    m_group->button(1)->setEnabled(sheet() && sheet()->IndexOfPageId(ExportPage::Expert) >= 0);
}

int CWP_E_14_AskShowExpertPage::OnWizardNext()
{
    // The button is tested again, because value 1 may have been set while the sheet holds no
    // expert page; the route then leads to the destination page.
    const bool expert = value() == 1 && m_group->button(1)->isEnabled();
    if (m_pManager)
        m_pManager->SetExpertPageChosen(expert);
    // The destination page reads the choice stored just above when it works out its own Back, so
    // both directions pass the expert page or both leave it out.
    return expert ? int(ExportPage::Expert) : int(ExportPage::DestFile);
}

int CWP_E_14_AskShowExpertPage::OnWizardBack()
{
    // Returns along the way the user came, which depends on the save question's answer; that page
    // is linked in by RegisterExportWizard(). Without the link the question page itself is the
    // target.
    return m_askSave && m_askSave->value() == 1 ? int(ExportPage::SaveTemplate)
                                                : int(ExportPage::AskSaveTemplate);
}

// ---- keeping the choices as a template

CWP_E_13_SaveTemplate::CWP_E_13_SaveTemplate()
    : CWP_TemplateCommands(ExportPage::SaveTemplate)
{
}

void CWP_E_13_SaveTemplate::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral("Export/Novice Mode - Save Export Template\nIn order to streamline your export "
                           "process you can save your current selections as a template.  In this way you "
                           "can easily update your export files by choosing the desired template.  Make "
                           "your selection below:")));
    body->addWidget(new QLabel(QStringLiteral("Current used Template:"), this));
    auto *row = new QHBoxLayout;
    m_name = new QLineEdit(this);
    pf::ui::setControlId(m_name, IDC_NAME);
    m_name->setReadOnly(true);
    m_name->setToolTip(QStringLiteral(
        "Name of the template selected at the begin of export wizard or name new created export template"));
    row->addWidget(m_name, 1);
    row->addWidget(makeTemplateBar({ { ID_PROPERTIES, QStyle::SP_FileDialogDetailedView,
                                         "Template Properties (Ctrl + P)" },
                       { ID_UPDATE, QStyle::SP_BrowserReload, "Update Template (Ctrl + U)" },
                       { ID_NEW, QStyle::SP_FileDialogNewFolder,
                           "Create a new Template using current settings (Ctrl + N)" } }),
        0, Qt::AlignVCenter);
    body->addLayout(row);
    m_modified = redLabel(this, IDC_MODIFIED, QStringLiteral("Template was modified"), false);
    m_modified->setAlignment(Qt::AlignLeft);
    body->addWidget(m_modified);
    body->addStretch(1);
}

// Properties and Update act on a stored template, so they need one to be chosen (m_index is not
// -1). Update also needs unsaved changes in the working template, while New needs nothing but a
// manager.
bool CWP_E_13_SaveTemplate::commandEnabled(int id) const
{
    if (!m_pManager)
        return false;
    const bool chosen = m_pManager->exportTemplateCount() > 0 && m_index != -1;
    switch (id) {
    case ID_PROPERTIES:
        return chosen;
    case ID_UPDATE:
        return chosen && m_pManager->workingExportTemplate().IsModified();
    case ID_NEW:
        return true;
    default:
        return false;
    }
}

// Called after each command and at each showing, so the name, the "modified" note and the buttons
// always describe the same m_index.
void CWP_E_13_SaveTemplate::showState()
{
    const CExportTemplate *stored = m_pManager ? m_pManager->exportTemplateAt(m_index) : nullptr;
    m_name->setText(m_index == -1 || !stored ? QStringLiteral("<No Template used>") : stored->GetName());
    m_modified->setVisible(m_index != -1 && m_pManager && m_pManager->workingExportTemplate().IsModified());
    enableCommands();
}

bool CWP_E_13_SaveTemplate::OnSetActive()
{
    // Taken from the manager at each showing, since another template may have been selected since
    // the last visit.
    m_index = m_pManager ? m_pManager->selectedExportTemplate() : -1;
    showState();
    return true;
}

void CWP_E_13_SaveTemplate::OnCommand(int id)
{
    // Keys come here without passing a button, so the disabled state is enforced again. The test
    // also fails without a manager, which makes the dereference below valid.
    if (!commandEnabled(id))
        return;
    CExportTemplate &working = m_pManager->workingExportTemplate();
    switch (id) {
    case ID_PROPERTIES:
        m_pManager->EditExportTemplateProperties(m_index);
        break;
    case ID_UPDATE:
        // The change flags are cleared only after a successful update; a refused one leaves the
        // template marked and the Update button on.
        if (m_pManager->UpdateExportTemplate(m_index))
            working.setChangeFlags(false, false);
        break;
    case ID_NEW: {
        // Passes no source and asks for name and comment only, so the new template is made from
        // the working one. A negative index means cancelled, and then neither the flags nor the
        // selection change.
        const int index = m_pManager->CreateExportTemplate(true, nullptr);
        if (index >= 0) {
            working.setChangeFlags(false, false);
            m_index = index;
            // Selecting it in the manager keeps the choice beyond this page: the next
            // OnSetActive() reads m_index from there.
            m_pManager->SelectExportTemplate(index);
        }
        break;
    }
    default:
        break;
    }
    showState();
}

bool CWP_E_13_SaveTemplate::OnCtrlKey(int key)
{
    // The page has no empty-settings command.
    const int id = templateCommandOfKey(key);
    return id != ID_EMPTY && runKeyCommand(id);
}

// ---- the RSS channel texts

CWP_E_15a_RSSHeader::CWP_E_15a_RSSHeader()
    : CWP_E_Common(ExportPage::RssHeader)
{
}

// Field numbers 0 to 6 are the indexes into the template's rssTexts. Field 3, the language, is a
// combo box, so m_edits has no control at that index and code must go through text().
void CWP_E_15a_RSSHeader::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral(
                "RSS Feed Export - Header Info\nRSS Feed files are indexed and recognized by other "
                "RSS readers through their header fields. The fields with the * must be filled "
                "out. All other fields are optional.")));
    auto *frame = new QGroupBox(QStringLiteral("RSS Feed Header Contents"), this);
    pf::ui::setControlId(frame, IDC_FRAME);
    auto *form = new QFormLayout(frame);
    const struct
    {
        int field;
        int id;
        const char *label;
    } fields[] = {
        { 0, IDC_TITLE, "* &Title:" },
        { 1, IDC_LINK, "* Author &Link:" },
        { 2, IDC_DESCRIPTION, "* &Description" },
        { 3, IDC_LANGUAGE, "L&anguage:" },
        { 4, IDC_COPYRIGHT, "Copy&right:" },
        { 5, IDC_WEBMASTER, "&Webmaster:" },
        { 6, IDC_CATEGORY, "&Category:" },
    };
    for (const auto &f : fields) {
        QWidget *editor = nullptr;
        if (f.field == 3) {
            m_language = new QComboBox(frame);
            m_language->setEditable(true);
            // The items go in before the signal is connected, because the first item added to an
            // empty editable combo box becomes its text and would already call validate().
            m_language->addItems({ QStringLiteral("en"), QStringLiteral("en-us"), QStringLiteral("ge"),
                QStringLiteral("pl"), QStringLiteral("fr") });
            connect(m_language, &QComboBox::editTextChanged, this, [this] { validate(); });
            editor = m_language;
        } else {
            m_edits[f.field] = new QLineEdit(frame);
            connect(m_edits[f.field], &QLineEdit::textChanged, this, [this] { validate(); });
            editor = m_edits[f.field];
        }
        pf::ui::setControlId(editor, f.id);
        auto *label = new QLabel(QString::fromLatin1(f.label), frame);
        label->setBuddy(editor);
        form->addRow(label, editor);
    }
    body->addWidget(frame);
    body->addStretch(1);
}

QString CWP_E_15a_RSSHeader::text(int field) const
{
    return field == 3 ? m_language->currentText() : m_edits[field]->text();
}

void CWP_E_15a_RSSHeader::validate()
{
    // Title, link and description, the fields marked with a star, must be filled. The texts are
    // not trimmed, so a single space counts as filled.
    const bool filled = !text(0).isEmpty() && !text(1).isEmpty() && !text(2).isEmpty();
    setButtons(filled ? kBack | kNext : kBack);
}

bool CWP_E_15a_RSSHeader::OnSetActive()
{
    if (m_pManager) {
        const CExportTemplate &t = m_pManager->workingExportTemplate();
        for (int i = 0; i < 7; ++i) {
            if (i == 3)
                m_language->setEditText(t.rssTexts[i]);
            else
                m_edits[i]->setText(t.rssTexts[i]);
        }
    }
    // Needed besides the signals: setting a text equal to the current one raises none, and the
    // buttons still have to be set for this page.
    validate();
    return true;
}

// Stores the seven texts whichever way the page is left, so going back does not lose what was
// typed, and then gives Next back to the following page.
bool CWP_E_15a_RSSHeader::OnKillActive()
{
    if (m_pManager)
        for (int i = 0; i < 7; ++i)
            m_pManager->workingExportTemplate().rssTexts[i] = text(i);
    setButtons(kBack | kNext);
    return true;
}

// ---- the destinations

namespace {

// Export and library pages use the same set of control ids, the feed page its own; ids() picks the
// set by kind.
const CWP_E_16_Dest::Ids kExportIds { 5304, 5307, 5308, 5305, 5306 };
const CWP_E_16_Dest::Ids kFeedIds { 2420, 2421, 2422, 2423, 2424 };

// A free function of the kind, because the base class needs the page id before m_kind is
// initialised.
int pageIdOf(CWP_E_16_Dest::Kind kind)
{
    switch (kind) {
    case CWP_E_16_Dest::LibraryFile:
        return ExportPage::DestLibFile;
    case CWP_E_16_Dest::FeedFile:
        return ExportPage::DestRssFile;
    default:
        return ExportPage::DestFile;
    }
}

// The characters a file name may not hold on any of the desktops it travels to.
bool hasForbiddenCharacter(const QString &name)
{
    for (const QChar c : name)
        if (QStringLiteral("\\/:\"<>|?*").contains(c))
            return true;
    return false;
}

} // namespace

CWP_E_16_Dest::CWP_E_16_Dest(Kind kind)
    : CWP_E_Common(pageIdOf(kind))
    , m_kind(kind)
{
}

const CWP_E_16_Dest::Ids &CWP_E_16_Dest::ids() const
{
    return m_kind == FeedFile ? kFeedIds : kExportIds;
}

QString CWP_E_16_Dest::extension() const
{
    switch (m_kind) {
    case ExportFile:
        return QStringLiteral(".zrx");
    case LibraryFile:
        return QStringLiteral(".tmx");
    default:
        return m_opml ? QStringLiteral(".opml") : QStringLiteral(".xml");
    }
}

// Extensions of the other export formats. Normalize() replaces one of these instead of adding to
// it, while any other suffix is taken as part of the name.
QStringList CWP_E_16_Dest::foreignExtensions() const
{
    switch (m_kind) {
    case ExportFile:
        return { QStringLiteral(".tmx"), QStringLiteral(".xml"), QStringLiteral(".zrd") };
    case LibraryFile:
        return { QStringLiteral(".zrx"), QStringLiteral(".xml"), QStringLiteral(".zrd") };
    default:
        return { QStringLiteral(".zrx"), QStringLiteral(".tmx"), QStringLiteral(".zrd"),
            m_opml ? QStringLiteral(".xml") : QStringLiteral(".opml") };
    }
}

// Builds the page for one of three kinds. m_description, m_listOption, m_protect and the password
// edits exist only for some of them, so other methods must test the kind or the pointer before
// using them.
void CWP_E_16_Dest::OnInitDialog()
{
    m_opml = m_kind == FeedFile && m_pManager && m_pManager->settings().exportFileType() == 3;
    QString header;
    switch (m_kind) {
    case ExportFile:
        header = QStringLiteral(
            "Store and/or email Export File\nUse the form below to describe your export file and select a "
            "name and a path to store this file.  You can also send this file as an email attachment.");
        break;
    case LibraryFile:
        header = QStringLiteral(
            "Store and/or email Tamrix Library File\nUse the form below to select a name and a path to store "
            "this file.  You can also send this file as an email attachment. Aditionally you can protect "
            "library file with password.");
        break;
    case FeedFile:
        header = m_opml
            ? QStringLiteral("OPML File Export - Store and/or email OPML File\nUse the form bellow "
                             "to select a name and a path to store this file.")
            : QStringLiteral("RSS Feed Export - Store and/or email RSS Feed File\nUse the form "
                             "below to select a name and a path to store this file");
        break;
    }
    QVBoxLayout *body = headedBody(this, makeHeader(m_kind == FeedFile ? 2419 : 5301, header));
    if (m_kind != FeedFile) {
        auto *label = new QLabel(m_kind == ExportFile ? QStringLiteral("Export File &Description")
                                                      : QStringLiteral("Library File &Description"),
            this);
        pf::ui::setControlId(label, 5302);
        m_description = new QLineEdit(this);
        pf::ui::setControlId(m_description, IDC_DESCRIPTION);
        label->setBuddy(m_description);
        body->addWidget(label);
        body->addWidget(m_description);
    }
    const Ids &id = ids();
    auto *frame = new QGroupBox(m_kind == ExportFile ? QStringLiteral("Export Destination")
            : m_kind == LibraryFile                  ? QStringLiteral("Library Destination")
                                                     : QStringLiteral("RSS File Destination"),
        this);
    pf::ui::setControlId(frame, id.frame);
    auto *grid = new QGridLayout(frame);
    int row = 0;
    if (m_kind == ExportFile) {
        m_listOption = new QCheckBox(QStringLiteral("&Create all files defined in export list"), frame);
        pf::ui::setControlId(m_listOption, IDC_LIST_OPTION);
        grid->addWidget(m_listOption, row++, 0, 1, 3);
    }
    m_save = new QCheckBox(QStringLiteral("&Save as File"), frame);
    pf::ui::setControlId(m_save, id.save);
    m_mail = new QCheckBox(
        m_kind == ExportFile ? QStringLiteral("Send by &E-mail") : QStringLiteral("Send by E-&mail"), frame);
    pf::ui::setControlId(m_mail, id.mail);
    grid->addWidget(m_save, row, 0, 1, 2);
    grid->addWidget(m_mail, row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("Path"), frame), row, 0);
    m_path = new QLabel(frame);
    pf::ui::setControlId(m_path, id.path);
    m_path->setFrameShape(QFrame::StyledPanel);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(m_path, row++, 1, 1, 2);
    auto *nameLabel = new QLabel(QStringLiteral("&Name"), frame);
    grid->addWidget(nameLabel, row, 0);
    m_nameBox = new QComboBox(frame);
    m_nameBox->setEditable(true);
    // Text typed into the box is not added to its list; the list holds the manager's export
    // history.
    m_nameBox->setInsertPolicy(QComboBox::NoInsert);
    pf::ui::setControlId(m_nameBox, id.name);
    nameLabel->setBuddy(m_nameBox);
    if (m_pManager)
        m_nameBox->addItems(m_pManager->settings().exportHistory());
    // Adding items to an empty combo box makes the first one current, so without this the first
    // history path would stand there as if the user had chosen it.
    m_nameBox->setCurrentIndex(-1);
    m_nameBox->setEditText(QString());
    auto *fsModel = new QFileSystemModel(m_nameBox);
    fsModel->setRootPath(QString());
    auto *completer = new QCompleter(fsModel, m_nameBox);
    m_nameBox->setCompleter(completer);
    grid->addWidget(m_nameBox, row, 1);
    auto *bar = new QToolBar(frame);
    bar->setIconSize(QSize(16, 15));
    m_browse = bar->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
        QStringLiteral("Show Open File dialog (Ctrl+0)"), this, [this] { OnBrowse(); });
    if (QWidget *button = bar->widgetForAction(m_browse))
        pf::ui::setControlId(button, ID_BROWSE);
    grid->addWidget(bar, row++, 2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColumnStretch(1, 1);
    body->addWidget(frame);
    if (m_kind == LibraryFile) {
        auto *protection = new QGroupBox(QStringLiteral("Password Protection"), this);
        pf::ui::setControlId(protection, 5309);
        auto *form = new QFormLayout(protection);
        m_protect = new QCheckBox(QStringLiteral("&Protect library file with password"), protection);
        pf::ui::setControlId(m_protect, IDC_PROTECT);
        form->addRow(m_protect);
        for (int i = 0; i < 2; ++i) {
            m_passwords[i] = new CCtrlPasswordEdit(protection);
            pf::ui::setControlId(m_passwords[i], i == 0 ? IDC_PASSWORD : IDC_CONFIRM);
            m_passwords[i]->setEnabled(false);
            form->addRow(i == 0 ? QStringLiteral("&Enter Password:") : QStringLiteral("&Confirm Password:"),
                m_passwords[i]);
        }
        // Unticking keeps the two typed passwords in the page and empties the edits; ticking again
        // puts them back. OnKillActive() takes a password only while the box is ticked.
        connect(m_protect, &QCheckBox::clicked, this, [this](bool on) {
            for (int i = 0; i < 2; ++i) {
                if (on) {
                    m_passwords[i]->SetPassword(m_savedPasswords[i]);
                } else {
                    m_savedPasswords[i] = m_passwords[i]->password();
                    m_passwords[i]->SetPassword(QString());
                }
                m_passwords[i]->setEnabled(on);
            }
        });
        body->addWidget(protection);
    }
    body->addStretch(1);
    // The first showing: the list option when the template has a list,
    // else saving to a file.
    const CExportTemplate *t = m_pManager ? &m_pManager->workingExportTemplate() : nullptr;
    // With two files in the template's list, the list option starts ticked and saving to a single
    // file unticked; with none it is the other way round. The other kinds always start with
    // saving.
    const bool hasList = t && !t->destinationFiles.isEmpty();
    if (m_listOption)
        m_listOption->setChecked(hasList);
    m_save->setChecked(m_kind != ExportFile || !hasList);
    m_mail->setChecked(false);
    m_folder = m_pManager ? m_pManager->GetLastExportDirectory() : QString();
    // Connected after the starting values are set. The list option is null for library and feed
    // files.
    for (QCheckBox *box : { m_listOption, m_save, m_mail })
        if (box)
            connect(box, &QCheckBox::clicked, this, [this] { applyBoxes(); });
    // The combo box finishes its own work before the page reads it.
    connect(m_nameBox, &QComboBox::editTextChanged, this,
        [this] { QTimer::singleShot(0, this, [this] { validate(); }); });
    // A picked history entry can be a whole path. Normalize() splits it into folder and name, and
    // this waits until the combo box has put the entry into its edit.
    connect(m_nameBox, QOverload<int>::of(&QComboBox::activated), this, [this] {
        QTimer::singleShot(0, this, [this] {
            Normalize();
            m_nameBox->lineEdit()->selectAll();
            validate();
        });
    });
    // Tips are given to existing children by their control ids, so this must come after the
    // controls are built.
    applyTips();
    applyBoxes();
}

QString CWP_E_16_Dest::nameText() const
{
    return m_nameBox->currentText().trimmed();
}

// Brings the path, the browse button and the name box in line with the check boxes, then sets the
// wizard's buttons. The folder is shown only while saving is ticked but stays in m_folder.
void CWP_E_16_Dest::applyBoxes()
{
    const bool save = m_save->isChecked();
    m_path->setText(save ? m_folder : QString());
    m_browse->setEnabled(save);
    if (m_listOption) {
        // The predefined list alone needs no name of its own. As soon as saving or mailing is
        // ticked as well, a name is required again.
        const bool listOnly = m_listOption->isChecked() && !save && !m_mail->isChecked();
        m_nameBox->setEnabled(!listOnly);
        // The box is emptied but m_name is kept, so ticking another option brings the earlier name
        // back, unless Normalize() has run in between and cleared it.
        if (listOnly)
            m_nameBox->setEditText(QString());
        else if (nameText().isEmpty())
            m_nameBox->setEditText(m_name);
    }
    validate();
}

void CWP_E_16_Dest::validate()
{
    // A check queued by the name box's last change may run once the next
    // page is up: the buttons are that page's then.
    if (sheet() && sheet()->GetActivePage() != this)
        return;
    const bool save = m_save->isChecked();
    const bool mail = m_mail->isChecked();
    const bool listOnly = m_listOption && m_listOption->isChecked() && !save && !mail;
    // Next needs a name for saving or mailing, or the list option alone. With no box ticked, Next
    // is off even when a name is typed.
    const bool ok = ((save || mail) && !nameText().isEmpty()) || listOnly;
    setButtons(ok ? kBack | kNext : kBack);
}

void CWP_E_16_Dest::takeFolder(const QString &folder)
{
    // Callers must set m_fullPath afterwards, as Normalize() and OnBrowse() do; this changes only
    // the folder, its display and the manager's last export folder.
    m_folder = folder;
    m_path->setText(m_save->isChecked() ? m_folder : QString());
    if (m_pManager)
        m_pManager->settings().SetLastExportDirectory(folder);
}

// Splits what was typed into folder and file name and completes the name. With m_folder "/home/a"
// and an export page, "sub/report.xml" gives the folder "/home/a/sub", the name "report.zrx" and
// the full path of both, provided the folder exists. False means a missing folder or a nested
// call.
bool CWP_E_16_Dest::Normalize()
{
    // The error prompt below can let queued calls run while this one is still at work; such a call
    // gives up here instead of starting a second pass.
    if (m_normalizing)
        return false;
    m_normalizing = true;
    const QString text = nameText();
    bool ok = true;
    // The box shows m_name after a successful pass, so equal text means that m_fullPath still
    // fits.
    if (text == m_name) {
        // Nothing changed.
    } else if (text.isEmpty()) {
        m_name.clear();
        m_fullPath.clear();
    } else {
        const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
        QString folder = slash < 0 ? QString() : text.left(slash);
        // For a file directly under the root, such as "/a", the part before the slash is empty,
        // which would otherwise be read as "no folder given".
        if (slash == 0)
            folder = QStringLiteral("/");
        if (!folder.isEmpty()) {
            // A relative folder is taken from the folder in use, not from the program's working
            // directory; cleanPath() then resolves parts such as "..".
            if (QDir::isRelativePath(folder))
                folder = QDir(m_folder).filePath(folder);
            folder = QDir::cleanPath(folder);
            if (!QFileInfo(folder).isDir()) {
                if (m_pManager)
                    m_pManager->prompts().error(
                        { .text = pf::loadString(IDS_EXPORT_FOLDER_MISSING, { folder }),
                            .textId = IDS_EXPORT_FOLDER_MISSING,
                            .caption = kError,
                            .owner = this });
                m_nameBox->lineEdit()->selectAll();
                m_nameBox->setFocus();
                // The flag has to be cleared on this exit too, or every later call would be
                // refused.
                m_normalizing = false;
                return false;
            }
            takeFolder(folder);
        }
        QString name = text.mid(slash + 1);
        // A name without a suffix gives just the dot, length 1, and skips the comparison.
        const QString suffix = QLatin1Char('.') + QFileInfo(name).suffix();
        if (suffix.size() > 1)
            for (const QString &foreign : foreignExtensions())
                if (suffix.compare(foreign, Qt::CaseInsensitive) == 0) {
                    name.chop(suffix.size());
                    break;
                }
        // "report.v2" keeps its suffix, as that is not a foreign one, and becomes "report.v2.zrx";
        // "report.ZRX" is left alone because case is ignored.
        if (!name.endsWith(extension(), Qt::CaseInsensitive))
            name += extension();
        m_name = name;
        m_nameBox->setEditText(name);
        m_fullPath = QDir(m_folder).filePath(name);
    }
    m_normalizing = false;
    return ok;
}

// Does nothing while saving is off, which also covers Ctrl+O, a route that does not look at the
// browse button.
void CWP_E_16_Dest::OnBrowse()
{
    if (!m_save->isChecked())
        return;
    // Run first so that the dialog opens in the folder and with the name just typed.
    Normalize();
    static const char *const filters[4]
        = { kExportFileFilter, "Tamrix Library File *.tmx (*.tmx);;All Files *.* (*)",
              "RSS Files *.xml (*.xml);;All Files *.* (*)", "OPML Files *.opml (*.opml);;All Files *.* (*)" };
    const int filter = m_kind == ExportFile ? 0 : m_kind == LibraryFile ? 1 : m_opml ? 3 : 2;
    QFileDialog dialog(this, QString(), m_folder, QString::fromLatin1(filters[filter]));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(m_kind == ExportFile ? QStringLiteral("zrx")
            : m_kind == LibraryFile              ? QStringLiteral("tmx")
                                                 : QStringLiteral("xml"));
    dialog.selectFile(m_name);
    if (pf::ui::execModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QFileInfo chosen(dialog.selectedFiles().constFirst());
        // The path and m_name are set along with the box's text, so the next Normalize() sees no
        // change and keeps the chosen path.
        m_fullPath = chosen.filePath();
        m_name = chosen.fileName();
        takeFolder(chosen.path());
        m_nameBox->setEditText(m_name);
        m_nameBox->lineEdit()->selectAll();
    }
    validate();
}

// The destination list may have been emptied or filled on its own page since the last visit, so
// the list option is unticked and disabled when there is nothing in it.
bool CWP_E_16_Dest::OnSetActive()
{
    if (m_listOption) {
        const bool hasList = m_pManager && !m_pManager->workingExportTemplate().destinationFiles.isEmpty();
        if (!hasList)
            m_listOption->setChecked(false);
        m_listOption->setEnabled(hasList);
    }
    applyBoxes();
    return true;
}

int CWP_E_16_Dest::OnWizardNext()
{
    // Tells OnKillActive() that the page is being left forwards; this works only if the sheet asks
    // for the next page before it leaves this one.
    m_forward = true;
    // The library page answers 0 instead of a page id; in the list built by RegisterExportWizard()
    // the finish page comes directly after it.
    return m_kind == LibraryFile ? 0 : ExportPage::Finish;
}

// Leaving backwards clears m_forward, so an unfinished name or a missing folder does not hold the
// user on the page, and nothing is stored.
int CWP_E_16_Dest::OnWizardBack()
{
    m_forward = false;
    switch (m_kind) {
    case LibraryFile:
        return ExportPage::ExpTotal;
    case FeedFile:
        return m_opml ? int(ExportPage::ExpTotal) : int(ExportPage::RssHeader);
    default:
        break;
    }
    // Export files can come here by three ways. The expert page is the target if the mode is not 0
    // or it was chosen on the question page, and the sheet holds it; then instant export with a
    // selected template; otherwise the question page.
    if (m_pManager
        && (m_pManager->settings().exportWizardMode() != 0 || m_pManager->settings().expertPageChosen())
        && sheet() && sheet()->IndexOfPageId(ExportPage::Expert) >= 0)
        return ExportPage::Expert;
    if (m_pManager && m_pManager->settings().instantExportMode() && m_pManager->selectedExportTemplate() >= 0)
        return ExportPage::SelInstantExport;
    return ExportPage::AskShowExpert;
}

void CWP_E_16_Dest::refuse()
{
    m_nameBox->setFocus();
}

// The checks made when going forwards, in order: passwords, name and folder, extension, an
// existing target, then forbidden characters. The first failure puts the focus on the input and
// keeps the page. Without a manager there are no prompts, so a question counts as answered with
// no.
bool CWP_E_16_Dest::checksOnLeaving()
{
    pf::IUserPrompts *ui = m_pManager ? &m_pManager->prompts() : nullptr;
    // Tells the user, puts the focus on the name and answers false, so a check can fail with a
    // single return.
    auto warn = [&](const QString &text, int id, bool error = false) {
        if (ui) {
            const pf::UserPrompt p {
                .text = text, .textId = id, .caption = error ? kError : kWarning, .owner = this
            };
            error ? ui->error(p) : ui->warning(p);
        }
        refuse();
        return false;
    };
    // The kind is tested first because m_protect exists on the library page only.
    if (m_kind == LibraryFile && m_protect->isChecked()) {
        if (!CZRO_ExportImportManager::CheckLibraryPassword(
                ui, m_passwords[0]->password(), m_passwords[1]->password())) {
            m_passwords[0]->selectAll();
            m_passwords[0]->setFocus();
            return false;
        }
    }
    if (!Normalize()) {
        refuse();
        return false;
    }
    const bool save = m_save->isChecked();
    const bool mail = m_mail->isChecked();
    // A name is not needed when only the predefined list is exported; m_fullPath is empty then and
    // the path checks below have nothing to test.
    if (m_name.isEmpty() && (save || mail))
        return warn(pf::loadString(IDS_EXPORT_NAME_MISSING), IDS_EXPORT_NAME_MISSING);
    if (!m_fullPath.isEmpty()) {
        // Needed for paths from the browse dialog, which Normalize() does not complete because the
        // name is unchanged.
        const QString suffix = QLatin1Char('.') + QFileInfo(m_fullPath).suffix();
        // ".zrx" and ".tmx" have four characters, so for those kinds only the first four count and
        // "a.zrx1" passes. A feed extension can be ".opml", so there the whole suffix is compared.
        const bool own = m_kind == FeedFile ? suffix.compare(extension(), Qt::CaseInsensitive) == 0
                                            : suffix.left(4).compare(extension(), Qt::CaseInsensitive) == 0;
        if (!own)
            m_fullPath += extension();
    }
    const QFileInfo target(m_fullPath);
    const QString folder = target.path();
    // The disk is looked at only when a file is to be saved; a name used for mailing alone does
    // not have to fit an existing folder.
    if (save && !m_fullPath.isEmpty()) {
        if (!QFileInfo(folder).isDir())
            return warn(
                pf::loadString(IDS_EXPORT_FOLDER_MISSING, { folder }), IDS_EXPORT_FOLDER_MISSING, true);
        if (target.exists()) {
            // One question is asked for an existing file: either the read-only one, which also
            // covers replacing it, or the plain overwrite one.
            if (!target.isWritable()) {
                if (!ui
                    || !ui->askYesNo({ .text = pf::loadString(IDS_EXPORT_FILE_READ_ONLY, { m_fullPath }),
                        .textId = IDS_EXPORT_FILE_READ_ONLY,
                        .caption = kWarning,
                        .style = pf::ui::MB_ICONEXCLAMATION,
                        .owner = this })) {
                    refuse();
                    return false;
                }
                QFile file(m_fullPath);
                // Adds write permission for the owner to the present permissions, leaving the
                // others alone. This happens before the export runs, so the file stays writable
                // even if the wizard is cancelled afterwards.
                if (!file.setPermissions(file.permissions() | QFileDevice::WriteOwner))
                    return warn(pf::loadString(IDS_EXPORT_READ_ONLY_RESET_FAILED, { file.errorString() }),
                        IDS_EXPORT_READ_ONLY_RESET_FAILED);
            } else if (!ui
                || !ui->askYesNo({ .text = pf::loadString(IDS_EXPORT_FILE_EXISTS, { m_fullPath }),
                    .textId = IDS_EXPORT_FILE_EXISTS,
                    .caption = kWarning,
                    .style = pf::ui::MB_ICONEXCLAMATION,
                    .owner = this })) {
                refuse();
                return false;
            }
            QFile file(m_fullPath);
            // A trial opening, to report a problem here and not during the run. ReadWrite keeps
            // the file's contents, where WriteOnly alone would empty it before the export has
            // started.
            if (!file.open(QIODevice::ReadWrite))
                return warn(pf::loadString(IDS_EXPORT_FILE_OPEN_FAILED, { file.errorString() }),
                    IDS_EXPORT_FILE_OPEN_FAILED);
            file.close();
            // The tests below are for new names; a file that exists and opens has shown that its
            // path works.
            return true;
        }
    }
    if (save || mail) {
        const bool badName = hasForbiddenCharacter(target.fileName());
        // The folder matters only for saving. It must be absolute, so that the result does not
        // depend on the working directory, and hold no null character.
        const bool badFolder = save && (!QDir::isAbsolutePath(folder) || folder.contains(QChar(0)));
        if (badName || badFolder)
            return warn(pf::loadString(IDS_EXPORT_PATH_INVALID), IDS_EXPORT_PATH_INVALID);
    }
    return true;
}

// Checks and stores only after OnWizardNext(). Returning false keeps the page, and the template
// has not been written to by then.
bool CWP_E_16_Dest::OnKillActive()
{
    if (m_forward) {
        if (!checksOnLeaving())
            return false;
        if (m_pManager) {
            CExportTemplate &t = m_pManager->workingExportTemplate();
            // The box is disabled when only the predefined list is used; the path is then stored
            // empty.
            t.exportPath = m_nameBox->isEnabled() ? m_fullPath : QString();
            if (m_description)
                t.description = m_description->text();
            if (m_listOption)
                t.copyToDestinationList = m_listOption->isChecked() ? 1 : 0;
            t.saveAsFile = m_save->isChecked() ? 1 : 0;
            t.sendByMail = m_mail->isChecked() ? 1 : 0;
            if (m_kind == LibraryFile) {
                const QString password = m_protect->isChecked() ? m_passwords[0]->password() : QString();
                // Protection follows from the password itself, so a ticked box with an empty
                // password is not stored as protected, and an unticked box clears a password from
                // an earlier pass.
                t.passwordProtection = password.isEmpty() ? 0 : 1;
                t.password = password;
            }
        }
    }
    // Reset after a successful leave, so the next visit starts without a direction.
    m_forward = false;
    setButtons(kBack | kNext);
    return true;
}

bool CWP_E_16_Dest::OnCtrlKey(int key)
{
    if (key == Qt::Key_O) {
        OnBrowse();
        return true;
    }
    return false;
}

// ---- the finish page

ExportProgressPane CWP_E_RunPage::ShowPane(QWidget *anchor, int below)
{
    // Without the program's pane the run shows no progress.
    ExportProgressPane pane;
    if (m_paneFactory)
        pane = m_paneFactory(this);
    if (pane.widget) {
        // Puts the pane over the anchor's position in page coordinates, lowered by "below" and 20
        // pixels further left. The anchor must be a descendant of this page for mapTo() to work.
        pane.widget->move(anchor->mapTo(this, QPoint(0, below)) - QPoint(20, 0));
        pane.widget->show();
    }
    return pane;
}

// After a completed run the finish button reads "Close" and Cancel is switched off, since there is
// nothing left to cancel. The cancel button is found by its id as object name.
void CWP_E_RunPage::ShowClose(CWP_PropertySheetEx *sheet)
{
    if (!sheet)
        return;
    sheet->SetFinishText(QStringLiteral("Close"));
    if (auto *cancel = sheet->findChild<QPushButton *>(QString::number(CWP_PropertySheetEx::IDCANCEL)))
        cancel->setEnabled(false);
}

CWP_E_RunPage::CWP_E_RunPage(int dialogId)
    : CWP_E_Common(dialogId)
{
}

// Must run before beginRun() and endRun(), which write to m_status and m_task. With a task id of 0
// no m_task is made, so a page that uses those two methods has to pass one.
void CWP_E_RunPage::buildRunPage(
    int titleId, const QString &title, int statusId, const QString &status, int taskId, const QString &task)
{
    QWidget *area = whitePage();
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(16, 20, 16, 16);
    column->addWidget(makeWhiteTitle(titleId, title));
    column->addSpacing(16);
    m_status = wrapped(area, status);
    pf::ui::setControlId(m_status, statusId);
    column->addWidget(m_status);
    if (taskId) {
        column->addSpacing(10);
        m_task = wrapped(area, task);
        pf::ui::setControlId(m_task, taskId);
        m_task->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        column->addWidget(m_task, 1);
    } else {
        column->addStretch(1);
    }
}

// The finish button serves twice. The first press queues the run and answers false, so the sheet
// stays open; once a run has started, further presses ask mayClose().
bool CWP_E_RunPage::OnWizardFinish()
{
    if (m_started)
        return mayClose();
    // The run starts once the button's own press has ended.
    QTimer::singleShot(0, this, [this] {
        // Two quick presses can queue two calls before the first run begins; the second one finds
        // m_started set and does nothing.
        if (!m_started)
            Run();
    });
    return false;
}

bool CWP_E_RunPage::OnKillActive()
{
    setButtons(kBack | kNext);
    return true;
}

// Replaces the manager's cancel question. With a progress pane, cancelling is passed on to the
// running export and the sheet stays until the run has come back; without one, the sheet cannot
// close during a run but can at other times.
bool CWP_E_RunPage::OnQueryCancel()
{
    if (m_pane.sink) {
        m_pane.sink->Cancel();
        return false;
    }
    return !m_running;
}

// Opens a run; each true answer must be paired with endRun(), which clears m_running. False means
// no manager or a run already going, and the caller must then stop.
bool CWP_E_RunPage::beginRun(const QString &status)
{
    if (!m_pManager || m_running)
        return false;
    // Set here and not in OnWizardFinish(), so a press that led to no run can be repeated.
    // endRun() does not clear it.
    m_started = true;
    m_running = true;
    setButtons(kDisabledFinish);
    m_pane = ShowPane(m_task);
    m_task->clear();
    m_status->setText(status);
    return true;
}

// Closes a run and answers whether it succeeded; only then may the caller show its own result
// text. It must come after the export has returned, because the pane with the sink the export
// writes to is removed here.
bool CWP_E_RunPage::endRun(int result, const QString &cancelled, const QString &failed)
{
    delete m_pane.widget;
    // Clearing the sink pointer also lets OnQueryCancel() close the sheet again.
    m_pane = {};
    m_running = false;
    if (result == ExchangeResult::Done) {
        ShowClose(sheet());
        return true;
    }
    m_status->setText(result == ExchangeResult::Cancelled ? cancelled : failed);
    m_task->clear();
    // After a failed or cancelled run Finish stays off. The way to another try is Back and then
    // Next, since OnSetActive() turns the button on.
    setButtons(kBack | kDisabledFinish);
    return false;
}

CWP_E_17_Finish::CWP_E_17_Finish()
    : CWP_E_RunPage(ExportPage::Finish)
{
}

CWP_E_17_Finish::~CWP_E_17_Finish() = default;

void CWP_E_17_Finish::OnInitDialog()
{
    buildRunPage(IDC_TITLE, QStringLiteral("Export file and exit the wizard"), IDC_STATUS,
        QStringLiteral(
            "You are now ready to complete your export process.  Please click the Finish button to "
            "complete the process:"),
        IDC_TASK, QStringLiteral("< Task Description >"));
}

// Puts one sentence per destination together. Saving to "/tmp/a.zrx" and mailing gives the path, a
// comma, a blank line and then the mail sentence.
QString CWP_E_17_Finish::TaskText(const CExportTemplate &t)
{
    QStringList parts;
    if (t.saveAsFile)
        parts << QStringLiteral("Store the export file at:\n%1").arg(t.exportPath);
    if (t.sendByMail)
        parts << QStringLiteral("Send the export file by e-mail.");
    if (t.copyToDestinationList && !t.destinationFiles.isEmpty())
        parts << QStringLiteral("Export the selected objects to all files from predefined list");
    QString text = parts.join(QStringLiteral(",\n\n"));
    // The mail sentence brings its own full stop; the others do not, so one is added only when
    // missing.
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

bool CWP_E_17_Finish::OnSetActive()
{
    // Built again at each showing, as the destination may have been changed on the page before.
    if (m_pManager)
        m_task->setText(TaskText(m_pManager->workingExportTemplate()));
    setButtons(kBack | kFinish);
    return true;
}

int CWP_E_17_Finish::OnWizardBack()
{
    // Called before leaving, since m_started is still set after a failed run and OnWizardFinish()
    // would not queue another one.
    rearm();
    const int type = m_pManager ? m_pManager->settings().exportFileType() : 0;
    if (type == 1)
        return ExportPage::DestLibFile;
    // RSS and OPML, types 2 and 3, share the feed destination page.
    return type >= 2 ? int(ExportPage::DestRssFile) : int(ExportPage::DestFile);
}

// Runs the export in one call between beginRun() and endRun(), with the working template as input.
// The template also brings back the results of copying to the file list, which are read at the
// end.
void CWP_E_17_Finish::RunExport()
{
    if (!beginRun(QStringLiteral("Export in Progress!\nPlease Wait!")))
        return;
    CExportTemplate &t = m_pManager->workingExportTemplate();
    ExportRunHost host(m_pManager->prompts());
    host.exportFileType = m_pManager->settings().exportFileType();
    CZRO_ExportImportManager *manager = m_pManager;
    // Files reported by the run go into the export history, which fills the name box of the
    // destination page the next time it is built.
    host.addRecentFile = [manager](const QString &path) { manager->settings().AddExportHistory(path); };
    host.sendMail = [](const QString &subject, const QString &attachment) {
        return SendMailAsync(subject, QString(), attachment);
    };
    CExportRun run(t, host);
    int result = 0;
    switch (host.exportFileType) {
    case 1:
        result = run.ExportLibraryFile(m_pane.sink);
        break;
    case 2:
        result = run.ExportRss(m_pane.sink);
        break;
    case 3:
        result = run.ExportOpml(m_pane.sink);
        break;
    default:
        result = run.Export(m_pane.sink);
        break;
    }
    if (!endRun(result,
            QStringLiteral("Export canceled!\nPress \"Cancel\" to close or \"Back\" to enter another export "
                           "file path."),
            QStringLiteral("Export failure!\nPress \"Cancel\" to close or \"Back\" to enter another export "
                           "file path.")))
        return;
    // The export itself succeeded at this point; only copies from the file list may be missing.
    // With 3 listed files of which 2 were copied and 1 had no folder, the page shows the single
    // line for invalid paths with a 1.
    if (t.copyToDestinationList && !t.destinationFiles.isEmpty() && t.copied != t.destinationFiles.size()) {
        m_status->setText(QStringLiteral(
            "Not all files from from export file list were created successfully.\n\nCopy result:"));
        QString lines;
        if (t.skipped > 0)
            lines += QString::asprintf("\tFiles skipped\t\t- %3d\n", t.skipped);
        if (t.folderMissing > 0)
            lines += QString::asprintf("\tFiles with invalid path \t- %3d\n", t.folderMissing);
        if (t.failed > 0)
            lines += QString::asprintf("\tFile copy failure\t- %3d\n", t.failed);
        m_task->setText(lines);
    } else {
        m_status->setText(QStringLiteral(
            "Exported data written successfully!\nPress \"Close\" button to exit the Export Wizard."));
        m_task->clear();
    }
}

// ---- the sheet

bool RunExchangeWizard(CZRO_ExportImportManager &manager, const QList<CWP_E_Common *> &pages,
    const CWP_E_RunPage::PaneFactory &pane)
{
    CWP_PropertySheetEx sheet(QStringLiteral("Import/Export Wizard"));
    for (CWP_E_Common *page : pages) {
        // Set before the page joins the sheet, because the pages read the manager while building
        // their controls.
        page->m_pManager = &manager;
        // Only pages that perform a run show progress, so only they get the pane factory.
        if (auto *run = dynamic_cast<CWP_E_RunPage *>(page))
            run->setPaneFactory(pane);
        sheet.AddPage(page);
    }
    // Closing the sheet in any other way than by Finish counts as cancelled.
    return sheet.DoModal() == CWP_PropertySheetEx::ID_WIZFINISH;
}

void RegisterExportWizard(CZRO_ExportImportManager &manager, CWP_E_RunPage::PaneFactory pane)
{
    // The function is kept by the manager and makes fresh pages at each call, so no page state
    // passes from one wizard to the next except through the manager and its template.
    manager.sheets().exportWizard = [pane = std::move(pane)](CZRO_ExportImportManager &manager, int mode) {
        QList<CWP_E_Common *> pages;
        // Mode 1 puts the opening pages in front: welcome, file type, wizard mode, template,
        // instant export and cabinets. In other modes the sheet starts with the pages below.
        if (mode == 1)
            pages << new CWP_E_01_Start << new CWP_E_01a_SelFileType << new CWP_E_02_SelWizardMode
                  << new CWP_E_03_SelTemplate << new CWP_E_04_SelInstantExport << new CWP_E_04_SelCabinets;
        auto *images = new CWP_E_09_SelImages;
        auto *bitmaps = new CWP_E_10_SelBitmaps;
        auto *askSave = new CWP_E_12_AskSaveTemplate;
        auto *askExpert = new CWP_E_14_AskShowExpertPage;
        // The expert question needs the save question's answer to work out its Back.
        askExpert->m_askSave = askSave;
        pages << new CWP_E_04a_SelCabinetsURL << new CWP_E_05_SelFiles << new CWP_E_06_SelSkins
              << new CWP_E_07_SelFilterGroups << new CWP_E_08_SelFilters << images << bitmaps
              << new CWP_E_11_ExpTotal << new CWP_E_12_DestFileList << askSave << new CWP_E_13_SaveTemplate
              << askExpert << new CWP_E_15_Expert << new CWP_E_16_Dest(CWP_E_16_Dest::ExportFile)
              << new CWP_E_15a_RSSHeader << new CWP_E_16_Dest(CWP_E_16_Dest::FeedFile)
              << new CWP_E_16_Dest(CWP_E_16_Dest::LibraryFile) << new CWP_E_17_Finish;
        // Another template chosen: the picture lists fill again from it.
        manager.setWizardListsReset([images, bitmaps] {
            // The list is null until its page has been built. Clearing it is enough: the page's
            // OnSetActive() sees an empty list and fills it from the new template.
            if (images->images())
                images->images()->clear();
            if (bitmaps->list())
                bitmaps->list()->clear();
        });
        const bool finished = RunExchangeWizard(manager, pages, pane);
        // The reset holds plain pointers to pages of this sheet, so it must be taken back before
        // the function returns and a later template change could call it.
        manager.setWizardListsReset({});
        return finished;
    };
}
