/*
 * Checks the cutting of a bracketed number from a text's end, and the completion attached to a
 * line edit. The completion tests work on a temporary folder, a resolver that can expand one
 * placeholder, and two callbacks supplying history and recent entries. Attach() joins these to the
 * edit, candidates() is then asked directly for a typed text, and Detach() must give up both the
 * resolver reference and the edit's completer.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/ShellAutoComplete.h"
#include "interfaces/IPathResolver.h"
#include "platform/ui/ControlId.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

struct StripRow
{
    const char *name;
    const char *text;
    const char *result;
    bool changed;
};

void PrintTo(const StripRow &r, std::ostream *os)
{
    *os << r.name;
}

class StripSuffix : public testing::TestWithParam<StripRow>
{
};

// The text is edited in place and the return value tells whether it changed, so both are checked.
TEST_P(StripSuffix, CutsOnlyABracketedNumber)
{
    QString t = QString::fromLatin1(GetParam().text);
    EXPECT_EQ(StripNumberSuffix(t), GetParam().changed);
    EXPECT_EQ(t, QString::fromLatin1(GetParam().result));
}

// The cut starts at the opening bracket, so "Links (12)" keeps its space. A number is cut only
// when digits stand in the brackets and some text precedes them: "(3)" would leave nothing and
// stays whole.
const StripRow kStripRows[] = {
    { "Digit", "Links(2)", "Links", true },
    { "SpaceStays", "Links (12)", "Links ", true },
    { "OnlyTheNumber", "(3)", "(3)", false },
    { "EmptyBrackets", "Links()", "Links()", false },
    { "Letter", "Links(a)", "Links(a)", false },
    { "NoBracket", "Links", "Links", false },
    { "OneCharacter", ")", ")", false },
};
INSTANTIATE_TEST_SUITE_P(Rows, StripSuffix, testing::ValuesIn(kStripRows), vrtest::RowName());

class FakeResolver final : public IPathResolver
{
public:
    pf::HResult QueryInterface(const pf::Guid &, void **out) override
    {
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    // Only counts and never deletes, since the resolver is a fixture member. Starting at 0, refs
    // equals the references the completion holds.
    pf::u32 AddRef() override { return ++refs; }
    pf::u32 Release() override { return --refs; }
    pf::HResult GetPlaceholderName(int index, QString *name, bool) override
    {
        if (index < 0 || index >= names.size())
            return pf::E_FAIL;
        *name = names.at(index);
        return pf::S_OK;
    }
    pf::HResult ParsePath(const QString &, pf::shell::IdList *) override { return pf::E_FAIL; }
    int GetPlaceholderCount(bool) override { return int(names.size()); }
    int IsPlainPath(const QString &text) override { return text.startsWith(QLatin1Char('%')) ? 0 : 1; }
    pf::HResult ExpandPath(const QString &text, QString *out, int) override
    {
        // Compares the whole text, so the completion must split off the separator and what follows
        // before asking. %DESKTOP% is listed as a name but fails here.
        if (text.compare(QStringLiteral("%PERSONAL%"), Qt::CaseInsensitive) != 0)
            return pf::E_FAIL;
        *out = folder;
        return pf::S_OK;
    }
    QStringList names { QStringLiteral("%PERSONAL%"), QStringLiteral("%DESKTOP%") };
    QString folder;
    pf::u32 refs = 0;
};

class Completion : public testing::Test
{
protected:
    void SetUp() override
    {
        resolver.folder = dir.path();
        for (const char *f : { "report.txt", ".hidden" }) {
            QFile file(dir.path() + QLatin1Char('/') + QLatin1String(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QDir(dir.path()).mkdir(QStringLiteral("Sub"));
        auto *edit = new QLineEdit(&dialog);
        pf::ui::setControlId(edit, 1100);
        dialog.show();
        ac.history = [] { return QStringList { QStringLiteral("https://v.org/") }; };
        ac.recent = [] { return QStringList { QStringLiteral("%DESKTOP%/old") }; };
    }
    vrtest::TempDir dir;
    FakeResolver resolver;
    QDialog dialog;
    // Declared last, so it is destroyed before the dialog's edit and the resolver it was attached
    // to.
    CShellAutoComplete ac;
};

TEST_F(Completion, PlaceholdersAfterPercentAndAPlaceholderFoldersItems)
{
    auto *edit = pf::ui::findControl<QLineEdit>(&dialog, 1100);
    ASSERT_TRUE(ac.Attach(edit, false, &resolver));
    EXPECT_EQ(resolver.refs, 1u);
    EXPECT_EQ(ac.completer()->options(), 27u);
    const QStringList names = ac.completer()->candidates(QStringLiteral("%"));
    EXPECT_TRUE(names.contains(QStringLiteral("%PERSONAL%")));
    EXPECT_TRUE(names.contains(QStringLiteral("%DESKTOP%")));
    EXPECT_TRUE(names.contains(QStringLiteral("https://v.org/"))); // the history comes too
    const QStringList items = ac.completer()->candidates(QStringLiteral("%PERSONAL%\\"));
    EXPECT_TRUE(items.contains(QStringLiteral("%PERSONAL%\\report.txt")));
    EXPECT_TRUE(items.contains(QStringLiteral("%PERSONAL%\\.hidden")));
    EXPECT_TRUE(items.contains(QStringLiteral("%PERSONAL%\\Sub")));
    // ExpandPath() fails for this name, so the folder's files must not appear under it.
    EXPECT_FALSE(ac.completer()
                     ->candidates(QStringLiteral("%NOSUCH%/"))
                     .contains(QStringLiteral("%NOSUCH%/report.txt")));

    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("%PE"));
    // The list opens in answer to key input and may come later, so the test waits up to two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ac.completer()->isDropDownVisible(); }, 2000));
    ac.Detach();
    EXPECT_EQ(resolver.refs, 0u);
    EXPECT_EQ(edit->completer(), nullptr);
}

TEST_F(Completion, NoHistoryKeepsPathsAndPlaceholders)
{
    auto *edit = pf::ui::findControl<QLineEdit>(&dialog, 1100);
    // With true as the second argument the entries of both callbacks are left out, while
    // placeholders and folder items remain.
    ASSERT_TRUE(ac.Attach(edit, true, &resolver));
    const QStringList names = ac.completer()->candidates(QStringLiteral("%"));
    EXPECT_FALSE(names.contains(QStringLiteral("https://v.org/")));
    EXPECT_FALSE(names.contains(QStringLiteral("%DESKTOP%/old")));
    EXPECT_TRUE(names.contains(QStringLiteral("%PERSONAL%")));
    EXPECT_TRUE(ac.completer()
                    ->candidates(dir.path() + QLatin1Char('/'))
                    .contains(dir.path() + QStringLiteral("/report.txt")));
    // Without an edit there is nothing to attach to, and the call returns false.
    EXPECT_FALSE(ac.Attach(nullptr, true, &resolver));
}

} // namespace
