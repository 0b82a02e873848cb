/*
 * Edits one skin through a set of tab pages and keeps a floating sample window in step with them.
 * The pages write through the sheet model straight into the skin's own look, while a separate copy
 * of that look is what undoing goes back to. Pages and sample window belong to one editor at a
 * time: they are made in CreatePages, may move to the next editor in TakeOverPages, and are let go
 * in ReleasePages. Their callbacks capture the editor, so each handover has to hook them again.
 * The remembered page, the count of skin rows and the preview flag are file statics shared by all
 * skin editors. Keys and the context menu both end in runCommand.
 */
#include "desktop/content/ui/SkinEditor.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ui/SkinManagerEditor.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/SkinSampleLayout.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ui/CtrlOXCaptionPainter.h"
#include "desktop/looks/ui/DP_SkinPage.h"
#include "desktop/looks/ui/DP_Skin_Cabinets.h"
#include "desktop/looks/ui/DlgSkinSample.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/registry/Profile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"
#include "strings/VrLooks.h"

#include <QApplication>
#include <QScreen>
#include <QtEndian>

namespace {

// The page last shown by an ordinary skin's pages.
int s_rememberedRow = 0;
// The tab within that row. The pair outlives a single editor and is set and reset together.
int s_rememberedTab = 0;
// Skin rows in object trees.
int s_skinItems = 0;
// Whether the skin preview is to be shown.
bool s_previewShown = false;

// Where the preview window was last: four int32, left, top, right, bottom.
const QString previewRectSection = QStringLiteral("Settings");
const QString previewRectEntry = QStringLiteral("Skin Sample Rect");

// The ids start at 1 because 0 means that nothing was chosen, both as the popup menu's answer and
// as the starting value in OnObjectKey.
enum MenuCommand : pf::u32 {
    CmdRename = 1,
    CmdDelete,
    CmdMoveUp,
    CmdMoveDown,
    CmdCopy,
    CmdInsert,
    CmdAdd,
    CmdUndo,
};

void beep()
{
    pf::ui::messageBeep(pf::ui::MB_OK);
}

// Template rows count like ordinary ones, so a tree that shows only the template still keeps the
// remembered page.
bool isSkinKind(int typeCode)
{
    return typeCode == int(ObjectType::Skin) || typeCode == int(ObjectType::SkinTemplate);
}

// String ids, not texts: they are loaded when the row is inserted into the dialog.
struct RowTexts
{
    int caption, tip;
};

struct PageTexts
{
    int caption, tip;
};

} // namespace

// The sheet gets a pointer to the skin's own look, so an edit changes the skin at once and not
// only on Apply. The skin must therefore outlive the editor, and its look must be changed in
// place, never replaced by another object.
CSkinEditor::CSkinEditor(CZR_ObjectManagerWindow *window, CZRO_Skin *skin)
    : CObjectEditor(window, skin)
    , m_skin(skin)
    , m_sheet(&skin->look())
{
    m_sheet.modified = [this] { m_skin->SetModified(); };
    m_sheet.refreshPreview = [this] { RefreshPreview(); };
}

CSkinEditor::~CSkinEditor()
{
    // A preview nobody took over goes with its editor.
    delete m_preview.data();
    // Pages still listed here may live on in the dialog, so their reload hook is cleared. After
    // TakeOverPages or ReleasePages the list is empty and the loop does nothing.
    for (CDP_SkinPage *page : m_pages)
        if (page && page->state().reload)
            page->state().reload = nullptr;
}

// The flag makes repeated calls harmless: a second observer would count each skin row twice. The
// factory answers null for objects that are neither a skin manager nor a skin.
void CSkinEditor::Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    addObjectEditorFactory([](CZR_ObjectManagerWindow *window, CZRO_BaseObject *object) {
        if (auto *manager = dynamic_cast<CZRO_SkinManager *>(object))
            return std::unique_ptr<CObjectEditor>(std::make_unique<CSkinManagerEditor>(window, manager));
        auto *skin = dynamic_cast<CZRO_Skin *>(object);
        return skin ? std::unique_ptr<CObjectEditor>(std::make_unique<CSkinEditor>(window, skin)) : nullptr;
    });
    addTreeItemObserver([](int typeCode, bool added) {
        if (!isSkinKind(typeCode))
            return;
        if (added)
            OnTreeItemAdded();
        else
            OnTreeItemRemoved();
    });
}

void CSkinEditor::OnTreeItemAdded()
{
    ++s_skinItems;
}

// The count never drops below zero. With two skin rows, removing the first leaves 1 and keeps the
// remembered page; removing the second reaches 0 and forgets it.
void CSkinEditor::OnTreeItemRemoved()
{
    if (s_skinItems > 0 && --s_skinItems == 0)
        ForgetRememberedPage();
}

int CSkinEditor::treeItemCount()
{
    return s_skinItems;
}

void CSkinEditor::ForgetRememberedPage()
{
    s_rememberedRow = s_rememberedTab = 0;
}

// Reloads the controls from the skin's current look. The cabinets page is null for a template and
// before the pages are made.
void CSkinEditor::fillPages()
{
    m_sheet.FillPages();
    if (m_cabinets)
        m_cabinets->SetSkin(m_skin);
}

// The callbacks hold a pointer to this editor, so a page that moves to another editor must come
// through here again before it is used.
void CSkinEditor::hookPage(CDP_SkinPage *page)
{
    page->editCaptions = [this](std::array<CCaptionLook, 2> &looks, QWidget *owner) {
        // The skin keeps active first; the dialog's records inactive first.
        std::array<CaptionPaintSettings, 2> records { CaptionPaintSettings::FromLook(looks[1]),
            CaptionPaintSettings::FromLook(looks[0]) };
        // While the dialog is open it calls back with its painter, which may be null; each such
        // call puts the unfinished captions into the skin so that the sample shows them.
        const bool ok = CCtrlOXCaptionPainter::Customize(
            records, owner, 0,
            [this](void *, CCtrlOXCaptionPainter *painter) {
                if (painter)
                    PreviewCaptionEdit(*painter);
            },
            nullptr);
        // The same swap backwards: record 0 is the inactive caption and returns to looks[1],
        // record 1 is the active one and returns to looks[0].
        looks[1] = records[0].ToLook();
        looks[0] = records[1].ToLook();
        return ok;
    };
    page->showPreview = [this](bool show) { ShowPreview(show); };
    page->SetPreviewPressed(s_previewShown);
}

// Replaces both callbacks of the sample window. After a handover they would otherwise still call
// the editor that gave the window away.
void CSkinEditor::pointPreviewAtMe()
{
    if (!m_preview)
        return;
    m_preview->captionCallback
        = [this](std::array<CCaptionLook, 2> &pair) { return CopyPreviewCaption(pair); };
    m_preview->closedCallback = [this] { OnPreviewClosed(); };
}

// Builds the rows in a fixed order, fills the pages, and only then picks the page to show, so that
// the page notice finds loaded pages. The edit copy is taken before any page can change the skin.
void CSkinEditor::CreatePages(CCtrlTab2DDlg *dialog)
{
    m_pagesDialog = dialog;
    CObjectEditor::CreatePages(dialog);
    m_editCopy = std::make_unique<CSkinLook>(m_skin->look());
    auto addPage = [this, dialog](int row, int position, int index, int caption, int tip) {
        auto *page = new CDP_SkinPage(&m_sheet, index);
        hookPage(page);
        m_pages.push_back(page);
        dialog->InsertPage(row, position, pf::loadString(caption), pf::loadString(tip), page);
    };
    // Row 0 is left to the base class, whose CreatePages ran above. addRow returns the number it
    // has just used, so Captions gets 1, View Border 2, the four tab rows 3 to 6 and References 7.
    int nextRow = 1;
    auto addRow = [&](int caption, int tip) {
        dialog->InsertRow(nextRow, pf::loadString(caption), pf::loadString(tip));
        return nextRow++;
    };
    const int captions = addRow(IDS_SKIN_ROW_CAPTIONS, IDS_SKIN_ROW_CAPTIONS_TIP);
    addPage(captions, 0, m_sheet.indexOf(SkinPageKind::Captions, SkinTabKind::None), IDS_SKIN_ROW_CAPTIONS,
        IDS_SKIN_ROW_CAPTIONS_TIP);
    const int border = addRow(IDS_SKIN_ROW_BORDER, IDS_SKIN_ROW_BORDER_TIP);
    addPage(border, 0, m_sheet.indexOf(SkinPageKind::ViewBorder, SkinTabKind::None), IDS_SKIN_ROW_BORDER,
        IDS_SKIN_ROW_BORDER_TIP);
    const struct
    {
        SkinTabKind tab;
        RowTexts row;
        PageTexts pages[6];
    } tabRows[] = {
        { SkinTabKind::Drawer, { IDS_SKIN_ROW_DRAWERS, IDS_SKIN_ROW_DRAWERS_TIP },
            { { IDS_SKIN_DRAWER_BACKGROUND, IDS_SKIN_DRAWER_BACKGROUND_TIP },
                { IDS_SKIN_DRAWER_TABCOLOR, IDS_SKIN_DRAWER_TABCOLOR_TIP },
                { IDS_SKIN_DRAWER_TEXTCOLORS, IDS_SKIN_DRAWER_TEXTCOLORS_TIP },
                { IDS_SKIN_DRAWER_TEXTFONT, IDS_SKIN_DRAWER_TEXTFONT_TIP },
                { IDS_SKIN_DRAWER_MARGINS, IDS_SKIN_DRAWER_MARGINS_TIP },
                { IDS_SKIN_DRAWER_ICONS, IDS_SKIN_DRAWER_ICONS_TIP } } },
        { SkinTabKind::Section, { IDS_SKIN_ROW_SECTIONS, IDS_SKIN_ROW_SECTIONS_TIP },
            { { IDS_SKIN_SECTION_BACKGROUND, IDS_SKIN_SECTION_BACKGROUND_TIP },
                { IDS_SKIN_SECTION_TABCOLOR, IDS_SKIN_SECTION_TABCOLOR_TIP },
                { IDS_SKIN_SECTION_TEXTCOLORS, IDS_SKIN_SECTION_TEXTCOLORS_TIP },
                { IDS_SKIN_SECTION_TEXTFONT, IDS_SKIN_SECTION_TEXTFONT_TIP },
                { IDS_SKIN_SECTION_MARGINS, IDS_SKIN_SECTION_MARGINS_TIP },
                { IDS_SKIN_SECTION_ICONS, IDS_SKIN_SECTION_ICONS_TIP } } },
        { SkinTabKind::Filter, { IDS_SKIN_ROW_FILTERS, IDS_SKIN_ROW_FILTERS_TIP },
            { { IDS_SKIN_FILTER_BACKGROUND, IDS_SKIN_FILTER_BACKGROUND_TIP },
                { IDS_SKIN_FILTER_TABCOLOR, IDS_SKIN_FILTER_TABCOLOR_TIP },
                { IDS_SKIN_FILTER_TEXTCOLORS, IDS_SKIN_FILTER_TEXTCOLORS_TIP },
                { IDS_SKIN_FILTER_TEXTFONT, IDS_SKIN_FILTER_TEXTFONT_TIP },
                { IDS_SKIN_FILTER_MARGINS, IDS_SKIN_FILTER_MARGINS_TIP },
                { IDS_SKIN_FILTER_ICONS, IDS_SKIN_FILTER_ICONS_TIP } } },
        { SkinTabKind::PageTab, { IDS_SKIN_ROW_PAGETABS, IDS_SKIN_ROW_PAGETABS_TIP },
            { { IDS_SKIN_PAGETAB_BACKGROUND, IDS_SKIN_PAGETAB_BACKGROUND_TIP },
                { IDS_SKIN_PAGETAB_TABCOLOR, IDS_SKIN_PAGETAB_TABCOLOR_TIP },
                { IDS_SKIN_PAGETAB_TEXTCOLORS, IDS_SKIN_PAGETAB_TEXTCOLORS_TIP },
                { IDS_SKIN_PAGETAB_TEXTFONT, IDS_SKIN_PAGETAB_TEXTFONT_TIP },
                { IDS_SKIN_PAGETAB_MARGINS, IDS_SKIN_PAGETAB_MARGINS_TIP },
                { IDS_SKIN_PAGETAB_ICONS, IDS_SKIN_PAGETAB_ICONS_TIP } } },
    };
    // The order must match the six page texts of each tabRows entry, because the loop pairs
    // kinds[i] with pages[i]. Swapping two entries here alone would put pages under the wrong
    // captions.
    const SkinPageKind kinds[] = { SkinPageKind::Background, SkinPageKind::TabColor, SkinPageKind::TextColors,
        SkinPageKind::TextFont, SkinPageKind::Margins, SkinPageKind::Icons };
    for (const auto &r : tabRows) {
        const int at = addRow(r.row.caption, r.row.tip);
        for (int i = 0; i < 6; ++i)
            addPage(at, i, m_sheet.indexOf(kinds[i], r.tab), r.pages[i].caption, r.pages[i].tip);
    }
    // References comes last, so leaving it out for the template shifts no other row number.
    if (!m_skin->IsTemplate()) {
        const int references = addRow(IDS_SKIN_ROW_REFERENCES, IDS_SKIN_ROW_REFERENCES_TIP);
        m_cabinets = new CDP_Skin_Cabinets(m_skin);
        dialog->InsertPage(references, 0, pf::loadString(IDS_SKIN_PAGE_CABINETS),
            pf::loadString(IDS_SKIN_PAGE_CABINETS_TIP), m_cabinets);
    }
    fillPages();
    // The page to show: the one an ordinary skin's pages showed last.
    const int row = dialog->container()->GetCurRow();
    // -1 stands for no current row or tab, and the tab is asked for only when there is a row.
    const int tab = row >= 0 ? dialog->container()->GetRowCurTab(row) : -1;
    // The remembered page is selected only when it differs from the current one and its row
    // exists. If it is already current, or the skin is the template, nothing is selected, so the
    // active page is notified by hand to set up the tab strip and the preview's view.
    if (!m_skin->IsTemplate() && (s_rememberedRow != row || s_rememberedTab != tab)
        && s_rememberedRow < dialog->rowCount())
        dialog->container()->SelectTab(s_rememberedRow, s_rememberedTab);
    else if (row < 0 || tab < 0)
        dialog->container()->SelectTab(0, 0);
    else if (CCtrlTab2DDlgPage *active = dialog->GetActivePage())
        OnPageNotify(active, true);
    if (s_previewShown)
        ShowPreview(true);
}

// Moves the pages, the cabinets page and the preview window from the previous editor to this one
// without rebuilding them. If the previous object was not edited by a skin editor, only the base
// class part happens.
void CSkinEditor::TakeOverPages(CObjectEditor *previous)
{
    auto *other = dynamic_cast<CSkinEditor *>(previous);
    CObjectEditor::TakeOverPages(previous);
    if (!other)
        return;
    m_editCopy = std::make_unique<CSkinLook>(m_skin->look());
    m_pages = std::move(other->m_pages);
    // A moved-from vector has no promised content. Clearing it makes sure the old editor's
    // destructor does not remove the reload hooks of pages that now belong here.
    other->m_pages.clear();
    for (CDP_SkinPage *page : m_pages) {
        page->SetSheet(&m_sheet);
        hookPage(page);
    }
    m_cabinets = other->m_cabinets;
    other->m_cabinets = nullptr;
    m_preview = other->m_preview;
    // Without this the old editor's destructor would delete the window that was just taken over.
    other->m_preview = nullptr;
    m_pagesDialog = other->m_pagesDialog;
    pointPreviewAtMe();
    fillPages();
    if (CCtrlTab2DDlg *d = pagesDialog())
        if (CCtrlTab2DDlgPage *active = d->GetActivePage())
            OnPageNotify(active, true);
    // OnPageNotify refreshes only when the view type changes, so the window still has to be given
    // this skin's look here.
    RefreshPreview();
}

// Ends the editing in a strict order: what is needed from the dialog is read first, then the
// preview goes, then the hooks and page pointers are dropped, and only then does the base class
// release its part.
void CSkinEditor::ReleasePages(CCtrlTab2DDlg *dialog)
{
    // Must come before m_releasing is set, because OnPageNotify ignores everything once it is.
    if (dialog)
        if (CCtrlTab2DDlgPage *active = dialog->GetActivePage())
            OnPageNotify(active, false);
    m_releasing = true;
    if (!m_skin->IsTemplate() && dialog) {
        s_rememberedRow = dialog->container()->GetCurRow();
        s_rememberedTab = s_rememberedRow >= 0 ? dialog->container()->GetRowCurTab(s_rememberedRow) : -1;
        // A missing row or tab resets both numbers, so the next skin opens on the first page.
        if (s_rememberedRow < 0 || s_rememberedTab < 0)
            s_rememberedRow = s_rememberedTab = 0;
    }
    // Read before the base class releases the pages; the panels are told only afterwards.
    const bool modified = dialog && dialog->IsModified();
    // Hiding first stores the window's position, which would be lost if it were deleted straight
    // away. This also clears the shared preview flag, so the next CreatePages does not open the
    // preview by itself.
    ShowPreview(false);
    delete m_preview.data();
    m_preview = nullptr;
    if (dialog)
        dialog->container()->ShowTabStrip(true);
    for (CDP_SkinPage *page : m_pages)
        page->state().reload = nullptr;
    m_pages.clear();
    m_cabinets = nullptr;
    CObjectEditor::ReleasePages(dialog);
    if (!m_skin->IsTemplate() && modified)
        m_skin->NotifyPanels();
    m_editCopy.reset();
    m_releasing = false;
    m_pagesDialog = nullptr;
}

// Called when a page becomes active or stops being so. It switches the tab strip, lets the base
// class handle pages that are not skin pages, and points the preview at the view the page is
// about.
void CSkinEditor::OnPageNotify(CCtrlTab2DDlgPage *page, bool activated)
{
    if (m_releasing || !page)
        return;
    auto *skinPage = dynamic_cast<CDP_SkinPage *>(page);
    // Rows of one page show no second strip of tabs.
    const bool single = page == generalPage() || page == m_cabinets
        || (skinPage
            && (skinPage->state().kind == SkinPageKind::Captions
                || skinPage->state().kind == SkinPageKind::ViewBorder));
    // The strip is hidden when such a page is entered and comes back when it is left.
    if (single)
        if (CCtrlTab2DDlg *d = pagesDialog())
            d->container()->ShowTabStrip(!activated);
    if (!skinPage) {
        CObjectEditor::OnPageNotify(page, activated);
        return;
    }
    const CSkinPageState &state = skinPage->state();
    int viewType = -1;
    // View types are 0 for the tree, 1 for the list and 2 for the preview pane. Filter pages
    // choose 1 and page-tab pages 2 before the shared flag is looked at; other pages use their own
    // current view. On leaving a page the value stays -1 and the preview keeps its view.
    if (activated)
        viewType = state.tab == SkinTabKind::Filter ? 1
            : state.tab == SkinTabKind::PageTab     ? 2
            : state.sharedFlag                      ? 1
                                                    : state.currentView;
    skinPage->SetPreviewPressed(s_previewShown);
    if (viewType >= 0 && viewType != m_sheet.previewViewType) {
        m_sheet.previewViewType = viewType;
        RefreshPreview();
    }
}

// ---- the skin preview

CDlgSkinSample *CSkinEditor::previewWindow() const
{
    return m_preview;
}

bool CSkinEditor::previewShown()
{
    return s_previewShown;
}

QRect CSkinEditor::storedPreviewRect()
{
    QRect rect;
    pf::Profile::program().GetProfileRect(previewRectSection, previewRectEntry, &rect);
    return rect;
}

void CSkinEditor::storePreviewRect(const QRect &rect)
{
    pf::Profile::program().WriteProfileRect(previewRectSection, previewRectEntry, rect);
}

void CSkinEditor::RefreshSampleButtons()
{
    for (CDP_SkinPage *page : m_pages)
        page->SetPreviewPressed(s_previewShown);
}

// Sets the shared flag, then hides, shows again or creates the window. A hidden window is kept and
// comes back where it was; the stored rectangle is used only when a new one is created.
void CSkinEditor::ShowPreview(bool show)
{
    s_previewShown = show;
    if (!show) {
        if (m_preview) {
            // For a window, pos() includes the frame and size() does not. move() and resize()
            // below take the same two measures, so the window does not grow or drift from one use
            // to the next.
            storePreviewRect(QRect(m_preview->pos(), m_preview->size()));
            m_preview->hide();
        }
        RefreshSampleButtons();
        return;
    }
    // Showing the window can take the keyboard focus, so the widget that had it gets it back at
    // the end.
    QWidget *focus = QApplication::focusWidget();
    if (m_preview) {
        RefreshPreview();
        m_preview->show();
    } else {
        CCtrlTab2DDlg *owner = pagesDialog();
        auto *preview = new CDlgSkinSample(owner, true);
        m_preview = preview;
        pointPreviewAtMe();
        // On failure the flag and the buttons are put back before the message appears, so the
        // toggles do not show a preview that is not there.
        if (!preview->Create()) {
            delete preview;
            m_preview = nullptr;
            s_previewShown = false;
            RefreshSampleButtons();
            pf::ui::messageBox(owner, QStringLiteral("The skin preview could not be made."),
                pf::loadString(IDS_SKIN_PREVIEW), pf::ui::MB_ICONHAND);
            return;
        }
        RefreshPreview();
        const QRect stored = storedPreviewRect();
        SkinPreviewEdges kept;
        // The edges are exclusive, while QRect::right() is one less: left 100 and width 300 give
        // 400 here, but right() gives 399. An invalid stored rectangle leaves the edges at their
        // defaults.
        if (stored.isValid())
            kept = { stored.left(), stored.top(), stored.left() + stored.width(),
                stored.top() + stored.height() };
        SkinPreviewEdges beside;
        // This size is used only when there is no owner dialog or it has no screen.
        QSize screen(1280, 1024);
        if (owner) {
            const QRect f = owner->frameGeometry();
            beside = { f.left(), f.top(), f.left() + f.width(), f.top() + f.height() };
            if (QScreen *s = owner->screen())
                screen = s->availableGeometry().size();
        }
        const SkinPreviewEdges at = PlaceSkinPreview(kept, beside, screen);
        preview->move(at.left, at.top);
        preview->resize(at.right - at.left, at.bottom - at.top);
        preview->show();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The events just handled may have destroyed the window; the QPointer is null in that case.
    if (m_preview)
        m_preview->setWindowTitle(pf::loadString(IDS_SKIN_PREVIEW));
    if (focus)
        focus->setFocus();
    RefreshSampleButtons();
}

// Copies the skin's current look into the sample window. Nothing happens without a window or while
// the sheet has frozen the preview.
void CSkinEditor::RefreshPreview()
{
    if (!m_preview || m_sheet.previewFrozen)
        return;
    const CSkinLook &look = m_skin->look();
    CDlgSkinSample &w = *m_preview;
    w.treeLook = look.treeLook;
    w.listLook = look.listLook;
    w.filterBarLook = look.filterBarLook;
    w.pageBarLook = look.pageBarLook;
    w.treeBorderStyle = look.treeBorderStyle;
    w.listBorderStyle = look.listBorderStyle;
    w.sameCaption = look.sameCaptionForAllViews != 0;
    w.captions[0] = { look.captionHeights[0].autoCaptionHeight != 0, look.captionHeights[0].captionHeight,
        look.allViewsCaptionPainted != 0, look.allViewsCaption.data() };
    const pf::i32 painted[3]
        = { look.treeCaptionPainted, look.listCaptionPainted, look.previewCaptionPainted };
    // Entry 0 holds the caption shared by all views, so each view sits one further on: the list,
    // view 1, takes captionHeights[2] and viewCaptions[1] and fills captions[2].
    for (size_t view = 0; view < 3; ++view)
        w.captions[view + 1] = { look.captionHeights[view + 1].autoCaptionHeight != 0,
            look.captionHeights[view + 1].captionHeight, painted[view] != 0, look.viewCaptions[view].data() };
    const int kind = m_sheet.previewViewType;
    if (kind >= 0 && kind <= 2) {
        w.SetSampleType(kind);
        w.setWindowTitle(pf::loadString(IDS_SKIN_PREVIEW));
    }
}

// A caption shared by all views wins over the one of the current view. When the answer is false,
// the pair is left as it was.
bool CSkinEditor::CopyPreviewCaption(std::array<CCaptionLook, 2> &pair) const
{
    const CSkinLook &look = m_skin->look();
    if (look.sameCaptionForAllViews) {
        if (!look.allViewsCaptionPainted)
            return false;
        pair = look.allViewsCaption;
        return true;
    }
    const int view = m_sheet.previewViewType;
    if (view < 0 || view > 2)
        return false;
    const pf::i32 painted[3]
        = { look.treeCaptionPainted, look.listCaptionPainted, look.previewCaptionPainted };
    if (!painted[view])
        return false;
    pair = look.viewCaptions[size_t(view)];
    return true;
}

void CSkinEditor::OnPreviewClosed()
{
    ShowPreview(false);
    RefreshSampleButtons();
}

// Writes the dialog's unfinished styles into the skin itself, active first, and repaints the
// sample. A view type outside 0 to 2 changes nothing.
bool CSkinEditor::PreviewCaptionEdit(const CCtrlOXCaptionPainter &painter)
{
    const int view = m_sheet.previewViewType;
    if (view < 0 || view > 2)
        return true;
    CaptionPaintSettings active, inactive;
    painter.GetSettings(true, &active);
    painter.GetSettings(false, &inactive);
    m_skin->look().viewCaptions[size_t(view)] = { active.ToLook(), inactive.ToLook() };
    RefreshPreview();
    return true;
}

bool CSkinEditor::ApplyPage(CCtrlTab2DDlgPage *page)
{
    if (auto *skinPage = dynamic_cast<CDP_SkinPage *>(page)) {
        m_sheet.ApplyPage(skinPage->index());
        return true;
    }
    return CObjectEditor::ApplyPage(page);
}

bool CSkinEditor::SaveEditState()
{
    const bool ok = CObjectEditor::SaveEditState();
    // From here on Undo and Cancel go back to the state just applied, not to the one the pages
    // were opened with.
    if (m_editCopy)
        *m_editCopy = m_skin->look();
    CCtrlTab2DDlg *d = dialog();
    // Apply commits: the panels that show the skin paint it now.
    if (!m_skin->IsTemplate() && (!d || d->IsModified()))
        m_skin->NotifyPanels();
    return ok;
}

void CSkinEditor::RestoreEditState()
{
    if (m_editCopy) {
        // Assigned in place, so the sheet's pointer to the look stays valid; the pages must then
        // be refilled because they still show the undone values.
        m_skin->look() = *m_editCopy;
        fillPages();
    }
    CObjectEditor::RestoreEditState();
}

// Undo also works for the template and for a skin without a manager; all other commands need an
// ordinary skin in a manager. False means refused, which a key press answers with a beep.
bool CSkinEditor::runCommand(unsigned command)
{
    auto *manager = dynamic_cast<CZRO_SkinManager *>(m_skin->parentObject());
    if (command == CmdUndo)
        return undoChanges();
    if (m_skin->IsTemplate() || !manager)
        return false;
    const auto &skins = manager->children();
    const int index = manager->IndexOfChild(m_skin);
    // With 127 skins one more may be made, with 128 none. Below, room is tested before NewSkin, so
    // a full manager is not asked for a skin.
    const bool room = int(skins.size()) < maxSkins;
    // Selecting another skin gives the window another editor and ends this
    // one: only the window is used afterwards.
    auto selectAndRename = [window = m_window](CZRO_Skin *skin) {
        if (!skin)
            return false;
        if (window) {
            window->SelectObject(skin, false);
            window->EditLabel(skin);
        }
        return true;
    };
    switch (command) {
    case CmdRename:
        if (m_window)
            m_window->EditLabel(m_skin);
        return true;
    case CmdDelete:
        // Returns true even if the manager refuses, so no beep follows its message.
        manager->DeleteSkin(m_skin); // its own messages tell a refusal
        return true;
    case CmdMoveUp:
        return index > 0 && manager->MoveChild(m_skin, -1) != 0;
    case CmdMoveDown:
        // The last skin cannot move down: with three skins index 2 gives 3 < 3, which is false.
        return index >= 0 && index + 1 < int(skins.size()) && manager->MoveChild(m_skin, 1) != 0;
    case CmdCopy:
        return room && selectAndRename(manager->NewSkin(INSERT_LAST, m_skin));
    case CmdInsert:
        // The position names the skin in front, so the new one lands between it and this one: at
        // index 2 it follows child 1. The first skin has none in front and uses INSERT_FIRST.
        return room
            && selectAndRename(manager->NewSkin(
                index <= 0 ? ChildPosition(INSERT_FIRST) : ChildPosition(manager->GetChildAt(index - 1)),
                nullptr));
    case CmdAdd:
        return room && selectAndRename(manager->NewSkin(INSERT_LAST, nullptr));
    default:
        return false;
    }
}

// Turns a key message into a command. True means the key was used up, even if the command was
// refused with a beep; false leaves unknown keys to the caller.
bool CSkinEditor::OnObjectKey(unsigned message, unsigned key, bool ctrl, bool)
{
    using namespace pf::ui;
    const bool plain = message == WM_KEYDOWN;
    // Windows sends WM_SYSKEYDOWN for keys pressed while Alt is held, so this message alone stands
    // for the Alt combinations.
    const bool alt = message == WM_SYSKEYDOWN;
    unsigned command = 0;
    if (plain && ctrl && key == 'Z')
        command = CmdUndo;
    else if (plain && !ctrl && key == vk::INSERT)
        command = CmdInsert;
    else if (plain && !ctrl && key == vk::DEL)
        command = CmdDelete;
    else if ((plain && !ctrl && key == vk::F2) || (alt && key == 'R'))
        command = CmdRename;
    else if (alt && key == vk::UP)
        command = CmdMoveUp;
    else if (alt && key == vk::DOWN)
        command = CmdMoveDown;
    else if (alt && key == 'A')
        command = CmdAdd;
    else if (alt && key == 'C')
        command = CmdCopy;
    else if (alt && key == 'U') {
        // A skin holds no removed child to restore.
        beep();
        return true;
    } else {
        return false;
    }
    // The command may have ended this editor, so no member is used after it.
    if (!runCommand(command))
        beep();
    return true;
}

void CSkinEditor::ShowContextMenu(QWidget *owner, QPoint global)
{
    using namespace pf::ui;
    auto *manager = dynamic_cast<CZRO_SkinManager *>(m_skin->parentObject());
    Menu menu;
    auto add = [&menu](pf::u32 id, int text, bool enabled) {
        menu.append(enabled ? mf::STRING : mf::GRAYED, id, pf::loadString(text));
    };
    if (!m_skin->IsTemplate() && manager) {
        const auto &skins = manager->children();
        add(CmdRename, IDS_MENU_RENAME, true);
        // The last remaining skin and a skin that is the default of some panel cannot be deleted.
        add(CmdDelete, IDS_MENU_DELETE, skins.size() >= 2 && m_skin->defaultForPanels().empty());
        menu.appendSeparator();
        // This skin is a child of the manager, so the list is not empty and front() and back() are
        // valid.
        add(CmdMoveUp, IDS_MENU_MOVE_UP, skins.front() != m_skin);
        add(CmdMoveDown, IDS_MENU_MOVE_DOWN, skins.back() != m_skin);
        menu.appendSeparator();
        add(CmdCopy, IDS_MENU_CREATE_COPY, true);
        menu.appendSeparator();
        // Like New and Create Copy of the Skins list, they stop at the limit.
        const bool room = int(skins.size()) < maxSkins;
        add(CmdInsert, IDS_MENU_INSERT_SKIN, room);
        add(CmdAdd, IDS_MENU_ADD_SKIN, room);
        menu.appendSeparator();
    }
    CCtrlTab2DDlg *d = pagesDialog();
    add(CmdUndo, IDS_MENU_UNDO_CHANGES, d && d->IsModified());
    const ContentUiHooks &ui = contentServices().ui;
    pf::u32 chosen = 0;
    {
        // The block ends the notice when the menu closes, before the chosen command runs. Without
        // a menu hook the answer is 0 and nothing happens.
        const PopupMenuNotice notice;
        chosen = ui.popupMenu ? ui.popupMenu(owner, menu, global.x(), global.y()) : 0;
    }
    if (chosen)
        runCommand(chosen);
}
