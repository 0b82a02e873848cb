// Skins and the Skin Manager: the stored forms against hand-made framing,
// older look versions, the user lists, the refusals to delete, merging, and
// the defaults of a new skin.

#include "tests/support/GTestQt.h"
#include "tests/support/LeBytes.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/objects/DesktopServices.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

using vrtest::LeBytes;

namespace {

// Runs write against a storing archive over a memory file and returns the bytes. The tests use it
// both for the record under test and for the nested parts of the expected record, so a nested part
// is taken as given and the framing around it is what gets compared.
template <typename F> QByteArray bytesOf(F write)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    write(ar);
    // The archive is closed while the file still holds its buffer; Detach then takes the bytes out
    // of the file.
    ar.Close();
    return file.Detach();
}

// Loads into an object that already exists. Whatever the stream does not carry keeps its earlier
// value, which the checks with a single 0 byte rely on. An exception from a short stream passes
// through to the caller.
template <typename T> void readInto(T &object, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    object.Serialize(ar);
}

// The bitmap store the looks count their bitmaps in.
struct BitmapScope
{
    // A test declares this scope before its skins. Locals are destroyed in reverse order, so the
    // skins can still give back their bitmap uses to this store.
    CZR_BMPManager store { vrtest::unpromptedServices() };
    BitmapScope()
    {
        // The default bitmap is made before the store becomes the current one, so a look built
        // later finds it there.
        EXPECT_TRUE(store.CreateDefaultBitmap());
        CZR_BMPManager::setCurrentStore(&store);
    }
    // The body of a destructor runs before the members are destroyed, so the current store pointer
    // is cleared while the store is still alive.
    ~BitmapScope() { CZR_BMPManager::setCurrentStore(nullptr); }
};

// The bare caption record, without the presence byte that a look writes before it; callers put
// that byte in themselves.
QByteArray captionBytes(const CCaptionLook &c)
{
    return bytesOf([&](pf::Archive &ar) { c.Write(ar); });
}

} // namespace

TEST(SkinLook, NewSkinDefaultsHoldTenDefaultBitmapUses)
{
    BitmapScope bitmaps;
    // Counts are compared with this starting value, because the store may hold references to its
    // default bitmap before a skin exists.
    const int before = bitmaps.store.GetBitmapRefCount(bitmaps.store.GetDefaultGuid());
    {
        // The skin lives in a block of its own so that the last check can see its ten uses given
        // back.
        CZRO_Skin skin;
        EXPECT_EQ(bitmaps.store.GetBitmapRefCount(bitmaps.store.GetDefaultGuid()), before + 10);
        const CSkinLook &look = skin.look();
        EXPECT_EQ(look.treeLook.settings.bitmaps, look.listLook.settings.bitmaps);
        EXPECT_EQ(look.filterBarLook.ActiveBitmap, CGuid());
        // Both tab bars of a new skin, in the slots the skin pages read.
        for (const CBackgroundSettings *bar : { &look.filterBarLook, &look.pageBarLook }) {
            // The slots of a background record carry different meanings for a tab bar than their
            // names suggest, so each row has a label, which is printed when a value differs.
            const struct
            {
                const char *what;
                pf::i32 value, expected;
            } fields[] = {
                { "style word", bar->Style, 24 },
                { "background colour", bar->ActiveBackColor, -1 },
                { "inactive colour", bar->InactiveBackColor, -1 },
                { "active colour", bar->TextColors[0], 0xC09E7D },
                { "inactive text", bar->TextColors[1], 0 },
                { "active text", bar->TextColors[2], 0xFFFFFF },
                { "mouse-over text", bar->TextColors[3], 0xFF0000 },
                { "bold active", bar->StripValue1, 1 },
                { "flyby", bar->StripValue2, 1 },
                { "start", bar->StripValue3, 5 },
                { "end", bar->StripValue4, 5 },
                { "option word", bar->StripValue5, 0 },
                { "icon place (left)", bar->StripValue6, 7 },
                { "margin", bar->BandThickness, 5 },
            };
            for (const auto &f : fields)
                EXPECT_EQ(f.value, f.expected) << f.what;
            EXPECT_EQ(bar->InactiveBitmap, CGuid());
        }
        EXPECT_EQ(look.treeBorderStyle, 4);
        EXPECT_EQ(look.allViewsCaption[0].backColor, 0xD8D8D8);
        EXPECT_EQ(look.allViewsCaption[1].backColor, 0xC09E7D);
        EXPECT_EQ(look.viewCaptions[2][1].shades, 50);
        EXPECT_EQ(look.captionHeights[3].captionHeight, 17);
        EXPECT_EQ(look.allViewsCaption[0].FaceName(), QStringLiteral("Sans Serif"));
        std::vector<CGuid> collected;
        // Collecting gives each identifier once, while counting gives each use: the ten uses share
        // one bitmap, hence 1 here and 10 below.
        EXPECT_EQ(skin.CollectBitmaps(collected), 1);
        EXPECT_EQ(skin.CountBitmapUses(bitmaps.store.GetDefaultGuid()), 10);
    }
    EXPECT_EQ(bitmaps.store.GetBitmapRefCount(bitmaps.store.GetDefaultGuid()), before);
}

// Builds the expected version 3 record part by part, then derives the older versions from it by
// cutting bytes off the end. That works because each version added its new parts at the end.
TEST(SkinLook, Version3_IsTheHandMadeRecordAndOlderVersionsRead)
{
    BitmapScope bitmaps;
    CSkinLook look;
    // The values set here differ from one another, so a field written in the wrong place changes
    // the bytes or is read back into the wrong member.
    look.treeBorderStyle = 1;
    look.listBorderStyle = 2;
    look.sameCaptionForAllViews = 0;
    look.viewCaptions[1][0].backColor = 0x123456;
    look.captionHeights[2] = { 0, 40 };
    look.filterBarLook.ActiveBackColor = 0x00FF00;
    look.pageBarLook.ActiveBackColor = 0x0000FF;

    LeBytes expected;
    expected.u8(3);
    expected.raw(bytesOf([&](pf::Archive &ar) { look.treeLook.Serialize(ar); }));
    expected.raw(bytesOf([&](pf::Archive &ar) { look.listLook.Serialize(ar); }));
    const QByteArray filter = bytesOf([&](pf::Archive &ar) { look.filterBarLook.Serialize(ar); });
    expected.raw(filter);
    // The order of this list is the stored order: the pair for all views, then the pairs of the
    // three views. Each record has a byte 1 before it to say that it is present.
    for (const CCaptionLook *c : { &look.allViewsCaption[0], &look.allViewsCaption[1],
             &look.viewCaptions[0][0], &look.viewCaptions[0][1], &look.viewCaptions[1][0],
             &look.viewCaptions[1][1], &look.viewCaptions[2][0], &look.viewCaptions[2][1] })
        expected.u8(1).raw(captionBytes(*c));
    // Six flags of four bytes each; the single 0 is sameCaptionForAllViews, cleared above.
    expected.i32(1).i32(1).i32(1).i32(1).i32(0).i32(1);
    // Four pairs of automatic flag and height. The third is the { 0, 40 } set above, the others
    // keep the default height 17.
    expected.i32(1).i32(17).i32(1).i32(17).i32(0).i32(40).i32(1).i32(17);
    expected.i32(1).i32(2);
    expected.raw(bytesOf([&](pf::Archive &ar) { look.pageBarLook.Serialize(ar); }));
    const QByteArray v3 = bytesOf([&](pf::Archive &ar) { look.Serialize(ar); });
    // Compared as hex so that a failure prints readable text.
    EXPECT_EQ(v3.toHex(), expected.bytes().toHex());
    EXPECT_EQ(captionBytes(look.allViewsCaption[0]).size(), 96);

    CSkinLook back;
    readInto(back, v3);
    EXPECT_EQ(bytesOf([&](pf::Archive &ar) { back.Serialize(ar); }), v3);

    // Version 2: no page bar, which becomes the filter bar.
    QByteArray v2 = v3.left(v3.size() - CBackgroundSettings::storedSize);
    // The first byte is the version, so changing it makes the shortened bytes a valid older
    // record.
    v2[0] = 2;
    CSkinLook two;
    readInto(two, v2);
    // The green of the filter bar, not the blue the page bar had when the record was written.
    EXPECT_EQ(two.pageBarLook.ActiveBackColor, 0x00FF00);
    EXPECT_EQ(two.listBorderStyle, 2);
    // Version 1: no border styles either.
    QByteArray v1 = v2.left(v2.size() - 8);
    v1[0] = 1;
    CSkinLook one;
    readInto(one, v1);
    // The border style is not in the record and stays at the default of a new look, while the
    // caption heights before it are still read.
    EXPECT_EQ(one.treeBorderStyle, 4);
    EXPECT_EQ(one.captionHeights[2].captionHeight, 40);
    // Version 0: nothing read; the page bar still follows the filter bar.
    CSkinLook zero;
    zero.filterBarLook.ActiveBackColor = 0x777777;
    readInto(zero, QByteArray(1, '\0'));
    EXPECT_EQ(zero.pageBarLook.ActiveBackColor, 0x777777);

    // A caption record whose byte is 0 leaves that caption as it was.
    QByteArray noCaption = v3;
    // Offset of the first caption's presence byte: the version byte, the tree and list looks,
    // which are taken to be equally long, and the filter bar. The assertion below checks that a 1
    // really stands there.
    const int firstCaption = 1
        + int(bytesOf([&](pf::Archive &ar) { look.treeLook.Serialize(ar); }).size()) * 2 + int(filter.size());
    ASSERT_EQ(v3[firstCaption], 1);
    // 97 is the presence byte and the 96 bytes of the caption. A single 0 replaces them.
    noCaption.remove(firstCaption, 97);
    noCaption.insert(firstCaption, '\0');
    CSkinLook kept;
    kept.allViewsCaption[0].backColor = 0xABCDEF;
    readInto(kept, noCaption);
    EXPECT_EQ(kept.allViewsCaption[0].backColor, 0xABCDEF);
    // A later caption still reads correctly, so skipping the absent one did not shift the rest.
    EXPECT_EQ(kept.viewCaptions[1][0].backColor, 0x123456);
}

TEST(SkinManagerStream, IncludedSkinsOnlyAndAbsentParts)
{
    BitmapScope bitmaps;
    CZRO_SkinManager manager { vrtest::unpromptedServices() };
    ASSERT_TRUE(manager.AddDefaultSkin(nullptr));
    CZRO_Skin *second = manager.NewSkin(INSERT_LAST, nullptr);
    ASSERT_NE(second, nullptr);
    second->SetName(QStringLiteral("Dark"), true);
    second->look().treeBorderStyle = 0;
    CZRO_Skin *third = manager.NewSkin(INSERT_LAST, nullptr);
    third->SetIncluded(false, false);
    auto *first = static_cast<CZRO_Skin *>(manager.GetChildAt(0));

    LeBytes expected;
    // A presence byte, the manager's own object part and the number of skins. The qualified call
    // bypasses virtual dispatch and writes only the base part. The count is 2, not 3, because the
    // third skin is not included.
    expected.u8(1).raw(bytesOf([&](pf::Archive &ar) { manager.CZRO_BaseObject::Serialize(ar); })).i32(2);
    for (CZRO_Skin *skin : { first, second }) {
        expected.u8(1).raw(bytesOf([&](pf::Archive &ar) { skin->CZRO_BaseObject::Serialize(ar); }));
        expected.raw(bytesOf([&](pf::Archive &ar) { skin->look().Serialize(ar); }));
    }
    const QByteArray bytes = bytesOf([&](pf::Archive &ar) { manager.Serialize(ar); });
    EXPECT_EQ(bytes.toHex(), expected.bytes().toHex());

    CZRO_SkinManager back { vrtest::unpromptedServices() };
    readInto(back, bytes);
    ASSERT_EQ(back.children().size(), 2u);
    auto *dark = static_cast<CZRO_Skin *>(back.GetChildAt(1));
    EXPECT_EQ(dark->GetName(), QStringLiteral("Dark"));
    EXPECT_EQ(dark->objectGuid(), second->objectGuid());
    EXPECT_EQ(dark->look().treeBorderStyle, 0);
    EXPECT_EQ(bytesOf([&](pf::Archive &ar) { back.Serialize(ar); }), bytes);

    CZRO_SkinManager untouched { vrtest::unpromptedServices() };
    ASSERT_TRUE(untouched.AddDefaultSkin(nullptr));
    // A presence byte of 0 means nothing follows: the skin already in the manager stays, and the
    // same holds for a single skin below.
    readInto(untouched, QByteArray(1, '\0'));
    EXPECT_EQ(untouched.children().size(), 1u);
    CZRO_Skin absent;
    absent.look().treeBorderStyle = 3;
    readInto(absent, QByteArray(1, '\0'));
    EXPECT_EQ(absent.look().treeBorderStyle, 3);
    // Ten bytes short, the stream ends inside the last look, and the load throws instead of
    // returning a partial result.
    EXPECT_THROW(readInto(back, bytes.left(bytes.size() - 10)), pf::ArchiveException);
}

namespace {

struct Panel : ISkinPanel
{
    int told = 0;
    // Returns 7 so that a test can recognise the panel's answer when NotifyPanels hands it on.
    int OnSkinNotify(int code, CZRO_Skin *) override
    {
        told += code == skinChangedCode;
        return 7;
    }
};

} // namespace

TEST(Skin, UserListsAndNotifications)
{
    BitmapScope bitmaps;
    CZRO_Skin skin;
    CZRO_BaseObject cabinet;
    EXPECT_TRUE(skin.AddUser(&cabinet));
    // A cabinet is listed once: a second registration is refused, and removing one that is not
    // listed gives -1.
    EXPECT_FALSE(skin.AddUser(&cabinet));
    EXPECT_EQ(skin.cabinetUsers().size(), 1u);
    EXPECT_EQ(skin.RemoveUser(&cabinet), 0);
    EXPECT_EQ(skin.RemoveUser(&cabinet), -1);
    Panel panel;
    // Unlike cabinets, a panel may be registered twice, and one notification then reaches it
    // twice. The result is still 7, not 14, so the answers are not added up.
    EXPECT_EQ(skin.AddPanel(&panel), 1);
    EXPECT_EQ(skin.AddPanel(&panel), 2);
    EXPECT_EQ(skin.NotifyPanels(), 7);
    EXPECT_EQ(panel.told, 2);
    EXPECT_EQ(skin.RemovePanel(&panel), 1);
    skin.SetNotifyPanels(false);
    EXPECT_EQ(skin.NotifyPanels(), 0);
    CZRO_Skin templ(nullptr, true);
    templ.AddPanel(&panel);
    EXPECT_EQ(templ.NotifyPanels(), 0) << "the template never announces";
    EXPECT_EQ(templ.GetName(), QStringLiteral("Skin Template"));
    EXPECT_FALSE(templ.CanRename());
    EXPECT_EQ(skin.GetImageIndex(false), 20) << "the skin's picture in the object tree";
    EXPECT_EQ(templ.GetImageIndex(true), 20);

    const CCaptionLook *pair = nullptr;
    bool painted = false, autoHeight = false;
    int height = 0;
    // The two painted flags are given opposite values, so the result shows which of them was read:
    // the shared one first, the view's own once sameCaptionForAllViews is 0.
    skin.look().allViewsCaptionPainted = 0;
    skin.look().listCaptionPainted = 1;
    ASSERT_TRUE(skin.GetCaptionLook(1, &painted, &pair, &autoHeight, &height));
    EXPECT_FALSE(painted);
    EXPECT_EQ(pair, skin.look().allViewsCaption.data());
    skin.look().sameCaptionForAllViews = 0;
    ASSERT_TRUE(skin.GetCaptionLook(1, &painted, &pair, &autoHeight, &height));
    EXPECT_TRUE(painted);
    EXPECT_EQ(pair, skin.look().viewCaptions[1].data());
    // Views are numbered 0 to 2, so 3 is refused.
    EXPECT_FALSE(skin.GetCaptionLook(3, &painted, &pair, &autoHeight, &height));
    EXPECT_EQ(BorderStyleToExStyle(3), 0x101u);
    EXPECT_EQ(BorderStyleToWindowStyle(3), 0u);
    EXPECT_EQ(BorderStyleToWindowStyle(1), 0x00800000u);
    EXPECT_EQ(BorderStyleToExStyle(7), 0u);
}

TEST(SkinManager, DeleteSkinRefusesSkinsInUse)
{
    BitmapScope bitmaps;
    TestDesktopServices services;
    CZRO_SkinManager manager(services);
    EXPECT_EQ(manager.GetImageIndex(false), 5);
    ASSERT_TRUE(manager.AddDefaultSkin(nullptr));
    auto *skin = static_cast<CZRO_Skin *>(manager.GetChildAt(0));
    EXPECT_EQ(skin->GetName(), QStringLiteral("Velunor Skin"));
    Panel panel;
    skin->AddDefaultPanel(&panel);
    EXPECT_FALSE(manager.DeleteSkin(skin));
    // The panel is taken away so that the next refusal comes from the cabinets and not from the
    // panel again.
    skin->RemoveDefaultPanel(&panel);
    CZRO_BaseObject cabinets[3];
    for (CZRO_BaseObject &c : cabinets)
        ASSERT_TRUE(manager.AddSkinUser(skin->objectGuid(), &c));
    EXPECT_TRUE(manager.AddSkinUser(CGuid(), &cabinets[0])) << "the null skin registers nothing";
    // An identifier that no skin has is refused. The message below still counts 3 cabinets, so
    // neither of these two calls added a user.
    EXPECT_FALSE(manager.AddSkinUser(CGuid(pf::Guid::createNew()), &cabinets[0]));
    EXPECT_FALSE(manager.DeleteSkin(skin));
    QStringList shown;
    for (const RecordingPrompts::Asked &a : services.recorder.asked) {
        shown << a.prompt.caption + QLatin1Char('|') + a.prompt.text;
        EXPECT_EQ(a.prompt.style, pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION) << "a warning, not an error";
    }
    // One prompt for each refusal, in the order of the two DeleteSkin calls.
    EXPECT_EQ(services.recorder.textIds(), (QList<int> { 52178, 52188 }));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0],
        QStringLiteral("Velunor Desktop Warning!|Skin is used by Panel and cannot be deleted.\nDisassociate "
                       "Skin and try again!"));
    EXPECT_EQ(shown[1],
        QStringLiteral("Velunor Desktop Warning!|This Skin is used in 3 Cabinet(s).\nIt can not be removed "
                       "as long as any "
                       "Cabinet use it!"));
    EXPECT_EQ(manager.children().size(), 1u);
}

TEST(SkinManager, MergeSkinsAddsNewAndOverwritesWhenAsked)
{
    BitmapScope bitmaps;
    CZRO_SkinManager source { vrtest::unpromptedServices() };
    CZRO_SkinManager target { vrtest::unpromptedServices() };
    ASSERT_TRUE(source.AddDefaultSkin(nullptr));
    CZRO_Skin *shared = source.NewSkin(INSERT_LAST, nullptr);
    shared->SetName(QStringLiteral("Shared"), true);
    shared->look().listBorderStyle = 1;
    CZRO_Skin *skipped = source.NewSkin(INSERT_LAST, nullptr);
    skipped->SetIncluded(false, false);

    auto *mine = new CZRO_Skin(nullptr, false);
    // The same identifier under another name: merging matches skins by identifier, not by name.
    mine->setObjectGuid(shared->objectGuid());
    mine->SetName(QStringLiteral("Mine"), true);
    ASSERT_TRUE(target.AddChild(mine, INSERT_LAST));
    // Only the default skin is added. The shared one exists already and is not overwritten, and
    // the skin that is not included does not count.
    EXPECT_EQ(target.MergeSkins(&source, false), 1);
    EXPECT_EQ(target.children().size(), 2u);
    EXPECT_EQ(mine->GetName(), QStringLiteral("Mine"));
    Panel panel;
    mine->AddPanel(&panel);
    // Now both included skins exist in the target and are overwritten, hence 2. The skin object is
    // kept and refilled, so mine stays valid and its panel is told once.
    EXPECT_EQ(target.MergeSkins(&source, true), 2);
    EXPECT_EQ(mine->GetName(), QStringLiteral("Shared"));
    EXPECT_EQ(mine->look().listBorderStyle, 1);
    EXPECT_EQ(panel.told, 1);
    EXPECT_EQ(target.MergeSkins(nullptr, true), -1);
}
