// Use counts never drift: seeded random sequences of section choices, skin,
// filter and filter-group selections, used-flag changes and synchronisations
// after deletions on a fixture desktop leave every count equal to one made
// from scratch. Also the single cases the counts are made of.

#include "tests/desktop/content/ContentTestSupport.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/exchange/ExpImpTemplate.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "tests/support/TestDesktopServices.h"

#include <QRandomGenerator>

#include <map>

namespace {

// Compares the use counts a template holds with a full recount of its selections. SetUp builds a
// small desktop of cabinets, skins, filters and groups that share a few icons, then synchronises
// the template with it. The tests change selections or the desktop through the template's own
// setters, ApplySelectionTree and SyncWithDesktop, and call expectCountsFromScratch after each
// change. That function restates the counting rules independently, so a new reason for an object
// to count must be added there too.
QImage solid(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(qRgb(10, 20, 30));
    return image;
}

class UseCounts : public contenttest::ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        ASSERT_TRUE(images.Create(16, 16, 32, 32, 33, 0, 10));
        for (int i = 0; i < 12; ++i) {
            ids.push_back(CGuid(1));
            ASSERT_TRUE(images.AddIcon(ids.back(), solid(16), solid(32), nullptr, false));
        }
        CZRO_BaseObject::SetIconStoreAccessor([this] { return &images; });
        // A fixed seed gives the same icons on every run, so a failing seed and step can be
        // replayed. The fixture makes 40 draws from 12 icons, which forces sharing and lets an
        // image count rise above one.
        QRandomGenerator pick(7);
        auto icon = [&] { return ids[pick.bounded(int(ids.size()))]; };
        skins = new CZRO_SkinManager(vrtest::unpromptedServices());
        for (int i = 0; i < 3; ++i) {
            CZRO_Skin *skin = skins->NewSkin(INSERT_LAST, nullptr);
            ASSERT_TRUE(skin);
            skin->setObjectGuid(CGuid(1));
            skin->SetIconGuid(icon());
        }
        filters = new CZRO_FilterManager(vrtest::unpromptedServices());
        for (int i = 0; i < 4; ++i) {
            CZRO_Filter *f = filters->AddFilter(QStringLiteral("F%1").arg(i));
            ASSERT_TRUE(f);
            f->SetIconGuid(icon());
        }
        // Neighbouring groups overlap: G0 holds F0 and F1, G1 holds F1 and F2, G2 holds F2 and F3.
        // F1 and F2 can therefore reach a use count of 2.
        for (int i = 0; i < 3; ++i) {
            CZRO_FilterGroup *g = filters->AddGroup(QStringLiteral("G%1").arg(i));
            ASSERT_TRUE(g);
            g->SetIconGuid(icon());
            g->AddFilter(filters->filterAt(i)->objectGuid());
            g->AddFilter(filters->filterAt(i + 1)->objectGuid());
        }
        cabinets = new CZRO_CabinetManager(vrtest::unpromptedServices());
        for (int c = 0; c < 3; ++c) {
            auto *cab = new CZRO_Cabinet(cabinets);
            cab->SetName(QStringLiteral("C%1").arg(c), true);
            cab->setObjectGuid(CGuid(1));
            cab->SetIconGuid(icon());
            cab->setPaneIcon(CZRO_Cabinet::TreePane, icon());
            cab->setSkinGuid(skins->GetChildAt(c % 3)->objectGuid());
            for (int d = 0; d < 2; ++d) {
                auto *dr = new CZRO_Drawer(cab);
                dr->SetName(QStringLiteral("D%1").arg(d), true);
                dr->setObjectGuid(CGuid(1));
                dr->SetIconGuid(icon());
                for (int s = 0; s < 3; ++s) {
                    auto *sec = new CZRO_Section(dr);
                    sec->SetName(QStringLiteral("S%1").arg(s), true);
                    sec->setObjectGuid(CGuid(1));
                    sec->SetIconGuid(icon());
                }
            }
        }
        // The recount skips null icons, so a fixture whose icons had not been set would compare
        // little more than zeros.
        ASSERT_NE(cabinets->cabinetAt(0)->ownIconGuid(), CGuid());
        ASSERT_NE(filters->groupAt(0)->ownIconGuid(), CGuid());
        tmpl.setDesktop({ cabinets, skins, filters, &images, &bitmaps, {}, {}, {}, {} });
        tmpl.AttachToManager(nullptr);
        ASSERT_TRUE(tmpl.SyncWithDesktop());
    }
    void TearDown() override
    {
        CZRO_BaseObject::deleteOwned(cabinets);
        CZRO_BaseObject::deleteOwned(skins);
        CZRO_BaseObject::deleteOwned(filters);
        ContentTest::TearDown();
    }

    // Every count the template keeps, made again from its own state.
    void expectCountsFromScratch(const char *when)
    {
        // Keyed by the GUID's text. Looking up an image that was never counted yields 0, so an
        // entry nobody uses must hold exactly 0.
        std::map<QString, int> imageUses;
        auto use = [&](const CGuid &g) {
            if (g != CGuid())
                ++imageUses[g.Format()];
        };
        for (const auto &cab : tmpl.root()->children()) {
            bool cabOn = false;
            for (const auto &dr : cab->children()) {
                bool drOn = false;
                for (const auto &sec : dr->children())
                    if (sec->checked == 1 && !sec->disabled) {
                        drOn = true;
                        use(sec->imageUid);
                    }
                // A drawer counts once however many of its sections are on, and a cabinet likewise
                // for its drawers. Two checked sections in one drawer give two section uses, one
                // for the drawer, one for the cabinet and one for each pane icon that is set.
                if (drOn) {
                    cabOn = true;
                    use(dr->imageUid);
                }
            }
            if (cabOn) {
                use(cab->imageUid);
                for (const CGuid &g : cab->paneIcons)
                    use(g);
            }
        }
        for (const auto &g : tmpl.filterGroups)
            if (g.selected)
                use(g.imageUid);
        // A filter's image counts once even if the filter is both selected and used by groups. Its
        // own useCount counts only the selected groups that contain it.
        for (const auto &f : tmpl.filters) {
            EXPECT_EQ(f.useCount, tmpl.CountSelectedGroupsWithFilter(f.uid)) << when;
            if (f.selected || f.useCount > 0)
                use(f.imageUid);
        }
        // Unlike a filter, a skin that is merely used counts its image only while used skins are
        // exported. Its useCount does not depend on that switch.
        for (const auto &s : tmpl.skins) {
            EXPECT_EQ(s.useCount, tmpl.CountSelectedCabinetsWithSkin(s.uid)) << when;
            if (s.selected || (s.useCount > 0 && tmpl.GetExportUsedSkins()))
                use(s.imageUid);
        }
        for (const auto &e : tmpl.images)
            EXPECT_EQ(e.useCount, imageUses[e.uid.Format()])
                << when << " image " << e.uid.Format().toStdString();
    }

    CZR_Images images;
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    std::vector<CGuid> ids;
    CZRO_SkinManager *skins = nullptr;
    CZRO_FilterManager *filters = nullptr;
    CZRO_CabinetManager *cabinets = nullptr;
    // Declared last, so it is destroyed before images and bitmaps, whose addresses setDesktop gave
    // it.
    CExportTemplate tmpl;
};

} // namespace

TEST_F(UseCounts, GroupSelectionCountsTheUnselectedFilterOnly)
{
    tmpl.SetFilterSelected(0 + 1, true); // F1, in G0 and G1
    expectCountsFromScratch("filter");
    tmpl.SetFilterGroupSelected(0, true); // G0: F0 and F1
    // Both filters of G0 are now used once, but only F0's image gains a use from its filter, as
    // F1's was already counted through its selection. Clearing the group must likewise leave F1's
    // image counted.
    EXPECT_EQ(tmpl.filters[0].useCount, 1);
    EXPECT_EQ(tmpl.filters[1].useCount, 1);
    expectCountsFromScratch("group");
    tmpl.SetFilterGroupSelected(0, false);
    expectCountsFromScratch("group cleared");
}

TEST_F(UseCounts, RandomSequencesNeverDrift)
{
    int busiest = 0;
    // The template and desktop are not reset between seeds, so each seed goes on from the state
    // the last one left, 900 steps in all.
    for (quint32 seed = 1; seed <= 6; ++seed) {
        QRandomGenerator random(seed);
        for (int step = 0; step < 150; ++step) {
            const QByteArray when
                = QByteArray("seed ") + QByteArray::number(seed) + " step " + QByteArray::number(step);
            // Values 0 and 1 both toggle a section, giving that two chances in seven; 6 falls to
            // the default branch, which changes the desktop.
            switch (random.bounded(7)) {
            case 0:
            case 1: {
                // A tree page edits its copy; the template takes the states.
                CExpImpNode page(&tmpl, nullptr);
                page.CopyFrom(*tmpl.root());
                CExpImpNode *cab = page.childAt(random.bounded(page.childCount()));
                CExpImpNode *dr = cab->childAt(random.bounded(cab->childCount()));
                CExpImpNode *sec = dr->childAt(random.bounded(dr->childCount()));
                sec->checked = sec->checked ? 0 : 1;
                tmpl.ApplySelectionTree(page);
                break;
            }
            case 2:
                // The random flag may equal the state already held, so this also checks that
                // selecting or clearing twice does not count twice.
                tmpl.SetSkinSelected(random.bounded(int(tmpl.skins.size())), random.bounded(2));
                break;
            case 3:
                tmpl.SetFilterSelected(random.bounded(int(tmpl.filters.size())), random.bounded(2));
                break;
            case 4:
                tmpl.SetFilterGroupSelected(random.bounded(int(tmpl.filterGroups.size())), random.bounded(2));
                break;
            case 5:
                tmpl.SetExportUsedSkins(random.bounded(2));
                break;
            default: {
                // A section leaves the desktop, or one comes; then the sync.
                CZRO_BaseObject *cab = cabinets->GetChildAt(random.bounded(int(cabinets->children().size())));
                CZRO_BaseObject *dr = cab->GetChildAt(random.bounded(int(cab->children().size())));
                // The last section of a drawer is never deleted, because the section toggle above
                // needs at least one child to pick from.
                if (dr->children().size() > 1 && random.bounded(2)) {
                    CZRO_BaseObject::deleteOwned(dr->GetChildAt(random.bounded(int(dr->children().size()))));
                } else {
                    auto *sec = new CZRO_Section(dr);
                    sec->SetName(QStringLiteral("N%1").arg(step), true);
                    sec->setObjectGuid(CGuid(1));
                    sec->SetIconGuid(ids[random.bounded(int(ids.size()))]);
                }
                // Synchronised at once, since the template still describes the desktop as it was
                // before the section came or went.
                ASSERT_TRUE(tmpl.SyncWithDesktop());
                break;
            }
            }
            expectCountsFromScratch(when.constData());
            // Later steps build on the same state, so one wrong count would be reported again at
            // each of them.
            if (HasFailure())
                return;
            int total = 0;
            for (const auto &e : tmpl.images)
                total += e.useCount;
            // Keeps the highest sum of image counts seen after any step, not the last one, as a
            // sequence may well end with little selected.
            busiest = std::max(busiest, total);
        }
    }
    // The sequences reached real counts, not only zeros.
    EXPECT_GT(busiest, 5);
}
