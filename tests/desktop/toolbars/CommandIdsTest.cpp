// The named command ids: the header the build writes from the command menu,
// the id list and the command strings, and the rewrite of numbers into names.

#include "commands/CommandIds.h"
#include "desktop/toolbars/MenuResources.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include <QFile>

#include <gmock/gmock.h>

namespace {

// Outcome of one generator run. rc stays -1 until the tool has returned, and header stays empty
// when no header file could be read, which is how the refusal test sees that nothing was written.
struct GenRun
{
    int rc = -1;
    std::string err;
    std::string header;
};

// Runs the generator over a menu, an id list and one string table.
GenRun generate(const char *menu, const char *ids, const char *strings)
{
    // The folder lasts as long as this object, so the header is read into the result before the
    // function returns.
    vrtest::TempDir dir;
    const QString menuFile = dir.file(QStringLiteral("T.menu"));
    const QString idsFile = dir.file(QStringLiteral("T.ids"));
    const QString table = dir.file(QStringLiteral("T.strings"));
    vrtest::writeFileBytes(menuFile, menu);
    vrtest::writeFileBytes(idsFile, ids);
    vrtest::writeFileBytes(table, strings);
    // The "commands" folder is not created here; the generator gets a path whose parent does not
    // exist yet.
    const QString out = dir.file(QStringLiteral("commands/CommandIds.h"));
    QByteArray stdErr;
    GenRun run;
    // The string table is passed as path and name joined by a colon. The name "Tab" returns in the
    // output as the include of "strings/Tab.h".
    run.rc = vrtest::runTool(QStringLiteral(VR_PYTHON3),
        { QStringLiteral(VR_COMMAND_IDS_SCRIPT), out, QStringLiteral("--menu"), menuFile,
            QStringLiteral("--ids"), idsFile, QStringLiteral("--strings"), table + QStringLiteral(":Tab") },
        nullptr, &stdErr);
    run.err = stdErr.toStdString();
    QFile f(out);
    if (f.open(QIODevice::ReadOnly))
        run.header = f.readAll().toStdString();
    return run;
}

} // namespace

TEST(CommandIds, TheProgramsCommandsKeepTheirNumbers)
{
    // Stored toolbar and shortcut records hold these numbers.
    const struct
    {
        int named, number;
    } rows[] = { { ID_STATE_MANAGER, 32776 }, { ID_NEW_CABINET, 34591 }, { ID_DUMMY_ITEM, 38917 },
        { ID_SELECT_STATE_DUMMY, 38918 }, { ID_SECTION_IN_CABINET_SUBMENU, 39374 },
        { ID_SECTION_IN_DRAWER_DUMMY, 38923 }, { ID_HISTORY_BACK_DUMMY, 38913 }, { ID_OPEN_FAVORITE, 37680 },
        { ID_FILE_OPEN, 57601 }, { ID_APP_EXIT, 57665 }, { ID_TAB_MOVE_HERE, 51116 } };
    for (const auto &r : rows)
        EXPECT_EQ(r.named, r.number);
}

TEST(CommandIds, TheSectionViewCommandsSayWhatTheyDo)
{
    // Their menu texts once read "Section Properties..." and "Refresh Section".
    const struct
    {
        int id;
        const char *menuText;
    } rows[] = { { ID_CLOSE_SECTION_VIEW, "Close Section &View" },
        { ID_CLOSE_SECTION_VIEWS_SHOW_LIST, "Close Section Views - Show &List" } };
    // Part 2 of the command string is the menu text, with its access mark still in it, so the
    // expected texts contain the "&".
    for (const auto &r : rows)
        EXPECT_EQ(pf::commandSubString(pf::loadString(r.id), 2), QString::fromLatin1(r.menuText)) << r.id;
}

TEST(CommandIds, TheMenusSymbolColumnIsNoPartOfItsItems)
{
    // The three items cover symbol with label, symbol alone and label alone. In each case the id
    // must come through, and a symbol must never be taken for the label.
    QString error;
    const auto menu = menures::ParseMenuText(
        QStringLiteral("POPUP \"A\"\n  5 ID_FIVE \"five\"\n  6 ID_SIX\n  7 \"seven\"\nEND\n"), &error);
    ASSERT_NE(menu, nullptr) << error.toStdString();
    const pf::ui::Menu *a = menu->subMenu(0);
    ASSERT_EQ(a->count(), 3);
    EXPECT_EQ(a->itemAt(0)->id, 5u);
    EXPECT_EQ(a->itemAt(0)->text, QStringLiteral("five"));
    EXPECT_EQ(a->itemAt(1)->id, 6u);
    EXPECT_EQ(a->itemAt(2)->text, QStringLiteral("seven"));
    // The built-in menu parses with its symbols, and its placeholders stand
    // where their names say.
    const auto commands = menures::LoadMenuResource(menures::commandMenu);
    ASSERT_NE(commands, nullptr);
    pf::ui::Menu *holder = nullptr;
    int at = -1;
    // The ids come from the generated header and the menu from the built-in text, so this fails if
    // the two drift apart.
    EXPECT_TRUE(commands->findCommand(ID_SELECT_STATE_DUMMY, &holder, &at));
    EXPECT_TRUE(commands->findCommand(ID_USER_COMMANDS_SUBMENU, &holder, &at));
}

TEST(CommandIds, Generator_NamesWhatNoStringNamesAndIncludesTheTables)
{
    // 38917 appears twice under the same name, which is allowed. 34591 has no symbol in the menu
    // because the string table names it, and 34592 has the same symbol in both places; neither
    // gets a constant in the header.
    const GenRun run = generate("POPUP \"A\"\n  38917 ID_DUMMY \"Dummy\"\n  38917 ID_DUMMY\n  34591\n"
                                "  34592 ID_FROM_STRING \"x\"\nEND\n",
        "# comment\n57601\tID_FILE_OPEN\tOpen File\n",
        "34591\tID_NEW_CABINET\tNew Cabinet\n34592\tID_FROM_STRING\tx\n52000\tIDS_TEXT\tno command\n");
    ASSERT_EQ(run.rc, 0) << run.err;
    EXPECT_THAT(run.header, ::testing::HasSubstr("#include \"strings/Tab.h\"\n"));
    EXPECT_THAT(run.header, ::testing::HasSubstr("constexpr int ID_DUMMY = 38917;\n"));
    EXPECT_THAT(run.header, ::testing::HasSubstr("constexpr int ID_FILE_OPEN = 57601;\n"));
    // What a string names comes from the table's own header, once.
    EXPECT_THAT(run.header, ::testing::Not(::testing::HasSubstr("ID_NEW_CABINET")));
    EXPECT_THAT(run.header, ::testing::Not(::testing::HasSubstr("ID_FROM_STRING")));
}

TEST(CommandIds, Generator_RefusesTwoNamesForOneThingWithItsLine)
{
    // A clash is reported at the later entry, with the file and line. Inputs are compared across
    // files too: the string table given below names 34591, so a menu or id list entry that
    // disagrees is refused. Repeating an equal pair is accepted within the menu, but not in the id
    // list once the menu has named it.
    const struct
    {
        const char *menu, *ids, *message;
    } rows[] = {
        { "  5 ID_A\n  5 ID_B\n", "", "T.menu:2: id 5 is already named ID_A at" },
        { "  5 ID_A\n  6 ID_A\n", "", "T.menu:2: symbol ID_A already names 5 at" },
        { "  34591 ID_OTHER\n", "", "T.menu:1: id 34591 is already named ID_NEW_CABINET at" },
        { "", "7\tID_NEW_CABINET\n", "T.ids:1: symbol ID_NEW_CABINET already names 34591" },
        { "  5 ID_A\n", "5\tID_A\n", "T.ids:1: id 5 is already named ID_A at" },
        { "", "7 ID_SPACE\n", "T.ids:1: expected <id><TAB><symbol>" },
        { "", "70000\tID_BIG\n", "T.ids:1: command id 70000 is out of range" },
    };
    for (const auto &r : rows) {
        const GenRun run = generate(r.menu, r.ids, "34591\tID_NEW_CABINET\tNew Cabinet\n");
        EXPECT_NE(run.rc, 0) << r.message;
        EXPECT_THAT(run.err, ::testing::HasSubstr(r.message));
        // A refused run must leave no header behind, or a build could go on with a partial one.
        EXPECT_TRUE(run.header.empty()) << r.message;
    }
}

TEST(CommandIds, Tool_NamesCaseLabelsComparisonsAndMenuItems)
{
    vrtest::TempDir dir;
    const QString header = dir.file(QStringLiteral("commands/CommandIds.h"));
    // A small header of its own keeps the test independent of the real command ids: just 57601 and
    // 34561 have names here.
    vrtest::writeFileBytes(
        header, "#pragma once\nconstexpr int ID_FILE_OPEN = 57601;\nconstexpr int ID_UP = 34561;\n");
    const QString source = dir.file(QStringLiteral("a.cpp"));
    vrtest::writeFileBytes(source,
        "#include \"a.h\"\n"
        "void f(unsigned id, Menu *m) {\n"
        "    switch (id) { case 57601: break; case 12345: break; }\n"
        "    if (id == 34561 || 57601 != id) {}\n"
        "    m->append(mf::STRING, 34561, text);\n"
        "    const int size = 34561 + 57601;\n"
        "}\n");
    QByteArray stdErr;
    // The tool rewrites the source file in place. A number without a name makes it return 1, but
    // the other replacements are still written, as the checks on the text show.
    const int rc = vrtest::runTool(QStringLiteral(VR_PYTHON3),
        { QStringLiteral(VR_COMMAND_IDS_TOOL), QStringLiteral("--header"), header, source }, nullptr,
        &stdErr);
    // 12345 has no name: kept and reported.
    EXPECT_EQ(rc, 1);
    EXPECT_THAT(stdErr.toStdString(), ::testing::HasSubstr("a.cpp:3: 12345 has no name"));
    // Read back after the run, because the result is in the file itself. The new include must
    // follow the existing one.
    const std::string text = vrtest::fileBytes(source).toStdString();
    EXPECT_THAT(text, ::testing::HasSubstr("#include \"a.h\"\n#include \"commands/CommandIds.h\"\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("case ID_FILE_OPEN: break; case 12345:"));
    EXPECT_THAT(text, ::testing::HasSubstr("id == ID_UP || ID_FILE_OPEN != id"));
    EXPECT_THAT(text, ::testing::HasSubstr("append(mf::STRING, ID_UP, text)"));
    // Arithmetic is no command use.
    EXPECT_THAT(text, ::testing::HasSubstr("size = 34561 + 57601;"));
}
