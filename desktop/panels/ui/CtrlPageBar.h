#pragma once
// The bar that shows a page list as a strip of tabs, one a page; choosing
// a tab shows that page's window and hides the previous one, and the owner
// hears of it (callback code 3 with the index). Tabs follow the list by
// merging (MergePageTabs), so an unchanged page keeps its tab. A tab
// dragged further than 10 pixels leaves as an Internet shortcut.
//
// Threading: the main thread only.

#include "desktop/controls/CtrlTabBar.h"
#include "desktop/panels/PageRecord.h"
#include "desktop/panels/PanelWindows.h"

class QMimeData;

class CCtrlPageBar : public CCtrlTabBar, public IPageBar
{
    Q_OBJECT
public:
    explicit CCtrlPageBar(QWidget *parent = nullptr);
    ~CCtrlPageBar() override;

    // Binds the bar to a page list (not owned) and brings its tabs in line.
    void SetPages(const PageList *pages, int current) override;
    void Detach() override;
    void SelectPage(int index) override;
    void *GetCurrentItem() const override;
    int GetItemCount() const override;
    // Lies along its side of the parent (width, height; -1, -1 for the
    // parent's client size), as thick as the strip plus the band.
    void PlaceInParent(int width, int height) override;
    void LayoutContents(int width, int height) override;
    QSize sizeHint() const override;
    int currentIndex() const override { return m_currentIndex; }
    const PageList *pages() const override { return m_pages; }
    int tabCount() const override { return int(m_windows.size()); }
    void RefreshTab(int index) override;
    void RefreshTabTexts() override;
    void setMaxTextLength(int length) override { maxTextLength = length; }
    bool isBarShown() const override { return !isHidden(); }
    void setBarShown(bool shown) override;
    QVariant kindIcon(int kind, bool large) const override;
    void setPageCallback(Callback callback) override { this->callback = std::move(callback); }
    void setMenuCallback(MenuCallback callback) override;
    void setFrozen(bool on) override { frozen = on; }
    void setBarLook(const CBackgroundSettings &look) override;
    QPoint menuPoint() const override { return m_menuPoint; }
    // How a look record becomes the strip's appearance; the looks give it
    // once (without it the bar keeps its look).
    using BarAppearance = std::function<CtrlSftTabAppearance(const CBackgroundSettings &)>;
    static void SetBarAppearance(BarAppearance convert);
    // Any tab bar (the filter bar too) takes a look record so; false while
    // the looks have given no converter.
    static bool ApplyBarLook(CCtrlTabBar *bar, const CBackgroundSettings &look);
    // The icon pair of a page kind, made once for the program.
    static QIcon GetPageKindIcon(int kind, bool large);
    // What a page tab dragged out offers: an Internet shortcut named after
    // the title ("FileGroupDescriptor" and "FileContents") and the address.
    static QMimeData *ShortcutMimeData(const QString &address, const QString &title);
    // Runs that drag for a page (copy or link).
    virtual void DragPageAsShortcut(int index);
    int maxTextLength = 16;
    bool frozen = false;
    Callback callback;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Strip;
    void setTabIcon(int index);
    // The strip's depth across its tabs (at least 21).
    int stripThickness() const;
    const PageList *m_pages = nullptr;
    int m_currentIndex = -1;
    std::vector<QWidget *> m_windows;
    QPoint m_pressPos;
    int m_pressTab = -1;
    QPoint m_menuPoint;
};
