// The icon store and the bitmap store as the desktop core uses them: use
// counts, reserved images, reset, the default bitmap and the current-store
// global.

#include "tests/support/GTestQt.h"

#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "tests/support/TestDesktopServices.h"

namespace {

// Checks the icon store, the bitmap store and the skin manager through their return values and
// counts. Each test builds its own objects, so the tests can run in any order. An icon store has
// to be created with its image sizes before it takes icons, and references are then added and
// released by identifier. The current-store pointer is global state, which is why its test keeps
// the store in an inner scope and looks at the pointer after that scope ends.
CGuid idOf(int kind)
{
    return CGuid(kind);
}

struct RefCase
{
    const char *label;
    CGuid id;
    int expected;
};

class IconRefs : public ::testing::TestWithParam<RefCase>
{
};

TEST_P(IconRefs, AddIconRefAnswers)
{
    CZR_Images store;
    ASSERT_TRUE(store.Create(16, 16, 32, 32, 33, 0, 10));
    ASSERT_TRUE(store.AddIcon(idOf(-1), 837, 837));
    store.AddIconRef(idOf(-1));
    // The known identifier already holds one reference from the line above, so this call answers
    // 2; null and unknown identifiers answer -1.
    EXPECT_EQ(store.AddIconRef(GetParam().id), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Ids, IconRefs,
    ::testing::Values(RefCase { "Known", idOf(-1), 2 }, RefCase { "Null", CGuid(), -1 },
        RefCase { "Unknown", idOf(-2), -1 }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(IconStore, ReleaseHasNoFloorAndResetEmptiesTheStore)
{
    CZR_Images store;
    EXPECT_FALSE(store.AddIcon(idOf(-1), 1, 1)) << "nothing before Create";
    ASSERT_TRUE(store.Create(16, 16, 32, 32, 33, 0, 10));
    ASSERT_TRUE(store.AddIcon(idOf(-3), 1, 1));
    EXPECT_EQ(store.AddIconRef(idOf(-3)), 1);
    EXPECT_EQ(store.ReleaseIconRef(idOf(-3)), 0);
    // This -1 is a real count, one below 0, while the -1 for the null identifier below is the
    // answer for an unusable one.
    EXPECT_EQ(store.ReleaseIconRef(idOf(-3)), -1);
    EXPECT_TRUE(store.HasImage(idOf(-3))) << "releasing never removes";
    EXPECT_EQ(store.ReleaseIconRef(CGuid()), -1);
    store.SetModified(false);
    store.Reset();
    EXPECT_EQ(store.GetImageCount(), 0);
    EXPECT_EQ(store.GetGroupCount(), 3);
}

TEST(IconStore, AddImageStripPutsImageIUnderIdI)
{
    CZR_Images store;
    ASSERT_TRUE(store.Create(16, 16, 32, 32, 33, 0, 10));
    CGuid ids[39];
    // The first word wraps to a large unsigned value, but each i still gives a different
    // identifier.
    for (int i = 0; i < 39; ++i)
        ids[i] = CGuid(pf::Guid::fromWords(pf::u32(-511 + i), ~0u, ~0u, ~0u));
    ASSERT_TRUE(store.AddImageStrip(39, ids, 854, 855, 0xFF00FF, false));
    EXPECT_EQ(store.GetImageIndex(ids[1]), 1);
    EXPECT_TRUE(store.RemoveImage(ids[0]));
    // Indexes are positions: with image 0 removed, the image at 1 moves down to 0.
    EXPECT_EQ(store.GetImageIndex(ids[1]), 0);
    EXPECT_FALSE(store.AddImageStrip(2, nullptr, 854, 855, 0, false));
    EXPECT_FALSE(store.AddImageStrip(3, ids, 854, 855, 0xFF00FF, false)) << "strips hold 39 images";
    EXPECT_TRUE(store.IsConsistent());
}

TEST(BitmapStore, DefaultBitmapAndCounts)
{
    CZR_BMPManager store { vrtest::unpromptedServices() };
    EXPECT_EQ(store.AddBitmapRef(CGuid(-1)), -1);
    ASSERT_TRUE(store.AddDefaultBitmap());
    ASSERT_TRUE(store.AddDefaultBitmap());
    EXPECT_EQ(store.GetCount(), 1) << "one default bitmap";
    EXPECT_EQ(store.GetBitmapRefCount(CGuid(-1)), 1) << "the store's own reference";
    EXPECT_FALSE(store.CreateDefaultBitmap()) << "already there";
    store.Clear();
    EXPECT_EQ(store.GetCount(), 0);
    store.SetUseCountCallback([](const CGuid &, int a, int b) { return a + b; });
    // The callback's answer is handed back even though the store is empty: 2 + 3 = 5.
    EXPECT_EQ(store.CountExternalUsers(CGuid(-1), 2, 3), 5);
}

TEST(BitmapStore, CurrentStoreGoesWithItsStore)
{
    {
        CZR_BMPManager store { vrtest::unpromptedServices() };
        CZR_BMPManager::setCurrentStore(&store);
        EXPECT_EQ(CZR_BMPManager::currentStore(), &store);
    }
    EXPECT_EQ(CZR_BMPManager::currentStore(), nullptr);
}

TEST(SkinManager, EnsureDefaultSkinMakesOneSkinOnce)
{
    CZRO_BaseObject parent;
    auto *skins = new CZRO_SkinManager(vrtest::unpromptedServices());
    EXPECT_TRUE(skins->EnsureDefaultSkin(&parent));
    EXPECT_EQ(skins->parentObject(), &parent);
    // The second call succeeds without adding a skin, so the child count below stays at 1.
    EXPECT_TRUE(skins->EnsureDefaultSkin(nullptr));
    ASSERT_EQ(skins->children().size(), 1u);
    EXPECT_EQ(skins->children()[0]->GetName(), QStringLiteral("Velunor Skin"));
}

} // namespace
