#include "desktop/content/ui/SkinEditor.h"

#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ui/CtrlOXCaptionPainter.h"
#include "desktop/looks/ui/DP_SkinPage.h"
#include "desktop/looks/ui/DP_Skin_Cabinets.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/VirtualKeys.h"
#include "strings/VrLooks.h"

namespace {

// The page last shown by an ordinary skin's pages.
int s_rememberedRow = 0;
int s_rememberedTab = 0;

struct RowTexts
{
    int caption, tip;
};

struct PageTexts
{
    int caption, tip;
};

} // namespace

CSkinEditor::CSkinEditor(CZR_ObjectManagerWindow *window, CZRO_Skin *skin)
    : CObjectEditor(window, skin)
    , m_skin(skin)
    , m_sheet(&skin->look())
{
    m_sheet.modified = [this] { m_skin->SetModified(); };
    // Deferred: the skin preview dialog (its miniature panel on the splitter) is shown and refreshed here.
    m_sheet.refreshPreview = [] {};
}

CSkinEditor::~CSkinEditor()
{
    for (CDP_SkinPage *page : m_pages)
        if (page && page->state().reload)
            page->state().reload = nullptr;
}

void CSkinEditor::Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    addObjectEditorFactory([](CZR_ObjectManagerWindow *window, CZRO_BaseObject *object) {
        auto *skin = dynamic_cast<CZRO_Skin *>(object);
        return skin ? std::unique_ptr<CObjectEditor>(std::make_unique<CSkinEditor>(window, skin)) : nullptr;
    });
}

void CSkinEditor::ForgetRememberedPage()
{
    s_rememberedRow = s_rememberedTab = 0;
}

void CSkinEditor::fillPages()
{
    m_sheet.FillPages();
    if (m_cabinets)
        m_cabinets->SetSkin(m_skin);
}

void CSkinEditor::CreatePages(CCtrlTab2DDlg *dialog)
{
    CObjectEditor::CreatePages(dialog);
    m_editCopy = std::make_unique<CSkinLook>(m_skin->look());
    auto addPage = [this, dialog](int row, int position, int index, int caption, int tip) {
        auto *page = new CDP_SkinPage(&m_sheet, index);
        page->editCaptions = [](std::array<CCaptionLook, 2> &looks, QWidget *owner) {
            // The skin keeps active first; the dialog's records inactive first.
            std::array<CaptionPaintSettings, 2> records { CaptionPaintSettings::FromLook(looks[1]),
                CaptionPaintSettings::FromLook(looks[0]) };
            const bool ok = CCtrlOXCaptionPainter::Customize(records, owner, 0, nullptr, nullptr);
            looks[1] = records[0].ToLook();
            looks[0] = records[1].ToLook();
            return ok;
        };
        m_pages.push_back(page);
        dialog->InsertPage(row, position, pf::loadString(caption), pf::loadString(tip), page);
    };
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
    const SkinPageKind kinds[] = { SkinPageKind::Background, SkinPageKind::TabColor, SkinPageKind::TextColors,
        SkinPageKind::TextFont, SkinPageKind::Margins, SkinPageKind::Icons };
    for (const auto &r : tabRows) {
        const int at = addRow(r.row.caption, r.row.tip);
        for (int i = 0; i < 6; ++i)
            addPage(at, i, m_sheet.indexOf(kinds[i], r.tab), r.pages[i].caption, r.pages[i].tip);
    }
    if (!m_skin->IsTemplate()) {
        const int references = addRow(IDS_SKIN_ROW_REFERENCES, IDS_SKIN_ROW_REFERENCES_TIP);
        m_cabinets = new CDP_Skin_Cabinets(m_skin);
        dialog->InsertPage(references, 0, pf::loadString(IDS_SKIN_PAGE_CABINETS),
            pf::loadString(IDS_SKIN_PAGE_CABINETS_TIP), m_cabinets);
    }
    fillPages();
    // The page to show: the one an ordinary skin's pages showed last.
    const int row = dialog->container()->GetCurRow();
    const int tab = row >= 0 ? dialog->container()->GetRowCurTab(row) : -1;
    if (!m_skin->IsTemplate() && (s_rememberedRow != row || s_rememberedTab != tab)
        && s_rememberedRow < dialog->rowCount())
        dialog->container()->SelectTab(s_rememberedRow, s_rememberedTab);
    else if (row < 0 || tab < 0)
        dialog->container()->SelectTab(0, 0);
}

void CSkinEditor::TakeOverPages(CObjectEditor *previous)
{
    auto *other = dynamic_cast<CSkinEditor *>(previous);
    CObjectEditor::TakeOverPages(previous);
    if (!other)
        return;
    m_editCopy = std::make_unique<CSkinLook>(m_skin->look());
    m_pages = std::move(other->m_pages);
    other->m_pages.clear();
    for (CDP_SkinPage *page : m_pages)
        page->SetSheet(&m_sheet);
    m_cabinets = other->m_cabinets;
    other->m_cabinets = nullptr;
    fillPages();
}

void CSkinEditor::ReleasePages(CCtrlTab2DDlg *dialog)
{
    if (!m_skin->IsTemplate() && dialog) {
        s_rememberedRow = dialog->container()->GetCurRow();
        s_rememberedTab = s_rememberedRow >= 0 ? dialog->container()->GetRowCurTab(s_rememberedRow) : -1;
        if (s_rememberedRow < 0 || s_rememberedTab < 0)
            s_rememberedRow = s_rememberedTab = 0;
    }
    const bool modified = dialog && dialog->IsModified();
    for (CDP_SkinPage *page : m_pages)
        page->state().reload = nullptr;
    m_pages.clear();
    m_cabinets = nullptr;
    CObjectEditor::ReleasePages(dialog);
    if (!m_skin->IsTemplate() && modified)
        m_skin->NotifyPanels();
    m_editCopy.reset();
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
        m_skin->look() = *m_editCopy;
        fillPages();
    }
    CObjectEditor::RestoreEditState();
}

bool CSkinEditor::OnObjectKey(unsigned message, unsigned key, bool ctrl, bool)
{
    using namespace pf::ui;
    const bool plain = message == WM_KEYDOWN;
    const bool alt = message == WM_SYSKEYDOWN;
    const bool known = (plain && !ctrl && (key == vk::INSERT || key == vk::DEL || key == vk::F2))
        || (plain && ctrl && key == 'Z')
        || (alt
            && (key == vk::UP || key == vk::DOWN || key == 'A' || key == 'C' || key == 'R' || key == 'U'));
    if (!known)
        return false;
    auto *manager = dynamic_cast<CZRO_SkinManager *>(m_skin->parentObject());
    auto beep = [] { messageBeep(MB_OK); };
    if (plain && ctrl) {
        if (!undoChanges())
            beep();
        return true;
    }
    if (m_skin->IsTemplate() || !manager || (alt && key == 'U')) {
        // The template edits nothing from the tree; a skin holds no removed
        // child to restore.
        beep();
        return true;
    }
    const auto &skins = manager->children();
    const int index = manager->IndexOfChild(m_skin);
    auto selectAndRename = [this](CZRO_Skin *skin) {
        if (!skin)
            return false;
        if (m_window) {
            m_window->SelectObject(skin, false);
            m_window->EditLabel(skin);
        }
        return true;
    };
    auto rename = [this] {
        if (m_window)
            m_window->EditLabel(m_skin);
        return true;
    };
    const bool room = int(skins.size()) < maxSkins;
    bool done = false;
    if (plain && key == vk::INSERT)
        done = room
            && selectAndRename(manager->NewSkin(
                index <= 0 ? ChildPosition(INSERT_FIRST) : ChildPosition(manager->GetChildAt(index - 1)),
                nullptr));
    else if (plain && key == vk::DEL)
        done = manager->DeleteSkin(m_skin) || true; // its own messages tell a refusal
    else if ((plain && key == vk::F2) || key == 'R')
        done = rename();
    else if (key == vk::UP)
        done = index > 0 && manager->MoveChild(m_skin, -1) != 0;
    else if (key == vk::DOWN)
        done = index >= 0 && index + 1 < int(skins.size()) && manager->MoveChild(m_skin, 1) != 0;
    else if (key == 'A')
        done = room && selectAndRename(manager->NewSkin(INSERT_LAST, nullptr));
    else if (key == 'C')
        done = room && selectAndRename(manager->NewSkin(INSERT_LAST, m_skin));
    if (!done)
        beep();
    return true;
}
