// The import wizard's selection pages follow what the loaded file holds:
// each Next and Back skips the kinds the file lacks.

#include "tests/support/GTestQt.h"

#include "desktop/exchange/ImportTemplate.h"
#include "desktop/exchange/ui/ImportWizardPages.h"

namespace {

// A loaded file holding one object of each kind bit given.
void hold(CImportTemplate &t, int kinds)
{
    auto root = std::make_unique<CExpImpNode>(&t, nullptr);
    if (kinds & ExchangeKind::Cabinets)
        root->AddChild()->kind = CExpImpNode::Cabinet;
    t.setRoot(std::move(root));
    if (kinds & ExchangeKind::Skins)
        t.skins.emplace_back();
    if (kinds & ExchangeKind::FilterGroups)
        t.filterGroups.emplace_back();
    if (kinds & ExchangeKind::Filters)
        t.filters.emplace_back();
    if (kinds & ExchangeKind::Images)
        t.images.emplace_back();
    if (kinds & ExchangeKind::Bitmaps)
        t.bitmaps.emplace_back();
}

} // namespace

TEST(ImportSelectionOrder, NextAndBackSkipTheKindsTheFileLacks)
{
    using namespace ExchangeKind;
    constexpr int all = Cabinets | Skins | FilterGroups | Filters | Images | Bitmaps;
    const struct
    {
        int kinds;
        int page;
        int next;
        int back;
    } cases[] = {
        // Every kind: one step each way, the ends at the mode page and the summary.
        { all, ImportPage::SelWizardMode, ImportPage::SelCabinets, ImportPage::SelWizardMode },
        { all, ImportPage::SelCabinets, ImportPage::SelSkins, ImportPage::SelWizardMode },
        { all, ImportPage::SelSkins, ImportPage::SelFilterGroups, ImportPage::SelCabinets },
        { all, ImportPage::SelFilterGroups, ImportPage::SelFilters, ImportPage::SelSkins },
        { all, ImportPage::SelFilters, ImportPage::SelImages, ImportPage::SelFilterGroups },
        { all, ImportPage::SelImages, ImportPage::SelBitmaps, ImportPage::SelFilters },
        { all, ImportPage::SelBitmaps, ImportPage::ImportTotal, ImportPage::SelImages },
        { all, ImportPage::ImportTotal, ImportPage::ImportTotal, ImportPage::SelBitmaps },
        // Gaps are skipped, nearest first.
        { Cabinets | Images, ImportPage::SelCabinets, ImportPage::SelImages, ImportPage::SelWizardMode },
        { Cabinets | Images, ImportPage::SelImages, ImportPage::ImportTotal, ImportPage::SelCabinets },
        { Cabinets | Images, ImportPage::ImportTotal, ImportPage::ImportTotal, ImportPage::SelImages },
        { Skins | Filters, ImportPage::SelWizardMode, ImportPage::SelSkins, ImportPage::SelWizardMode },
        { Skins | Filters, ImportPage::SelFilters, ImportPage::ImportTotal, ImportPage::SelSkins },
        // A page whose own kind is gone still finds its neighbours.
        { Cabinets | Bitmaps, ImportPage::SelFilters, ImportPage::SelBitmaps, ImportPage::SelCabinets },
        // Only bitmaps: the first and the last page at once.
        { Bitmaps, ImportPage::SelWizardMode, ImportPage::SelBitmaps, ImportPage::SelWizardMode },
        { Bitmaps, ImportPage::SelBitmaps, ImportPage::ImportTotal, ImportPage::SelWizardMode },
        // An empty file: straight from the mode page to the summary and back.
        { 0, ImportPage::SelWizardMode, ImportPage::ImportTotal, ImportPage::SelWizardMode },
        { 0, ImportPage::ImportTotal, ImportPage::ImportTotal, ImportPage::SelWizardMode },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "kinds " << c.kinds << ", page " << c.page);
        CImportTemplate t;
        hold(t, c.kinds);
        if (c.page != ImportPage::ImportTotal) {
            EXPECT_EQ(NextSelectionPage(t, c.page), c.next);
        }
        if (c.page != ImportPage::SelWizardMode) {
            EXPECT_EQ(PreviousSelectionPage(t, c.page), c.back);
        }
    }
}
