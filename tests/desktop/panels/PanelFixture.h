/*
 * Runs a real panel over cabinets made in memory, with an owner that answers the panel from plain
 * fields and records what it reports. The test class fills those fields: it adds cabinets, builds
 * the panel and names it as the owner's first. Building does not show a cabinet yet; a test does
 * that afterwards by calling OnLoaded, when the panel can look up its cabinet among those already
 * added. Later changes to the tree reach the panel as notices that a test sends itself.
 */
#pragma once
// A panel over a small cabinet tree, with an owner that writes down what
// the panel tells it, for the headless panel tests.

#include "tests/desktop/content/ContentTestSupport.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "tests/support/TestDesktopServices.h"

#include <vector>

namespace paneltest {

class RecordingOwner : public IPanelOwner
{
public:
    // A matching GUID wins. Without a match the first cabinet is given only for a default CGuid
    // with firstWhenNull set, so an unknown GUID gives nullptr whatever the flag says.
    CZRO_Cabinet *panelCabinet(const CGuid &guid, bool firstWhenNull) const override
    {
        for (CZRO_Cabinet *c : cabinets)
            if (c->objectGuid() == guid)
                return c;
        return firstWhenNull && guid == CGuid() && !cabinets.empty() ? cabinets.front() : nullptr;
    }
    // Once first is set, it is number 1, another panel is 2 and null is 0; captions of the
    // fixture's panel therefore begin with "#1".
    int panelNumber(const CZR_Panel *panel) const override { return panel == first ? 1 : panel ? 2 : 0; }
    void panelActivated(CZR_Panel *panel, bool active) override
    {
        // A deactivation is kept as nullptr, which preserves the order of events but not which
        // panel it was.
        activated.push_back(active ? panel : nullptr);
    }
    bool isActivePanel(const CZR_Panel *panel) const override { return panel == first; }
    void panelStatus(CZR_Panel *, int code, const QString &text) override
    {
        // Code and text are added together, so equal indexes match until a test clears just one of
        // the lists.
        statusCodes.push_back(code);
        statusTexts << text;
    }
    void panelCaptionsChanged(CZR_Panel *) override { ++captionChanges; }
    void panelMenusChanged(CZR_Panel *) override { ++menuRebuilds; }
    int menuRebuilds = 0;
    ContentServices &panelContent() const override { return *content; }
    int maxOpenViews() const override { return maxViews; }

    // The services of the test's content (not owned).
    ContentServices *content = nullptr;
    std::vector<CZRO_Cabinet *> cabinets;
    CZR_Panel *first = nullptr;
    std::vector<CZR_Panel *> activated;
    std::vector<int> statusCodes;
    QStringList statusTexts;
    int captionChanges = 0;
    int maxViews = 0;
};

// Cabinets of drawers of sections; a section named with a trailing '!'
// gets no link (its tab is greyed).
class PanelTest : public contenttest::ContentTest
{
protected:
    PanelTest() { owner.content = &content(); }
    void TearDown() override
    {
        // The panel refers to the cabinets, so it goes first.
        panel.reset();
        for (CZRO_Cabinet *c : owner.cabinets)
            CZRO_BaseObject::deleteOwned(c);
        contenttest::ContentTest::TearDown();
    }

    CZRO_Cabinet *addCabinet(const QString &name, const std::vector<std::vector<QString>> &drawers)
    {
        auto *cabinet = adopt(new CZRO_Cabinet);
        cabinet->setObjectGuid(contenttest::guidOf(++m_ids));
        cabinet->SetName(name, true);
        for (std::size_t d = 0; d < drawers.size(); ++d)
            addDrawer(cabinet, QStringLiteral("D%1").arg(d), drawers[d]);
        owner.cabinets.push_back(cabinet);
        return cabinet;
    }
    CZRO_Drawer *addDrawer(CZRO_Cabinet *cabinet, const QString &name, const std::vector<QString> &sections)
    {
        auto *drawer = new CZRO_Drawer(cabinet);
        drawer->setObjectGuid(contenttest::guidOf(++m_ids));
        drawer->SetName(name, true);
        for (const QString &s : sections)
            addSection(drawer, s);
        return drawer;
    }
    CZRO_Section *addSection(CZRO_Drawer *drawer, const QString &name)
    {
        auto *section = new CZRO_Section(drawer);
        section->setObjectGuid(contenttest::guidOf(++m_ids));
        // "Dead!" becomes a section named "Dead" without a link.
        const bool greyed = name.endsWith(QLatin1Char('!'));
        section->SetName(greyed ? name.chopped(1) : name, true);
        if (!greyed)
            section->SetWebLink(QStringLiteral("http://example.org/") + name, {}, {}, CGuid(), true);
        return section;
    }
    // Called again, it replaces the panel: the new one is built before the old one is destroyed.
    void makePanel()
    {
        panel = std::make_unique<CZR_PanelApp>(&owner, nullptr, vrtest::unpromptedServices());
        owner.first = panel.get();
        panel->setStartupPending(false);
    }
    // Both tab controls hold the same rows, tabs and views.
    ::testing::AssertionResult controlsEqual() const
    {
        // Drawers and views are compared as pointers, and the counts come first so that both
        // controls are asked only for indexes they have. The current selection is not compared.
        const CPanelTabsModel *t = panel->treeTabs();
        const CPanelTabsModel *l = panel->listTabs();
        if (t->RowCount() != l->RowCount())
            return ::testing::AssertionFailure() << "rows " << t->RowCount() << " vs " << l->RowCount();
        for (int r = 0; r < t->RowCount(); ++r) {
            if (t->RowDrawer(r) != l->RowDrawer(r) || t->TabCount(r) != l->TabCount(r))
                return ::testing::AssertionFailure() << "row " << r << " differs";
            for (int i = 0; i < t->TabCount(r); ++i)
                if (t->TabView(r, i) != l->TabView(r, i) || t->IsTabEnabled(r, i) != l->IsTabEnabled(r, i))
                    return ::testing::AssertionFailure() << "tab " << r << "/" << i << " differs";
        }
        return ::testing::AssertionSuccess();
    }
    QString tabName(int row, int tab) const
    {
        const CZR_PanelView *v = panel->treeTabs()->TabView(row, tab);
        return v ? v->sectionName() : QString();
    }
    QStringList rowNames() const
    {
        QStringList out;
        for (int r = 0; r < panel->treeTabs()->RowCount(); ++r)
            out << panel->treeTabs()->RowDrawer(r)->GetName();
        return out;
    }

    // Declared before the panel, so it is also destroyed after it.
    RecordingOwner owner;
    std::unique_ptr<CZR_PanelApp> panel;

private:
    // Counted up before each use, so no two objects of a test share a number.
    int m_ids = 0;
};

} // namespace paneltest
