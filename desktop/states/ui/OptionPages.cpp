#include "desktop/states/ui/OptionPages.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/ui/DP_Options_Desktop.h"
#include "desktop/states/ui/DP_Options_History.h"
#include "platform/ui/StringTable.h"
#include "strings/Options.h"

#include <QPointer>

namespace {

// A node's pages: one row per entry, each with its pages.
class NodePages final : public IOptionPages
{
public:
    struct Page
    {
        QPointer<CCtrlTab2DDlgPage> page;
        int caption, tip;
    };
    struct Row
    {
        int caption, tip;
        std::vector<Page> pages;
    };

    NodePages(std::vector<Row> rows, std::function<void()> load)
        : m_rows(std::move(rows))
        , m_load(std::move(load))
    {
    }
    ~NodePages() override
    {
        // Pages never given to a dialog are ours.
        for (Row &row : m_rows)
            for (Page &p : row.pages)
                if (p.page && !p.page->m_pDlg && !p.page->parent())
                    delete p.page.data();
    }

    bool insert(CCtrlTab2DDlg *dialog) override
    {
        int at = dialog->rowCount();
        for (Row &row : m_rows) {
            dialog->InsertRow(at, pf::StringTable::text(row.caption), pf::StringTable::text(row.tip));
            int tab = 0;
            for (Page &p : row.pages)
                dialog->InsertPage(
                    at, tab++, pf::StringTable::text(p.caption), pf::StringTable::text(p.tip), p.page);
            ++at;
        }
        return true;
    }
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
    void whenClosed(CCtrlTab2DDlg *dialog, std::function<void()> gone) override
    {
        QObject::connect(dialog, &QObject::destroyed, [gone = std::move(gone)] { gone(); });
    }

private:
    std::vector<Row> m_rows;
    std::function<void()> m_load;
};

std::unique_ptr<IOptionPages> optionsPages(CZRO_OptionsNode *node, pf::IUserPrompts &prompts)
{
    auto *page = new CDP_Options_Desktop(prompts);
    page->setBlock(&node->block());
    QPointer<CDP_Options_Desktop> guard(page);
    std::vector<NodePages::Row> rows { { IDS_OPTIONS_ROW, IDS_OPTIONS_ROW_TIP,
        { { page, IDS_OPTIONS_ROW, IDS_OPTIONS_ROW_TIP } } } };
    return std::make_unique<NodePages>(std::move(rows), [guard] {
        if (guard)
            guard->LoadFromBlock();
    });
}

std::unique_ptr<IOptionPages> historyPages(CZRO_HistoryOptions *node)
{
    auto *page = new CDP_Options_History(&node->copies());
    QPointer<CDP_Options_History> guard(page);
    std::vector<NodePages::Row> rows { { IDS_HISTORY_ROW, IDS_HISTORY_ROW_TIP,
        { { page, IDS_HISTORY_ROW, IDS_HISTORY_ROW_TIP } } } };
    return std::make_unique<NodePages>(std::move(rows), [guard] {
        if (guard)
            guard->LoadFromCopies();
    });
}

} // namespace

void RegisterOptionPages(pf::IUserPrompts &prompts)
{
    pf::IUserPrompts *p = &prompts;
    COptionNode::setPagesFactory([p](COptionNode *node) -> std::unique_ptr<IOptionPages> {
        if (auto *options = dynamic_cast<CZRO_OptionsNode *>(node))
            return optionsPages(options, *p);
        if (auto *history = dynamic_cast<CZRO_HistoryOptions *>(node))
            return historyPages(history);
        // Deferred: the pages of the other eight nodes (Splitter, Drag&Drop,
        // Viewer, Load&Save, Advanced, Startup, Internet and Password) come
        // with the settings each edits (the option pages).
        return nullptr;
    });
}
