#pragma once
// The base of the bars that run along one side of a panel with a strip of
// tabs (the page bar, the filter bar): it knows its side, paints the band
// between its outer edge and the strip in the appearance record's colour or
// tiled bitmap (the pattern runs on under the tabs), answers tooltip
// requests and hands context-menu requests to its owner. Placement, tabs
// and the current item are the derived bars'.
//
// Sides: 1 top, 2 right, 3 bottom, 4 left, 0 none. The bar is made with new
// and deletes itself when its window closes.

#include "desktop/controls/CtrlSftTab.h"

#include <QWidget>

#include <functional>

class CCtrlTabBar : public QWidget
{
    Q_OBJECT
public:
    // (callback data, 1, tab index or -1, screen point x | y << 16)
    using ContextMenuCallback = std::function<void(void *data, int one, int tab, pf::u32 point)>;

    explicit CCtrlTabBar(QWidget *parent = nullptr);
    ~CCtrlTabBar() override;

    virtual bool Create(QWidget *parent, int id);
    virtual void *GetCurrentItem() const { return nullptr; }
    virtual int GetSide() const { return m_nSide; }
    virtual int GetItemCount() const { return 0; }
    virtual void PlaceInParent(int value1, int value2) { }
    virtual void SetTabStyle(const CtrlSftTabAppearance &record);
    virtual void LayoutContents(int width, int height) { }

    int GetThickness() const;
    int bandThickness() const { return m_nBand; }
    // The edge a placed bar lies along: its side, the bottom for a style
    // without one (a bar there still shows its buttons).
    int placedSide() const { return m_nSide ? m_nSide : 3; }
    // Replaces a bitmap in the strip's two places that use this id; the
    // number of places changed (0 to 2).
    int ReplaceBitmap(const CGuid &id);
    bool HasFocus() const;
    CCtrlSftTab *strip() const { return m_strip; }
    const CtrlSftTabAppearance &appearance() const { return m_appearance; }

    ContextMenuCallback m_pfnContextMenu;
    void *m_pContextMenuData = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    CCtrlSftTab *m_strip = nullptr;
    int m_nSide = 3;
    int m_nBand = 40;
    CtrlSftTabAppearance m_appearance;

private:
    void contextMenuAt(QPoint global, bool onStrip);
};
