#pragma once
// The panels' two-level tab control, which reports row and tab changes to
// its owning panel and asks it before they happen, lets the panel prepare a
// greyed page when its tab is clicked, hands Alt-clicks on tabs to the
// panel's tab dragging, and moves the focus into the current page. And the
// small holder through which the preview frame owns one such control.

#include "desktop/controls/CtrlTab2D.h"
#include "platform/com/ComPtr.h"

class CCallbackDropTarget;
class CDropTargetBase;
class CCtrlPeTab2D;
class CCtrlViewHolder;
class IDropTargetCallback;

// What the owning panel answers; every default lets things happen.
class PeTab2DOwner
{
public:
    virtual ~PeTab2DOwner() = default;
    virtual void OnTabRowChanged(CCtrlPeTab2D *control, int row) { }
    virtual void OnTabChanged(CCtrlPeTab2D *control, int row, int tab) { }
    virtual bool CanChangeTabRow(CCtrlPeTab2D *control, int row) { return true; }
    virtual bool CanChangeTab(CCtrlPeTab2D *control, int row, int tab, bool flag) { return true; }
    // A greyed row tab was clicked: true when the page could be prepared.
    virtual bool PreparePage(int row, int tab) { return false; }
    // strip: 1 the row strip, 2 the tab strip, 0 another.
    virtual void OnTabDrag(int tab, int strip, bool flag) { }
    // What handles drags over the control (none: it takes no drops).
    virtual IDropTargetCallback *DropCallback() { return nullptr; }
};

class CCtrlPeTab2D : public CCtrlTab2D
{
    Q_OBJECT
public:
    explicit CCtrlPeTab2D(PeTab2DOwner *owner = nullptr, bool autoDelete = false);
    ~CCtrlPeTab2D() override;
    PeTab2DOwner *owner() const { return m_pOwner; }
    CCtrlViewHolder *m_pHolder = nullptr;
    // Further drop targets that live and go with the control (a reference
    // is kept); each is revoked and let go, the last first, when the
    // control goes. The own drop target is revoked before them.
    void AddDropTarget(CDropTargetBase *target);
    int DropTargetCount() const { return int(m_dropTargets.size()); }

signals:
    // The focus came to the control with no page or window to take it.
    void focusUnplaced();

protected:
    void OnRowChanged(int row) override;
    bool OnRowChanging(int row) override;
    void OnTabChanged(int row, int tab) override;
    bool OnTabChanging(int row, int tab) override;
    int OnStripNotice(int strip, int code, int index, int flag) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void passFocus();
    PeTab2DOwner *m_pOwner;
    CCallbackDropTarget *m_pDropTarget = nullptr;
    std::vector<pf::ComPtr<CDropTargetBase>> m_dropTargets;
};

// The tab description the holder converts into the strips' tab record.
struct HolderTabDesc
{
    pf::u32 mask = 0;
    QString text;
    QString toolTip;
    pf::i32 colors[5] = { -1, -1, -1, -1, -1 };
    pf::i32 imageValue = 0;
    CGuid iconId;
    QIcon icon;
    pf::u32 userData = 0;
};

// Auto delete: a holder made with new deletes itself once its control's
// window is destroyed (by its parent or DestroyWindow).
class CCtrlViewHolder
{
public:
    CCtrlViewHolder(PeTab2DOwner *owner, bool autoDelete);
    virtual ~CCtrlViewHolder();

    // 1 when a control was made, 0 when the kind is unchanged or none.
    int SetKind(int kind, const CtrlTab2DAppearance *appearance = nullptr);
    void SetClickFocus(int flags, bool focusParent);
    bool Create(QWidget *parent, const QRect &rect, int id);
    void DestroyWindow();
    void ShowWindow(bool show);
    CCtrlPeTab2D *GetControl() const { return m_kind == 1 ? m_control : nullptr; }
    int GetRowCount() const;
    int GetTabCount(int row) const;
    QWidget *GetTabWindow(int row, int tab) const;
    bool SelectTab(int row, int tab, bool keepRow);
    bool SetAppearance(const CtrlTab2DAppearance &appearance);
    int InsertRow(int position, const HolderTabDesc &desc);
    int InsertTab(int row, int position, const HolderTabDesc &desc, QWidget *window);

    bool m_bAutoDelete = false;

private:
    CtrlTabInfo convert(const HolderTabDesc &desc) const;

    PeTab2DOwner *m_pOwner;
    int m_kind = 0;
    // The control's window may go with its parent first.
    QPointer<CCtrlPeTab2D> m_control;
    // With auto delete the holder goes after its control's window.
    QMetaObject::Connection m_gone;
};
