/*
 * Passes the tab control's events to an owner, and lets a holder manage the control's lifetime.
 * The owner is asked before a row or tab change and told afterwards; with no owner, changes go
 * through. The holder makes its control through SetKind(1), and without one its calls do nothing
 * or return empty results; Create then gives the control a parent and shows it. Control and holder
 * can each end first, so the holder watches the control's destroyed signal and cuts that link
 * before deletions the signal must not answer.
 */
#include "desktop/controls/CtrlPeTab2D.h"

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/controls/DropTargets.h"
#include "desktop/controls/look/ControlLook.h"
#include "platform/ui/ControlId.h"

#include <QImage>
#include <QPainter>

#include <QTimer>

CCtrlPeTab2D::CCtrlPeTab2D(PeTab2DOwner *owner, bool autoDelete)
    : CCtrlTab2D(nullptr, autoDelete)
    , m_pOwner(owner)
{
    // Only a target that registered is kept, so the destructor never revokes one that failed to.
    if (IDropTargetCallback *callback = owner ? owner->DropCallback() : nullptr) {
        auto *target = new CCallbackDropTarget;
        if (target->Register(this, callback))
            m_pDropTarget = target;
        else
            delete target;
    }
}

CCtrlPeTab2D::~CCtrlPeTab2D()
{
    if (m_pDropTarget)
        m_pDropTarget->Revoke();
    // Each entry leaves the list before its Revoke runs, so code called from there finds the list
    // without it; this reference is let go at the end of the pass.
    while (!m_dropTargets.empty()) {
        const pf::ComPtr<CDropTargetBase> target = std::move(m_dropTargets.back());
        m_dropTargets.pop_back();
        target->Revoke();
    }
}

void CCtrlPeTab2D::AddDropTarget(CDropTargetBase *target)
{
    if (target)
        m_dropTargets.emplace_back(target);
}

void CCtrlPeTab2D::OnRowChanged(int row)
{
    if (m_pOwner)
        m_pOwner->OnTabRowChanged(this, row);
}

bool CCtrlPeTab2D::OnRowChanging(int row)
{
    return m_pOwner ? m_pOwner->CanChangeTabRow(this, row) : true;
}

void CCtrlPeTab2D::OnTabChanged(int row, int tab)
{
    if (m_pOwner)
        m_pOwner->OnTabChanged(this, row, tab);
}

bool CCtrlPeTab2D::OnTabChanging(int row, int tab)
{
    return m_pOwner ? m_pOwner->CanChangeTab(this, row, tab, false) : true;
}

int CCtrlPeTab2D::OnStripNotice(int strip, int code, int index, int flag)
{
    if (code == pf::ui::TabStrip::greyedClick) {
        // The click goes on only when the panel could prepare that page.
        if (flag == 1 && strip == 1 && m_pOwner)
            return m_pOwner->PreparePage(GetCurRow(), index) ? 1 : 0;
        return 0;
    }
    if (code == pf::ui::TabStrip::altClick) {
        if (m_pOwner)
            m_pOwner->OnTabDrag(index, strip, false);
        return 0;
    }
    return 0;
}

void CCtrlPeTab2D::focusInEvent(QFocusEvent *)
{
    // After the focus has settled, as a posted message would.
    QTimer::singleShot(0, this, &CCtrlPeTab2D::passFocus);
}

void CCtrlPeTab2D::passFocus()
{
    // The focus may have moved on while the timer was pending; going ahead would steal it from
    // another widget.
    if (!hasFocus())
        return;
    if (CCtrlTab2DDlgPage *page = GetTabPage(GetCurRow(), GetCurTab())) {
        if (!page->FocusFirstControl(false))
            page->setFocus();
        return;
    }
    if (QWidget *w = GetTabWnd(GetCurRow(), GetCurTab())) {
        w->setFocus();
        return;
    }
    emit focusUnplaced();
}

CCtrlViewHolder::CCtrlViewHolder(PeTab2DOwner *owner, bool autoDelete)
    : m_bAutoDelete(autoDelete)
    , m_pOwner(owner)
{
}

CCtrlViewHolder::~CCtrlViewHolder()
{
    // The link goes first: otherwise deleting the control would run the handler, which with auto
    // delete would delete this holder a second time.
    QObject::disconnect(m_gone);
    delete m_control.data();
}

int CCtrlViewHolder::SetKind(int kind, const CtrlTab2DAppearance *appearance)
{
    if (kind == m_kind)
        return 0;
    // Cutting the link here keeps the holder alive while it swaps or drops its control, even with
    // auto delete.
    QObject::disconnect(m_gone);
    delete m_control.data();
    m_control = nullptr;
    m_kind = kind;
    if (kind != 1)
        return 0;
    m_control = new CCtrlPeTab2D(m_pOwner, false);
    m_control->m_pHolder = this;
    m_gone = QObject::connect(m_control, &QObject::destroyed, [this] {
        m_control = nullptr; // going already: never deleted twice
        m_kind = 0;
        // Nothing may follow this deletion, since the holder's members are gone.
        if (m_bAutoDelete)
            delete this;
    });
    if (appearance)
        m_control->SetAppearance(*appearance);
    return 1;
}

void CCtrlViewHolder::SetClickFocus(int flags, bool focusParent)
{
    if (!GetControl())
        return;
    // The flags live in the control and its two strips, so a control made by a later SetKind
    // starts without them and needs this call again.
    m_control->m_nFocusFlags = flags;
    m_control->m_bFocusParent = focusParent;
    m_control->rowStrip()->m_nFocusFlags = flags;
    m_control->tabStrip()->m_nFocusFlags = flags;
    m_control->rowStrip()->m_bFocusParent = focusParent;
    m_control->tabStrip()->m_bFocusParent = focusParent;
}

bool CCtrlViewHolder::Create(QWidget *parent, const QRect &rect, int id)
{
    if (!GetControl())
        return false;
    m_control->setParent(parent);
    m_control->setGeometry(rect);
    pf::ui::setControlId(m_control, id);
    // setParent hides a widget, so it has to be shown again.
    m_control->show();
    return true;
}

void CCtrlViewHolder::DestroyWindow()
{
    // The pointer is copied out because the destroyed handler may delete the holder during the
    // last line; no member may be touched after it. The link is left in place here so that the
    // handler does run.
    QWidget *control = m_control.data();
    m_control = nullptr;
    m_kind = 0;
    delete control; // with auto delete this deletes the holder too
}

void CCtrlViewHolder::ShowWindow(bool show)
{
    if (GetControl())
        m_control->setVisible(show);
}

int CCtrlViewHolder::GetRowCount() const
{
    return GetControl() ? m_control->GetRowCount() : 0;
}

int CCtrlViewHolder::GetTabCount(int row) const
{
    return GetControl() ? m_control->GetTabCount(row) : 0;
}

QWidget *CCtrlViewHolder::GetTabWindow(int row, int tab) const
{
    if (!GetControl())
        return nullptr;
    if (CCtrlTab2DDlgPage *p = m_control->GetTabPage(row, tab))
        return p;
    return m_control->GetTabWnd(row, tab);
}

bool CCtrlViewHolder::SelectTab(int row, int tab, bool keepRow)
{
    return GetControl() && m_control->SelectTab(row, tab, keepRow);
}

bool CCtrlViewHolder::SetAppearance(const CtrlTab2DAppearance &appearance)
{
    return GetControl() && m_control->SetAppearance(appearance);
}

CtrlTabInfo CCtrlViewHolder::convert(const HolderTabDesc &d) const
{
    CtrlTabInfo info;
    info.mask = d.mask
        & (CtrlTabInfo::Text | CtrlTabInfo::ToolTip | CtrlTabInfo::Data | 0x3E0 | CtrlTabInfo::Image);
    info.text = d.text;
    info.toolTip = d.toolTip;
    std::copy(std::begin(d.colors), std::end(d.colors), info.colors);
    info.userData = d.userData;
    // A given icon wins; iconId is looked up only when there is none and the id is set. Without a
    // control look the icon stays empty.
    if (d.mask & CtrlTabInfo::Image) {
        info.imageKind = 4;
        info.imageValue = d.imageValue;
        info.icon = d.icon.isNull() && d.iconId != CGuid()
            ? (controlLook() ? controlLook()->objectIcon(d.iconId) : QIcon())
            : d.icon;
    }
    return info;
}

int CCtrlViewHolder::InsertRow(int position, const HolderTabDesc &desc)
{
    return GetControl() ? m_control->InsertRow(position, convert(desc)) : -1;
}

int CCtrlViewHolder::InsertTab(int row, int position, const HolderTabDesc &desc, QWidget *window)
{
    return GetControl() ? m_control->InsertWndTab(row, position, convert(desc), window) : -1;
}
