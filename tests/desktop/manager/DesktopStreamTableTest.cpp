// The table of the desktop file's streams: every bit of the stream mask has
// one row, the load and the save take every manager stream once, and the
// manager streams the tests know by name are the table's.

#include "tests/desktop/manager/ManagerTestSupport.h"

#include "desktop/file/DesktopStreamMask.h"
#include "desktop/manager/DesktopStreamTable.h"

#include <set>

using namespace mgrtest;

TEST(DesktopStreamTable, EveryMaskBitHasOneRowAndOnePlaceInTheLoadAndTheSave)
{
    pf::u32 bits = 0;
    for (const DesktopStreamRow &row : desktopstreams::table()) {
        EXPECT_EQ(bits & row.bit, 0u) << row.name << " has two rows";
        bits |= row.bit;
        EXPECT_EQ(desktopstreams::find(row.bit), &row);
    }
    EXPECT_EQ(bits, streammask::All);

    for (auto *order : { &desktopstreams::loadOrder(), &desktopstreams::saveOrder() }) {
        std::set<pf::u32> seen;
        for (const DesktopStreamRow *row : *order)
            EXPECT_TRUE(seen.insert(row->bit).second) << row->name;
        EXPECT_EQ(seen.size(), std::size_t(desktopstreams::table().size() - 3))
            << "every stream but the application's three";
        EXPECT_EQ(seen.count(streammask::Application) + seen.count(streammask::Desktop)
                + seen.count(streammask::NameSpace),
            0u);
    }
}

TEST(DesktopStreamTable, ManagerRowsAreTheStreamsTheFileHolds)
{
    std::size_t named = 0;
    for (const StreamRow &known : streamTable()) {
        const DesktopStreamRow *row = desktopstreams::find(known.routine);
        ASSERT_NE(row, nullptr) << known.name;
        EXPECT_STREQ(row->name, known.name);
        EXPECT_STREQ(row->version, known.version);
        EXPECT_EQ(row->storage, nullptr);
        ++named;
    }
    const DesktopStreamRow *cabinets = desktopstreams::find(streammask::Cabinets);
    ASSERT_NE(cabinets, nullptr);
    EXPECT_STREQ(cabinets->storage, "ZR Portals");
    EXPECT_STREQ(cabinets->name, "ZR PortalsRep");
    EXPECT_EQ(named + 1 + 3, desktopstreams::table().size());
}
