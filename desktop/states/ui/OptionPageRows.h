/*
 * Holds rows of tab pages as data and drives a properties dialog from them. The dialog is handed
 * the pages by insert, load runs the stored callback, changed polls the pages' own flags, and
 * removeAll takes the pages out again. Pages are held through QPointer, so one destroyed elsewhere
 * reads as null and the later loops skip it.
 */
#pragma once
// A node's pages in the properties dialog as rows of tabs: inserted in
// order after the dialog's rows, loaded through the node's function,
// removed together; pages never given to a dialog are deleted with it.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/states/OptionNodes.h"
#include "platform/ui/strings/StringTable.h"

#include <QPointer>

#include <functional>
#include <vector>

class COptionPageRows final : public IOptionPages
{
public:
    // Texts by string id or as they stand.
    struct Text
    {
        // Implicit on purpose, so brace lists can name a string id directly. The text is looked up
        // here, once, when the row is built.
        Text(int id)
            : text(pf::StringTable::text(id))
        {
        }
        Text(QString t)
            : text(std::move(t))
        {
        }
        QString text;
    };
    struct Page
    {
        QPointer<CCtrlTab2DDlgPage> page;
        Text caption, tip;
    };
    struct Row
    {
        Text caption, tip;
        std::vector<Page> pages;
    };

    COptionPageRows(std::vector<Row> rows, std::function<void()> load)
        : m_rows(std::move(rows))
        , m_load(std::move(load))
    {
    }
    // A dialog in m_pDlg or a Qt parent means somebody else deletes the page, so both must be null
    // here.
    ~COptionPageRows() override
    {
        // Pages never given to a dialog are ours.
        for (Row &row : m_rows)
            for (Page &p : row.pages)
                if (p.page && !p.page->m_pDlg && !p.page->parent())
                    delete p.page.data();
    }

    bool insert(CCtrlTab2DDlg *dialog) override
    {
        // New rows go behind those already there: with two rows in the dialog, ours start at index
        // 2.
        int at = dialog->rowCount();
        for (Row &row : m_rows) {
            dialog->InsertRow(at, row.caption.text, row.tip.text);
            int tab = 0;
            for (Page &p : row.pages)
                dialog->InsertPage(at, tab++, p.caption.text, p.tip.text, p.page);
            ++at;
        }
        return true;
    }
    // The null test matters: the QPointer of a destroyed page is null too and would match a null
    // argument.
    bool owns(const CCtrlTab2DDlgPage *page) const override
    {
        for (const Row &row : m_rows)
            for (const Page &p : row.pages)
                if (page && p.page == page)
                    return true;
        return false;
    }
    void load() override { m_load(); }
    bool read() override { return true; }
    bool changed() const override
    {
        for (const Row &row : m_rows)
            for (const Page &p : row.pages)
                if (p.page && p.page->m_bChanged)
                    return true;
        return false;
    }
    void activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const override
    {
        dialog->GetActivePageIndex(row, tab);
    }
    // The initial row and tab serve a dialog not yet shown; a visible one is switched at once.
    void openOnTab(CCtrlTab2DDlg *dialog, int row, int tab) override
    {
        dialog->InitialRow = row;
        dialog->InitialTab = tab;
        if (dialog->isVisible() && dialog->container() && row < dialog->rowCount())
            dialog->container()->SelectTab(row, tab);
    }
    void showStrips(CCtrlTab2DDlg *dialog, bool tabStrip, bool rowStrip, bool show) override
    {
        if (!dialog || !dialog->container())
            return;
        if (tabStrip)
            dialog->container()->ShowTabStrip(show);
        if (rowStrip)
            dialog->container()->ShowRowStrip(show);
    }
    // An active page of ours is deactivated before it is taken out. Pointers are cleared, so the
    // destructor finds nothing left to delete.
    void removeAll(CCtrlTab2DDlg *dialog) override
    {
        if (CCtrlTab2DDlgPage *active = dialog->GetActivePage();
            active && active->isCreated() && owns(active))
            active->DeactivatePage();
        for (Row &row : m_rows)
            for (Page &p : row.pages) {
                if (p.page)
                    dialog->RemovePage(p.page, true);
                p.page = nullptr;
            }
    }
    // The connection has no context object, so it lasts as long as the dialog, even if this object
    // goes first. What gone uses must live until then.
    void whenClosed(CCtrlTab2DDlg *dialog, std::function<void()> gone) override
    {
        QObject::connect(dialog, &QObject::destroyed, [gone = std::move(gone)] { gone(); });
    }

private:
    std::vector<Row> m_rows;
    std::function<void()> m_load;
};
