/*
 * Keeps a tab model and the two-level control that displays it in step. A change made by the
 * program goes to the base model first, which may refuse it or settle the index, and only then to
 * the control, with m_mirroring raised so that the control's callbacks are ignored. A user's click
 * travels the other way: the owner is asked, the control moves, the model copies the new
 * selection, the owner is told, and syncSelection settles any difference in the model's favour.
 */
#include "desktop/panels/ui/PanelTabControl.h"

#include "desktop/helpers/TextHelpers.h"
#include "platform/ui/ControlId.h"

namespace {

// A depth count rather than a flag, so an inner guard that ends (2 back to 1) does not lift the
// outer one. Callbacks stay muted until the depth is 0 again.
struct Mirroring
{
    explicit Mirroring(int &depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~Mirroring() { --m_depth; }
    int &m_depth;
};

// One converter shared by all tab controls, created on first use and empty until SetSkinAppearance
// is called.
CPanelTabControl::SkinAppearance &skinAppearance()
{
    static CPanelTabControl::SkinAppearance convert;
    return convert;
}

} // namespace

// Controls already set up keep their look until their next SetSkinLook.
void CPanelTabControl::SetSkinAppearance(SkinAppearance convert)
{
    skinAppearance() = std::move(convert);
}

void CPanelTabControl::SetSkinLook(const CSkinSettings *settings)
{
    CPanelTabsModel::SetSkinLook(settings);
    if (!m_control)
        return;
    // A fresh record: no background, no bitmaps, the default colours and fonts.
    CtrlTab2DAppearance look;
    // Null settings, or no converter, leave the plain record, so the call also takes an earlier
    // skin off the control.
    if (settings && skinAppearance())
        look = skinAppearance()(*settings);
    m_control->SetAppearance(look, true, true);
}

CPanelTabControl::CPanelTabControl(int id, QWidget *parent)
    : m_control(new CCtrlPeTab2D(this))
{
    controlId = id;
    // The control is a child of the parent widget, which deletes it; the destructor here only
    // empties it.
    m_control->setParent(parent);
    pf::ui::setControlId(m_control, id);
}

CPanelTabControl::~CPanelTabControl()
{
    // The control outlives the model only while its parent closes.
    if (m_control)
        m_control->RemoveAll(false, false);
}

// The mask tells the control which fields to take. The five settings are copied regardless, though
// the callers here ask for text and tooltip only.
CtrlTabInfo CPanelTabControl::infoOf(const PanelTabItem &item, pf::u32 mask)
{
    CtrlTabInfo info;
    info.mask = mask;
    // A drawer's or section's name shows as typed, not as a mnemonic.
    info.text = DoubleAmpersands(item.caption);
    info.toolTip = item.tooltip;
    for (int i = 0; i < 5; ++i)
        info.colors[i] = item.settings[i];
    return info;
}

// Makes the control show the model's selection. Nothing is sent when both already agree, so it is
// cheap to call after any change.
void CPanelTabControl::syncSelection()
{
    Mirroring guard(m_mirroring);
    const int row = CurRow();
    if (row < 0) {
        if (m_control->GetCurRow() >= 0)
            m_control->SelectRow(-1);
        return;
    }
    if (m_control->GetCurRow() != row || m_control->GetCurTab() != CurTab())
        m_control->SelectTab(row, CurTab());
}

int CPanelTabControl::InsertRow(int position, const PanelTabItem &item, CZRO_BaseObject *drawer)
{
    // The control gets the index the model settled on, not the requested position, because both
    // must use the same numbering.
    const int at = CPanelTabsModel::InsertRow(position, item, drawer);
    Mirroring guard(m_mirroring);
    if (m_control->InsertRow(at, infoOf(item, CtrlTabInfo::Text | CtrlTabInfo::ToolTip)) != at) {
        // The base version is called on purpose: the override would also remove a row from the
        // control, which did not take this one at that index.
        CPanelTabsModel::RemoveRow(at);
        return -1;
    }
    return at;
}

int CPanelTabControl::InsertTab(
    int row, int position, const PanelTabItem &item, CZR_PanelView *view, QWidget *window)
{
    const int at = CPanelTabsModel::InsertTab(row, position, item, view, window);
    if (at < 0)
        return at;
    Mirroring guard(m_mirroring);
    if (m_control->InsertWndTab(row, at, infoOf(item, CtrlTabInfo::Text | CtrlTabInfo::ToolTip), window)
        != at) {
        CPanelTabsModel::RemoveTab(row, at);
        return -1;
    }
    return at;
}

bool CPanelTabControl::RemoveTab(int row, int tab)
{
    if (!CPanelTabsModel::RemoveTab(row, tab))
        return false;
    Mirroring guard(m_mirroring);
    // Removing a tab can move the control's selection; the guard keeps that from reaching the
    // owner as a user's click.
    m_control->RemoveTab(row, tab, false);
    return true;
}

bool CPanelTabControl::RemoveRow(int row)
{
    if (!CPanelTabsModel::RemoveRow(row))
        return false;
    Mirroring guard(m_mirroring);
    m_control->RemoveRow(row, false);
    return true;
}

void CPanelTabControl::RemoveAll()
{
    CPanelTabsModel::RemoveAll();
    Mirroring guard(m_mirroring);
    m_control->RemoveAll(false, true);
}

bool CPanelTabControl::SetRowItem(int row, const PanelTabItem &item)
{
    if (!CPanelTabsModel::SetRowItem(row, item))
        return false;
    m_control->SetRowInfo(row, infoOf(item, CtrlTabInfo::Text | CtrlTabInfo::ToolTip));
    return true;
}

bool CPanelTabControl::SetTabItem(int row, int tab, const PanelTabItem &item)
{
    if (!CPanelTabsModel::SetTabItem(row, tab, item))
        return false;
    m_control->SetTabInfo(row, tab, infoOf(item, CtrlTabInfo::Text | CtrlTabInfo::ToolTip));
    return true;
}

bool CPanelTabControl::SetTabWindow(int row, int tab, QWidget *window)
{
    if (!CPanelTabsModel::SetTabWindow(row, tab, window))
        return false;
    Mirroring guard(m_mirroring);
    m_control->SetTabWnd(row, tab, window);
    return true;
}

int CPanelTabControl::MoveRow(int row, int position)
{
    const int at = CPanelTabsModel::MoveRow(row, position);
    if (at >= 0) {
        Mirroring guard(m_mirroring);
        // The control takes a distance, not a target: moving row 4 to 1 passes -3. A negative
        // result from the model means no move, and the control is left alone.
        m_control->MoveRow(row, at - row);
    }
    return at;
}

int CPanelTabControl::MoveTab(int row, int tab, int position)
{
    const int at = CPanelTabsModel::MoveTab(row, tab, position);
    if (at >= 0) {
        Mirroring guard(m_mirroring);
        m_control->MoveTab(row, tab, at - tab);
    }
    return at;
}

bool CPanelTabControl::EnableTab(int row, int tab, bool enable)
{
    if (!CPanelTabsModel::EnableTab(row, tab, enable))
        return false;
    if (m_control->IsTabEnabled(row, tab) != enable)
        m_control->EnableTab(row, tab, enable);
    return true;
}

bool CPanelTabControl::SelectRow(int row, bool notify)
{
    // The control is synced even after a refusal, so it returns to whatever the model still has
    // selected.
    const bool ok = CPanelTabsModel::SelectRow(row, notify);
    syncSelection();
    return ok;
}

bool CPanelTabControl::SelectTab(int row, int tab, bool notify)
{
    const bool ok = CPanelTabsModel::SelectTab(row, tab, notify);
    syncSelection();
    return ok;
}

void CPanelTabControl::ShowRowStrip(bool show)
{
    CPanelTabsModel::ShowRowStrip(show);
    m_control->ShowRowStrip(show);
}

void CPanelTabControl::ShowTabStrip(bool show)
{
    CPanelTabsModel::ShowTabStrip(show);
    m_control->ShowTabStrip(show);
}

void CPanelTabControl::SetRedraw(bool on)
{
    m_control->SetRedraw(on);
}

void CPanelTabControl::SetEnabled(bool enabled)
{
    CPanelTabsModel::SetEnabled(enabled);
    // The control stays usable for the keyboard; only the model refuses.
}

// ---- the user's clicks

bool CPanelTabControl::CanChangeTabRow(CCtrlPeTab2D *, int row)
{
    // A mirrored change was already decided in the model; asking the owner again could veto it and
    // leave the two sides apart.
    if (m_mirroring || !m_owner)
        return true;
    return m_owner->OnRowChanging(this, row);
}

void CPanelTabControl::OnTabRowChanged(CCtrlPeTab2D *, int row)
{
    if (m_mirroring)
        return;
    // The control moved: the model follows before the panel hears of it.
    m_curRow = validRow(row) ? row : -1;
    // The row's current tab is read back from the control, since changing rows can also change
    // which tab is showing.
    if (validRow(row))
        m_rows[row].curTab = m_control->GetRowCurTab(row);
    if (m_owner)
        m_owner->OnRowChanged(this, row);
    // The owner's handler may have selected something else in the model meanwhile; if it did not,
    // this does nothing.
    syncSelection();
}

bool CPanelTabControl::CanChangeTab(CCtrlPeTab2D *, int row, int tab, bool flag)
{
    if (m_mirroring || !m_owner)
        return true;
    return m_owner->OnTabChanging(this, row, tab, flag);
}

void CPanelTabControl::OnTabChanged(CCtrlPeTab2D *, int row, int tab)
{
    if (m_mirroring)
        return;
    // An unknown row leaves the model's selection as it was, unlike a row change, which clears it
    // to -1.
    if (validRow(row)) {
        m_curRow = row;
        m_rows[row].curTab = tab;
    }
    if (m_owner)
        m_owner->OnTabChanged(this, row, tab);
    syncSelection();
}

void CPanelTabControl::SetStyles(int rowStyle, int tabStyle, int rowValue, int tabValue)
{
    // Read before the base call, which stores the new value and would make the comparison below
    // always equal.
    const int oldRowValue = this->rowStyleValue();
    CPanelTabsModel::SetStyles(rowStyle, tabStyle, rowValue, tabValue);
    // The parameters hide the accessors of the same name, hence this->; the control gets the
    // styles as the model holds them.
    m_control->SetRowStyle(this->rowStyle());
    m_control->SetTabStyle(this->tabStyle());
    if (rowValue != oldRowValue) {
        m_control->rowStrip()->SetImageValue(rowValue);
        m_control->RecalcLayout();
    }
    m_control->SetTabImageValue(tabValue);
}
