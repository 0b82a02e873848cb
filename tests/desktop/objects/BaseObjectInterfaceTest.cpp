// What the companion libraries and item lists see of a desktop object: the
// COM-style interface with its reference rules, the kind test over a subtree,
// the item interface, the texts and icons, and the type-code table.

#include "tests/support/GTestQt.h"

#include "ObjectTestSupport.h"

#include "desktop/objects/ObjectTypes.h"
#include "platform/com/ComPtr.h"

#include <cstring>

using namespace objtest;

namespace {

// {00000000-0000-0000-C000-000000000046} is IUnknown; this one is no
// interface of a desktop object.
constexpr pf::Guid kOtherIid { 0x48A31AC2, 0xBE9D, 0x11D6, 0xB6, 0xEF, 0x00, 0x80, 0xC6, 0xFF, 0x39, 0x28 };

struct QueryCase
{
    const char *name;
    pf::Guid iid;
    pf::HResult result;
    // True when the query must hand out the object itself; the reference count is then expected to
    // go from 1 to 2, otherwise to stay at 1.
    bool same;
};

class QueryInterface : public ::testing::TestWithParam<QueryCase>
{
};

TEST_P(QueryInterface, AnswersItsTwoIidsAndCountsTheReference)
{
    const QueryCase &c = GetParam();
    Root root;
    auto *o = new Item(&root, QStringLiteral("o"));
    void *out = reinterpret_cast<void *>(quintptr(1)); // must be overwritten
    EXPECT_EQ(o->QueryInterface(c.iid, &out), c.result);
    // The object is cast to its interface before it becomes a void pointer, since a base part may
    // lie at another address than the whole Item. On refusal the pointer must be null, not left at
    // the 1 it started with.
    EXPECT_EQ(out, c.same ? static_cast<void *>(static_cast<IDesktopObject *>(o)) : nullptr);
    EXPECT_EQ(o->referenceCount(), c.same ? 2u : 1u);
    if (c.same) {
        // A successful query took a reference, which is given back here so that the root's
        // reference is the last one when the root deletes its children.
        EXPECT_EQ(static_cast<IDesktopObject *>(out)->Release(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Iids, QueryInterface,
    ::testing::Values(QueryCase { "unknown", pf::IID_IUnknown, pf::S_OK, true },
        QueryCase { "desktopObject", IID_IDesktopObject, pf::S_OK, true },
        QueryCase { "other", kOtherIid, pf::E_NOINTERFACE, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DesktopObjectReferences, IidAndResultNumbersAreTheWindowsOnes)
{
    EXPECT_EQ(
        IID_IDesktopObject.toRegistryString(), QStringLiteral("{EB82B283-6F59-11D2-BBD3-00A0247CA574}"));
    EXPECT_EQ(pf::u32(pf::E_NOINTERFACE), 0x80004002u);
    // This object lives on the stack with a count of 1. Its last reference must not be released,
    // because reaching 0 runs delete on it.
    Item o(nullptr, QStringLiteral("o"));
    EXPECT_EQ(o.QueryInterface(IID_IDesktopObject, nullptr), pf::E_INVALIDARG);
}

TEST(DesktopObjectReferences, ReleaseOfTheLastReference_DeletesAndLeavesTheParent)
{
    Root root;
    bool ended = false;
    // The type code 19 is the default, spelled out to reach the fourth parameter: the flag that
    // Item's destructor sets.
    auto *o = new Item(&root, QStringLiteral("o"), 19, &ended);
    new Item(&root, QStringLiteral("p"));
    EXPECT_EQ(o->referenceCount(), 1u) << "the owner's reference";
    EXPECT_EQ(o->AddRef(), 2u);
    EXPECT_EQ(o->Release(), 1u);
    EXPECT_FALSE(ended);
    // The count went 1, 2, 1 and now 0. The object deletes itself inside this call, so o must not
    // be used afterwards; the flag lives outside it for that reason.
    EXPECT_EQ(o->Release(), 0u);
    EXPECT_TRUE(ended);
    // The object took itself out of the child list as it ended. If it had stayed there, the root's
    // destructor would meet a dangling pointer.
    EXPECT_EQ(namesOf(root), QStringList { "p" });
}

// An owner that deletes an object a client still holds gives up its own
// reference instead: the client keeps a live object outside the tree.
TEST(DesktopObjectReferences, OwnerDelete_WhileAClientHoldsIt_LeavesTheClientALiveObject)
{
    Root root;
    bool ended = false;
    auto *o = new Item(&root, QStringLiteral("held"), 19, &ended);
    new Item(o, QStringLiteral("child"));
    IDesktopObject *client = nullptr;
    // An ASSERT, because the rest of the test calls through this pointer. From here on the count
    // is 2: the owner's reference and the client's.
    ASSERT_EQ(o->QueryInterface(IID_IDesktopObject, reinterpret_cast<void **>(&client)), pf::S_OK);

    // The count drops from 2 to 1, so the object leaves the root's child list but is not
    // destroyed. With no client it would have dropped to 0 and ended here.
    CZRO_BaseObject::deleteOwned(o);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(root.HasChildren());
    char name[16] = {};
    EXPECT_EQ(client->GetName(name, sizeof name), pf::S_OK);
    EXPECT_STREQ(name, "held");
    // The pointer starts as a non-null marker, to show that GetParent clears it even though the
    // call fails for an object without a parent.
    IDesktopObject *parent = reinterpret_cast<IDesktopObject *>(quintptr(1));
    EXPECT_EQ(client->GetParent(&parent), pf::E_FAIL);
    EXPECT_EQ(parent, nullptr);
    // Leaving the tree does not strip the held object of its own subtree: the child created above
    // is still below it.
    EXPECT_EQ(client->GetChildCount(), 1);

    EXPECT_EQ(client->Release(), 0u);
    EXPECT_TRUE(ended);
}

TEST(DesktopObjectReferences, DeleteAllChildren_LeavesHeldChildrenToTheirClients)
{
    bool ended = false;
    // Declared outside the block so that it outlives the root, whose destructor deletes the
    // children while this pointer still holds one.
    pf::ComPtr<IDesktopObject> kept;
    {
        Root root;
        auto *o = new Item(&root, QStringLiteral("o"), 19, &ended);
        // AddRef raises the count to 2 and adopt takes that reference over without adding another.
        // If adopt added one, the count would still be 1 after reset and the object would not end.
        o->AddRef();
        kept = pf::ComPtr<IDesktopObject>::adopt(o);
    }
    EXPECT_FALSE(ended) << "the root ended, the client's object did not";
    kept.reset();
    EXPECT_TRUE(ended);
}

// ---- names, identities, icons

struct NameCase
{
    const char *name;
    QString objectName;
    int size;
    pf::HResult result;
    // The expected buffer text, or null when the buffer must stay untouched. An empty name lies
    // between the two: the call returns E_FAIL, yet the terminator is written, so the text is "".
    const char *copied;
};

class GetNameBuffer : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(GetNameBuffer, CopiesOnlyAWholeNameWithItsTerminator)
{
    const NameCase &c = GetParam();
    Item o(nullptr, c.objectName);
    char buffer[32];
    // The filler tells a buffer that was left alone from one that received an empty string. Its 32
    // bytes match the largest size in the case table, so a size passed to GetName does not exceed
    // the real buffer.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(o.GetName(buffer, c.size), c.result);
    if (c.copied)
        EXPECT_STREQ(buffer, c.copied);
    else
        EXPECT_EQ(buffer[0], '#') << "nothing is written on failure";
}

// Sizes count bytes and include the terminator: "Work" needs 4 + 1 = 5, so 5 succeeds and 4 fails
// with no shortened copy.
INSTANTIATE_TEST_SUITE_P(Sizes, GetNameBuffer,
    ::testing::Values(NameCase { "fits", QStringLiteral("Work"), 5, pf::S_OK, "Work" },
        NameCase { "roomy", QStringLiteral("Work"), 32, pf::S_OK, "Work" },
        NameCase { "noRoomForTerminator", QStringLiteral("Work"), 4, pf::E_FAIL, nullptr },
        NameCase { "emptyName", QString(), 32, pf::E_FAIL, "" },
        // "Zoë" is 4 bytes of UTF-8.
        NameCase { "utf8Bytes", QStringLiteral("Zoë"), 4, pf::E_FAIL, nullptr },
        NameCase { "utf8Fits", QStringLiteral("Zoë"), 5, pf::S_OK, "Zo\xC3\xAB" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DesktopObjectInterface, CopyName_WithoutBufferGivesTheLength)
{
    Item o(nullptr, QStringLiteral("Zoë"));
    // The length is in UTF-8 bytes without the terminator: one each for Z and o, two for the last
    // letter. A caller therefore has to allocate one byte more, which is why the 4-byte buffer
    // below is refused with -1.
    EXPECT_EQ(o.CopyName(nullptr, 0, 0), 4);
    char b[4];
    EXPECT_EQ(o.CopyName(b, 4, 0), -1);
}

TEST(DesktopObjectInterface, GuidsAndNullOutPointers)
{
    // Declared before the object, so it is destroyed after it. The store registers itself with the
    // object class in its constructor, and the object gives its icon use back to that store when
    // it ends.
    FakeIconStore icons;
    const CGuid own = guidOf(0x10);
    // SetIconGuid turns an icon the store does not know into the null GUID, so the icon has to be
    // made known first.
    icons.know(own);
    Item o(nullptr, QStringLiteral("o"));
    o.setObjectGuid(guidOf(0x20));
    o.SetIconGuid(own);
    pf::Guid g;
    EXPECT_EQ(o.GetGuid(&g), pf::S_OK);
    EXPECT_EQ(CGuid(g), guidOf(0x20));
    EXPECT_EQ(o.GetIconGuid(&g), pf::S_OK);
    EXPECT_EQ(CGuid(g), own);
    EXPECT_EQ(o.GetGuid(nullptr), pf::E_INVALIDARG);
    EXPECT_EQ(o.GetIconGuid(nullptr), pf::E_INVALIDARG);
    EXPECT_EQ(o.GetParent(nullptr), pf::E_INVALIDARG);
}

TEST(DesktopObjectInterface, ChildrenAndParent_AreBorrowedPointers)
{
    Root root;
    auto *a = new Item(&root, QStringLiteral("a"));
    auto *b = new Item(&root, QStringLiteral("b"));
    IDesktopObject &top = root;
    EXPECT_EQ(top.GetChildCount(), 2);
    struct Case
    {
        int index;
        pf::HResult result;
        IDesktopObject *child;
    };
    // Valid indexes run from 0 to the child count less one. With two children, -1 and 2 lie just
    // outside and must give E_FAIL and a null pointer.
    for (const Case &c : { Case { 0, pf::S_OK, a }, Case { 1, pf::S_OK, b }, Case { -1, pf::E_FAIL, nullptr },
             Case { 2, pf::E_FAIL, nullptr } }) {
        IDesktopObject *out = reinterpret_cast<IDesktopObject *>(quintptr(1));
        EXPECT_EQ(top.GetChild(c.index, &out), c.result) << c.index;
        EXPECT_EQ(out, c.child) << c.index;
    }
    IDesktopObject *parent = nullptr;
    EXPECT_EQ(static_cast<IDesktopObject *>(b)->GetParent(&parent), pf::S_OK);
    EXPECT_EQ(parent, static_cast<IDesktopObject *>(&root));
    // The pointer still holds the root from the call before, so the null expected next proves that
    // a failing GetParent overwrites it.
    EXPECT_EQ(top.GetParent(&parent), pf::E_FAIL);
    EXPECT_EQ(parent, nullptr);
    // GetChild and GetParent handed out pointers without counting them. A caller must not Release
    // such a pointer, since that would give up the owner's reference.
    EXPECT_EQ(a->referenceCount(), 1u) << "no reference was added";
    EXPECT_EQ(root.referenceCount(), 1u);
}

// ---- the kind test over a subtree

struct KindCase
{
    const char *name;
    // A category in the high bits joined with kinds in the low ones: 0x20000401 asks for sections
    // of kind 0x400 or of kind 0x001.
    pf::u32 mask;
    bool none;
};

class HasNoneOfKind : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(HasNoneOfKind, MatchesCategoryAndOneKindBitAnywhereBelow)
{
    const KindCase &c = GetParam();
    // cabinet > drawer > two sections, one of the RSS container kind.
    Root root;
    auto *cabinet = new Item(&root, QStringLiteral("cab"));
    cabinet->kindFlags = 0x80000000u;
    auto *drawer = new Item(cabinet, QStringLiteral("drawer"));
    drawer->kindFlags = 0x40000000u;
    auto *web = new Item(drawer, QStringLiteral("web"));
    web->kindFlags = 0x20000001u;
    auto *rss = new Item(drawer, QStringLiteral("rss"));
    rss->kindFlags = 0x20000400u;
    // The search starts at the root, and the sections lie three levels below it. The method
    // answers with a number, nonzero for "none found", so it is compared with 0 before it meets
    // the bool.
    EXPECT_EQ(root.HasNoneOfKind(c.mask) != 0, c.none);
}

// Category and kind must match in the same object. 0x20000400 finds the rss section; 0x10000400
// shares bit 0x400 with it but not the category; 0x20000002 has the sections' category but a kind
// bit neither of them carries.
INSTANTIATE_TEST_SUITE_P(Masks, HasNoneOfKind,
    ::testing::Values(KindCase { "rssContainerSection", 0x20000400u, false },
        KindCase { "anyOfTwoSectionKinds", 0x20000401u, false },
        KindCase { "sectionKindNobodyHas", 0x20000002u, true },
        // A category alone (no kind bit) matches nothing.
        KindCase { "cabinetCategoryWithoutKindBits", 0x80000000u, true },
        KindCase { "kindBitOfAnotherCategory", 0x10000400u, true },
        KindCase { "unusedCategory", 0x00100400u, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DesktopObjectInterface, HasNoneOfKind_OfAPlainObjectIsAlwaysTrue)
{
    CZRO_BaseObject plain(nullptr);
    // The masks go from no bits to every bit, so a plain object without children is shown to match
    // nothing whatever is asked.
    for (pf::u32 mask : { 0u, 0xFFFFFFFFu, 0x20000400u })
        EXPECT_NE(plain.HasNoneOfKind(mask), 0) << mask;
}

// ---- icons and the item interface

class DefaultIconItem : public Item
{
public:
    using Item::Item;
    // Answers from a field, so a test can give the kind an icon or leave it without one; a
    // default-constructed CGuid stands for no icon.
    CGuid GetDefaultIconGuid() const override { return defaultIcon; }
    CGuid defaultIcon;
};

struct IconCase
{
    const char *name;
    bool ownIcon;
    bool kindHasDefault;
    bool useDefault;
    bool hasIcon;
    const char *shown; // "own", "default" or "none"
};

class EffectiveIcon : public ::testing::TestWithParam<IconCase>
{
};

TEST_P(EffectiveIcon, IconShownAndHasIconFollowTheDefaultFlag)
{
    const IconCase &c = GetParam();
    FakeIconStore icons;
    const CGuid own = guidOf(0x10), kind = guidOf(0x30);
    // The kind's icon is not made known to the store. It is still shown and reported by HasIcon,
    // so using a default does not depend on a use count there.
    icons.know(own);
    DefaultIconItem o(nullptr, QStringLiteral("o"));
    if (c.kindHasDefault)
        o.defaultIcon = kind;
    if (c.ownIcon)
        o.SetIconGuid(own);
    // This must follow SetIconGuid, because setting an own icon switches the default flag off
    // again.
    o.SetUseDefaultIcon(c.useDefault);
    // Held as a QByteArray so that the comparisons below look at the characters and not at the
    // addresses of two literals.
    const QByteArray shown = c.shown;
    const CGuid expected = shown == "own" ? own : shown == "default" ? kind : CGuid();
    EXPECT_EQ(o.GetIconGuid(), expected);
    EXPECT_EQ(o.HasIcon(), c.hasIcon);
    // Switching to the kind's icon gives the own icon's use back.
    EXPECT_EQ(icons.uses(own), c.ownIcon && !c.useDefault ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Icons, EffectiveIcon,
    ::testing::Values(IconCase { "own", true, true, false, true, "own" },
        IconCase { "defaultReplacesOwn", true, true, true, true, "default" },
        IconCase { "defaultOfAKindWithout", false, false, true, false, "none" },
        IconCase { "none", false, true, false, false, "none" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DesktopObjectInterface, SetIconGuid_RecountsAndRefusesUnknownIcons)
{
    FakeIconStore icons;
    const CGuid a = guidOf(0x10), b = guidOf(0x20), unknown = guidOf(0x90);
    icons.know(a);
    icons.know(b);
    Item o(nullptr, QStringLiteral("o"));
    // The flag is set first so that the next call has something to switch off.
    o.SetUseDefaultIcon(true);
    o.SetIconGuid(a);
    EXPECT_FALSE(o.GetUseDefaultIcon()) << "an own icon ends the default";
    o.SetIconGuid(a);
    EXPECT_EQ(icons.uses(a), 1) << "the same icon again takes no second use";
    o.SetIconGuid(b);
    EXPECT_EQ(icons.uses(a), 0);
    EXPECT_EQ(icons.uses(b), 1);
    // An unknown icon is not merely ignored: the use of the former icon is given back and the
    // object ends up with the null GUID.
    o.SetIconGuid(unknown);
    EXPECT_EQ(o.ownIconGuid(), CGuid());
    EXPECT_EQ(icons.uses(b), 0);

    Item copy(nullptr, QString());
    o.SetIconGuid(a);
    copy.CopyFrom(&o);
    // CopyFrom takes a use of its own, one for the original and one for the copy. Without it, the
    // first of the two to end would give back the other's use.
    EXPECT_EQ(icons.uses(a), 2);
}

TEST(DesktopObjectInterface, DrawIcon_CentresTheIconInTheRectangle)
{
    FakeIconStore icons;
    const CGuid icon = guidOf(0x10);
    icons.know(icon);
    Item o(nullptr, QStringLiteral("o"));
    const IDesktopObjectItem &item = o;
    item.DrawIcon(nullptr, QRect(10, 20, 41, 40), true);
    EXPECT_TRUE(icons.draws.empty()) << "nothing for a null icon";
    o.SetIconGuid(icon);
    // Large icons are 32 pixels wide. The 41-pixel width leaves 9 spare pixels, halved by integer
    // division to 4, so x is 14; the height of 40 leaves 8, so y is 24.
    item.DrawIcon(nullptr, QRect(10, 20, 41, 40), true);
    item.DrawIcon(nullptr, QRect(0, 0, 21, 21), false);
    ASSERT_EQ(icons.draws.size(), 2u);
    EXPECT_EQ(icons.draws[0].x, 10 + (41 - 32) / 2);
    EXPECT_EQ(icons.draws[0].y, 20 + (40 - 32) / 2);
    EXPECT_TRUE(icons.draws[0].large);
    EXPECT_EQ(icons.draws[0].style, IObjectIconStore::drawTransparent);
    EXPECT_FALSE(icons.draws[0].disabled);
    // A small icon in a 21-pixel rectangle: with a width of 16, (21 - 16) / 2 rounds down to 2.
    EXPECT_EQ(icons.draws[1].x, 2);
    EXPECT_FALSE(icons.draws[1].large);
    EXPECT_EQ(item.GetItemIndex(), -1);
}

// ---- texts

TEST(DesktopObjectTexts, DisplayNameDescriptionAndCaptionRules)
{
    Item o(nullptr, QStringLiteral("Name"));
    EXPECT_EQ(o.GetDisplayName(), QStringLiteral("Name"));
    // The description takes the strongest text present. The steps below raise it one rank at a
    // time: caption over name, tooltip over caption, comment over tooltip.
    EXPECT_EQ(o.GetDescription(), QStringLiteral("Name"));
    o.SetCaption(QStringLiteral("  Cap  "));
    EXPECT_EQ(o.GetDisplayName(), QStringLiteral("Cap"));
    o.SetCaption(QString());
    EXPECT_EQ(o.caption(), QStringLiteral("Cap")) << "an empty text changes nothing";
    EXPECT_EQ(o.GetDescription(), QStringLiteral("Cap"));
    o.SetTooltip(QStringLiteral("Tip"));
    EXPECT_EQ(o.GetDescription(), QStringLiteral("Tip"));
    o.setComment(QStringLiteral("Note"));
    EXPECT_EQ(o.GetDescription(), QStringLiteral("Note"));
    EXPECT_EQ(static_cast<const IDesktopObjectItem &>(o).GetComment(), QStringLiteral("Note"));
    // The setters above may have marked the object, so the flag is cleared to make the next
    // SetCaption the sole possible cause.
    o.ClearModified(false);
    o.SetCaption(QStringLiteral("Other"));
    EXPECT_FALSE(o.IsModified(false)) << "captions do not mark the object";
}

struct ShortCase
{
    const char *name;
    QString display;
    QString tooltip;
    // The limit in characters, with the three dots counted in; 0 means no limit.
    int maxLength;
    bool cut;
    QString text;
    QString tip;
};

class ShortDisplayName : public ::testing::TestWithParam<ShortCase>
{
};

TEST_P(ShortDisplayName, CutsLongLabelsAndPutsTheWholeTextInTheTip)
{
    const ShortCase &c = GetParam();
    Item o(nullptr, c.display);
    // With synchronising on, the tooltip would follow the name, and the cases that expect an empty
    // tip would not hold.
    o.setSynchronizeTooltip(false);
    if (!c.tooltip.isEmpty())
        o.SetTooltip(c.tooltip);
    QString text, tip;
    EXPECT_EQ(o.GetShortDisplayName(text, tip, c.maxLength), c.cut);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(tip, c.tip);
}

// A cut keeps the limit less three characters and adds the dots: "Documents" at 7 gives "Docu...".
// At 6, "My Documents" keeps "My ", loses the blank and ends as "My...". The tip is the whole
// text, a separator and the tooltip. The separator stays when the tooltip is empty, and a tooltip
// equal to the text is not repeated.
INSTANTIATE_TEST_SUITE_P(Lengths, ShortDisplayName,
    ::testing::Values(ShortCase { "noLimit", QStringLiteral("Documents"), QString(), 0, false,
                          QStringLiteral("Documents"), QString() },
        ShortCase { "fits", QStringLiteral("Docs"), QStringLiteral("t"), 4, false, QStringLiteral("Docs"),
            QStringLiteral("t") },
        ShortCase { "cut", QStringLiteral("Documents"), QStringLiteral("All files"), 7, true,
            QStringLiteral("Docu..."), QStringLiteral("Documents\n\rAll files") },
        // A limit below 5 counts as 5: two characters and the dots.
        ShortCase { "minimumFive", QStringLiteral("Documents"), QString(), 3, true, QStringLiteral("Do..."),
            QStringLiteral("Documents\n\r") },
        ShortCase { "trailingBlankTrimmed", QStringLiteral("My Documents"), QStringLiteral("My Documents"), 6,
            true, QStringLiteral("My..."), QStringLiteral("My Documents") }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DesktopObjectTexts, DisplaySettings_OnlyTheFiveColours)
{
    Item o(nullptr, QString());
    // Kinds 1 to 5 are the valid ones, and -1 is what an unset colour reads as. Kinds 0 and 6,
    // just outside, ignore a write and also read as -1.
    for (int kind = 1; kind <= 5; ++kind) {
        EXPECT_EQ(o.GetDisplaySetting(kind), -1);
        o.SetDisplaySetting(kind, kind * 0x111111);
    }
    o.SetDisplaySetting(0, 7);
    o.SetDisplaySetting(6, 7);
    EXPECT_EQ(o.GetDisplaySetting(0), -1);
    EXPECT_EQ(o.GetDisplaySetting(6), -1);
    EXPECT_EQ(o.GetDisplaySetting(5), 0x555555);
}

TEST(DesktopObjectTexts, AssignmentCopiesDataNotTreeOrType)
{
    Root root;
    auto *source = new Item(&root, QStringLiteral("src"), 19);
    source->setComment(QStringLiteral("c"));
    source->SetDisplaySetting(2, 0x123456);
    // The type code differs from the source's 19 on purpose, so that an assignment which copied
    // the type would show.
    Item target(nullptr, QStringLiteral("t"), 25);
    target.ClearModified(false);
    target = *source;
    EXPECT_EQ(target.GetName(), QStringLiteral("src"));
    // The GUID counts as data, so after an assignment both objects carry the same identity.
    // Item::Clone sets the GUID anew after its CopyFrom for this reason.
    EXPECT_EQ(target.objectGuid(), source->objectGuid());
    EXPECT_EQ(target.comment(), QStringLiteral("c"));
    EXPECT_EQ(target.GetDisplaySetting(2), 0x123456);
    EXPECT_EQ(target.GetTypeCode(), 25);
    EXPECT_EQ(target.parentObject(), nullptr);
    EXPECT_FALSE(target.IsModified(false));
}

// ---- type codes

TEST(ObjectTypes, TableIsAscendingAndSkipsTheUnusedCodes)
{
    const auto table = objectTypeTable();
    ASSERT_FALSE(table.empty());
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].code, table[i].code);
    for (int unused : { 10, 12, 22, 28, 49, -1 })
        EXPECT_EQ(findObjectType(unused), nullptr) << unused;
    EXPECT_EQ(table.back().code, 48);
}

TEST(ObjectTypes, TemplatesSitAtTheirFixedOffsets)
{
    struct Case
    {
        // The template's code is the object's code plus the offset: 1 + 20 = 21, 9 + 8 = 17, 29 +
        // 1 = 30. The entry found there must name the object's code in templateOf.
        int object, offset;
    };
    for (const Case &c : { Case { 1, 20 }, Case { 2, 21 }, Case { 9, 8 }, Case { 11, 7 }, Case { 19, 1 },
             Case { 25, 1 }, Case { 29, 1 } }) {
        const ObjectTypeInfo *t = findObjectType(c.object + c.offset);
        ASSERT_NE(t, nullptr) << c.object;
        EXPECT_EQ(t->templateOf, c.object);
        EXPECT_STREQ(t->className, findObjectType(c.object)->className);
    }
}

struct TypeTextCase
{
    int code;
    const char *text;
    ObjectTypeInfo::TextRole role;
};

class ObjectTypeText : public ::testing::TestWithParam<TypeTextCase>
{
};

TEST_P(ObjectTypeText, ComesFromTheStringTable)
{
    const TypeTextCase &c = GetParam();
    EXPECT_EQ(objectTypeText(c.code), QString::fromUtf8(c.text));
    // An unknown code gives a null pointer, so this check has to stop the test before the role is
    // read through it.
    ASSERT_NE(findObjectType(c.code), nullptr);
    EXPECT_EQ(findObjectType(c.code)->role, c.role);
}

// Code 0 has a table entry but no text, which differs from an unused code with no entry. The cases
// are named by number because the texts hold blanks and signs that a test name may not contain.
INSTANTIATE_TEST_SUITE_P(Codes, ObjectTypeText,
    ::testing::Values(TypeTextCase { 0, "", ObjectTypeInfo::NoText },
        TypeTextCase { 6, "Cabinet Manager", ObjectTypeInfo::ObjectName },
        TypeTextCase { 7, "Desktop Manager", ObjectTypeInfo::ObjectName },
        TypeTextCase { 14, "* Desktop Settings", ObjectTypeInfo::ObjectName },
        TypeTextCase { 19, "Cabinet", ObjectTypeInfo::KindName },
        TypeTextCase { 20, "Cabinet Template", ObjectTypeInfo::KindName },
        TypeTextCase { 27, "* Current Desktop", ObjectTypeInfo::ObjectName },
        TypeTextCase { 30, "State Template", ObjectTypeInfo::KindName },
        TypeTextCase { 36, "Drag&Drop", ObjectTypeInfo::ObjectName },
        TypeTextCase { 47, "RSS Manager", ObjectTypeInfo::ObjectName },
        TypeTextCase { 48, "Search Manager", ObjectTypeInfo::ObjectName }),
    [](const auto &info) { return "code" + std::to_string(info.param.code); });

TEST(ObjectTypes, StateKindsAreThreeTypes)
{
    // The comparison goes by type code. The template 30 belongs to 29 and shares its class name,
    // but still counts as a type of its own.
    Item current(nullptr, QString(), 27), saved(nullptr, QString(), 29), tmpl(nullptr, QString(), 30);
    Item saved2(nullptr, QString(), 29);
    EXPECT_FALSE(current.IsSameType(&saved));
    EXPECT_FALSE(saved.IsSameType(&tmpl));
    EXPECT_TRUE(saved.IsSameType(&saved2));
}

} // namespace
