// The library's address, file-name and menu helpers: where a script part
// starts, which texts are addresses, the file names made from page titles,
// and the menu merge and renumbering rules.

#include "view/previewer/ViewFunctions.h"

#include "platform/ui/menu/Menu.h"

#include <gtest/gtest.h>

namespace {

namespace mf = pf::ui::mf;
using pf::ui::Menu;

TEST(ViewFunctions, ScriptPartsOfAddresses)
{
    // The three helpers look for the same "javascript:" but answer differently: the text in front
    // of it, the text from it to the end, and whether it stands at position 0.
    struct Case
    {
        const char *text;
        const char *stripped;
        const char *script;
        bool begins;
    };
    // In the second case the script begins at index 11. The stripped text is the first 10
    // characters, so the blank at index 10 goes too. With the script at position 0 nothing is
    // stripped, and a caller has to ask BeginsWithScript to tell that text from an address.
    const Case cases[] = {
        { "http://x/a", "http://x/a", "", false },
        { "http://x/a javascript:go()", "http://x/a", "javascript:go()", false },
        { "javascript:go()", "javascript:go()", "javascript:go()", true },
        // At position 1 there is no separator in front: the text stays.
        { " javascript:go()", " javascript:go()", "javascript:go()", false },
        { "word javascript:", "word", "javascript:", false },
        // Case counts: this is no script.
        { "http://x JavaScript:go()", "http://x JavaScript:go()", "", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(vrview::StripScriptPart(text), QLatin1String(c.stripped));
        EXPECT_EQ(vrview::GetScriptPart(text), QLatin1String(c.script));
        EXPECT_EQ(vrview::BeginsWithScript(text), c.begins);
    }
}

TEST(ViewFunctions, AddressesFileNamesAndExtensions)
{
    // Only the scheme decides, in any case and with either kind of slash. A bare host name or a
    // local path is no address.
    const std::pair<const char *, bool> schemes[] = {
        { "HTTP://x/a", true },
        { "file:\\\\host\\a", true },
        { "https://x/", true }, // a secure page is an address too
        { "about:blank", true },
        { "example.org/a", false },
        { "/tmp/a.htm", false },
        { "", false },
    };
    for (const auto &[text, address] : schemes)
        EXPECT_EQ(vrview::HasUrlScheme(QString::fromLatin1(text)), address) << text;

    // Each forbidden character becomes a dash of its own, so ">:" gives two. The line end is
    // dropped and leaves no dash.
    EXPECT_EQ(
        vrview::MakeFileNameText(QStringLiteral("<a>:b\"c/d\\e|f\r\n")), QStringLiteral("-a--b-c-d-e-f"));

    // The empty third entry ends the search, so ".png" behind it is never reached.
    const QStringList pictures { QStringLiteral(".bmp"), QStringLiteral(".gif"), QString(),
        QStringLiteral(".png") };
    EXPECT_TRUE(vrview::ExtensionInList(QStringLiteral("/a/B.GIF"), pictures));
    EXPECT_FALSE(vrview::ExtensionInList(QStringLiteral("/a/b.png"), pictures))
        << "the empty text ends the list";
    EXPECT_FALSE(vrview::ExtensionInList(QStringLiteral("/a/gif"), pictures)) << "no extension";
}

TEST(ViewFunctions, MenuCommandsAreNumberedFromOneLastItemFirst)
{
    Menu menu;
    menu.append(mf::STRING, 700, QStringLiteral("a"));
    menu.appendSeparator();
    auto sub = std::make_unique<Menu>();
    sub->append(mf::STRING, 710, QStringLiteral("b"));
    sub->append(mf::STRING, 0, QStringLiteral("no id"));
    // The menu owns the submenu from here on and sub is empty, so the checks below reach it
    // through itemAt(2).
    menu.append(mf::POPUP, 0, QStringLiteral("sub"), std::move(sub));
    menu.append(mf::STRING, 720, QStringLiteral("c"));
    std::vector<pf::u32> ids;
    // Every numbering of a whole menu starts from -1. The walk runs backwards and enters submenus
    // on its way: 720 becomes 1, 710 becomes 2, 700 becomes 3. ids[n - 1] then holds the former id
    // of the item now numbered n, which leads from a new number back to the original command.
    int counter = -1;
    EXPECT_EQ(vrview::NumberMenuCommands(&menu, &ids, &counter), 3);
    EXPECT_EQ(ids, (std::vector<pf::u32> { 720, 710, 700 }));
    EXPECT_EQ(menu.itemAt(3)->id, 1u);
    EXPECT_EQ(menu.itemAt(2)->subMenu->itemAt(0)->id, 2u);
    EXPECT_EQ(menu.itemAt(2)->subMenu->itemAt(1)->id, 0u) << "an item without id keeps none";
    EXPECT_EQ(menu.itemAt(0)->id, 3u);

    Menu bare;
    bare.appendSeparator();
    bare.append(mf::STRING, 0, QStringLiteral("x"));
    counter = -1;
    // ids still holds three entries from the call above, so it must be emptied even when there is
    // nothing to number.
    EXPECT_EQ(vrview::NumberMenuCommands(&bare, &ids, &counter), 0);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(bare.itemAt(1)->id, 0u);
}

// The items of each merge as text: "-" a separator, else "id text".
QStringList shape(const Menu &menu)
{
    QStringList out;
    for (int i = 0; i < menu.count(); ++i) {
        const Menu::Item *item = menu.itemAt(i);
        out << (item->isSeparator() ? QStringLiteral("-")
                                    : QStringLiteral("%1 %2").arg(item->id).arg(item->text));
    }
    return out;
}

TEST(ViewFunctions, MergedMenusKeepTheirOrderWithoutDoubledSeparators)
{
    struct Case
    {
        const char *what;
        const char *source; // "-" a separator, else "id:text"
        // The index in the target where the first copied item goes; -1 appends.
        int position;
        // With 1 the copied items are set off by separators, but none is put at the top of the
        // menu or next to one already there.
        pf::u32 flags;
        // The limit applies to the id after the offset is added: with 115, item 20 becomes 120 and
        // is left out.
        pf::u32 highest;
        QStringList shape;
        // One more than the highest id given out, so it can serve as the offset of a following
        // merge. Items left out do not count: with only 110 copied it is 111.
        pf::u32 next;
    };
    const Case cases[] = {
        { "middle", "10:x 20:y -", 1, 0, 0x7FFF, { "1 A", "110 x", "120 y", "-", "2 B" }, 121 },
        { "middle with separators", "10:x 20:y -", 1, 1, 0x7FFF, { "1 A", "-", "110 x", "120 y", "-", "2 B" },
            121 },
        { "top with separators", "10:x 20:y -", 0, 1, 0x7FFF, { "110 x", "120 y", "-", "1 A", "2 B" }, 121 },
        { "end: a separator after the last item is not copied", "10:x 20:y -", -1, 0, 0x7FFF,
            { "1 A", "2 B", "110 x", "120 y" }, 121 },
        { "a leading separator at the top goes", "- 10:x", 0, 0, 0x7FFF, { "110 x", "1 A", "2 B" }, 111 },
        { "ids above the highest left out", "10:x 20:y -", 1, 0, 115, { "1 A", "110 x", "-", "2 B" }, 111 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A merge changes its target, so each case starts again from A and B.
        Menu target;
        target.append(mf::STRING, 1, QStringLiteral("A"));
        target.append(mf::STRING, 2, QStringLiteral("B"));
        Menu source;
        // Blanks part the items, so an item's text in the table cannot contain one.
        for (const QString &item : QString::fromLatin1(c.source).split(QLatin1Char(' '))) {
            if (item == QLatin1String("-")) {
                source.appendSeparator();
                continue;
            }
            const QStringList parts = item.split(QLatin1Char(':'));
            source.append(mf::STRING, parts[0].toUInt(), parts[1]);
        }
        EXPECT_EQ(vrview::CopyMenuItems(&target, &source, c.position, 100, c.highest, c.flags), c.next);
        EXPECT_EQ(shape(target), c.shape);
    }
    Menu source;
    source.append(mf::STRING, 1, QStringLiteral("x"));
    EXPECT_EQ(vrview::CopyMenuItems(nullptr, &source, 0, 50, 0x7FFF, 0), 50u) << "no menu: the offset";
}

} // namespace
