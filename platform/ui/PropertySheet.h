#pragma once
// A tabbed property sheet with OK (1), Cancel (2) and, when asked for,
// Apply (12321), and its pages.
//
// Pages come to life lazily: OnInitDialog runs the first time a page is
// shown. Leaving a page asks OnKillActive (false keeps it current); OK asks
// the current page's OnKillActive, then OnApply(true) of every page that has
// been shown, in order; the first page that refuses becomes current and the
// sheet stays open. Apply does the same with OnApply(false) and keeps the
// sheet open; it is enabled while a page is modified (SetModified). Cancel
// asks OnQueryCancel of the pages that were shown (one false keeps the sheet
// open), then calls their OnCancel. When a page becomes current,
// its initialFocus() (when not null) gets the focus.
//
// The buttons carry their ids as objectName ("1", "2", "12321"); DoModal
// runs through pf::ui::execModal and answers IDOK or IDCANCEL.

#include <QDialog>
#include <QList>

class QPushButton;
class QTabWidget;

namespace pf::ui {

class PropertySheet;

class PropertyPage : public QWidget
{
public:
    explicit PropertyPage(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    PropertySheet *sheet() const { return m_sheet; }
    bool isInitialized() const { return m_initialized; }
    bool isModified() const { return m_modified; }
    void SetModified(bool modified = true);

    virtual void OnInitDialog() { }
    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive() { return true; }
    // `closing`: the sheet's OK (true) or its Apply button (false).
    virtual bool OnApply(bool closing);
    virtual void OnCancel() { }
    // Asked before Cancel closes the sheet; false keeps it open.
    virtual bool OnQueryCancel() { return true; }
    // The control that should get the focus when the page is shown; asked
    // each time the page becomes current.
    virtual QWidget *initialFocus() { return nullptr; }

private:
    friend class PropertySheet;
    QString m_caption;
    PropertySheet *m_sheet = nullptr;
    bool m_initialized = false;
    bool m_modified = false;
};

class PropertySheet : public QDialog
{
public:
    static constexpr int ID_APPLY_NOW = 12321;

    explicit PropertySheet(const QString &title, QWidget *parent = nullptr, bool applyButton = false);

    // The page becomes a child of the sheet.
    void AddPage(PropertyPage *page);
    // Takes the page out (it stays alive, its owner keeps it); the page in
    // front moves to the one before it when it was the one taken out.
    void RemovePage(PropertyPage *page);
    int GetPageIndex(PropertyPage *page) const { return int(m_pages.indexOf(page)); }
    int GetPageCount() const { return int(m_pages.size()); }
    PropertyPage *GetPage(int index) const { return m_pages.value(index); }
    PropertyPage *GetActivePage() const;
    int GetActiveIndex() const;
    bool SetActivePage(int index);
    bool SetActivePage(PropertyPage *page) { return SetActivePage(int(m_pages.indexOf(page))); }
    void SetTitle(const QString &title) { setWindowTitle(title); }
    QPushButton *button(int id) const;
    QTabWidget *tabs() const { return m_tabs; }

    // Presses OK, Cancel or Apply as the user would (sheets that check more
    // before the pages apply take the press first).
    virtual void PressButton(int id);
    int DoModal();

    // Re-checks whether Apply should be enabled (pages call it through
    // SetModified).
    void updateApply();

protected:
    void setVisible(bool visible) override;
    void reject() override;

protected:
    bool applyAll(bool closing);

private:
    void activate(int index);
    void onTabChanged(int index);

    QTabWidget *m_tabs = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_apply = nullptr;
    QList<PropertyPage *> m_pages;
    int m_current = -1;
    bool m_switching = false;
};

} // namespace pf::ui
