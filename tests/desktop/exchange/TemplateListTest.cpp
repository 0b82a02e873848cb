// The Export/Import Manager's two template lists: the wizard's chosen
// template follows its template through moves and removals, and a move past
// either end is refused, in the export list and in the import list alike.

#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/exchange/ImportTemplate.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"

#include <QStringList>

namespace {

// Runs one table of moves and removals against both template lists of the manager, so the two are
// held to the same rules. Each row starts from a fresh list A, B, C, D with one template chosen,
// performs one operation, then compares the returned result, the order and the chosen index.
// ExportKind and ImportKind offer the same static functions over the manager's separate export and
// import calls, and runCases takes either as its template argument. A row added to the table
// therefore tests both lists.
enum class Op { MoveUp, MoveDown, Remove };

struct ListCase
{
    const char *name;
    int chosen;
    Op op;
    int index;
    // What the operation returns. In the rows with false, order and chosenAfter repeat the
    // starting state, since a refused call must change nothing.
    bool done;
    const char *order; // the names after it, in list order
    // An index into the new order: with C chosen at 2, removing B at 1 leaves ACD and C at 1. It
    // is -1 once the chosen template itself is removed, so the choice does not pass to the
    // neighbour that takes its place.
    int chosenAfter;
};

const ListCase cases[] = {
    { "the chosen one moves up", 2, Op::MoveUp, 2, true, "ACBD", 1 },
    { "its neighbour moves past it", 2, Op::MoveDown, 1, true, "ACBD", 1 },
    { "a move far from it", 0, Op::MoveDown, 2, true, "ABDC", 0 },
    { "the first cannot move up", 1, Op::MoveUp, 0, false, "ABCD", 1 },
    { "the last cannot move down", 1, Op::MoveDown, 3, false, "ABCD", 1 },
    { "one above it goes", 2, Op::Remove, 1, true, "ACD", 1 },
    { "the chosen one goes", 2, Op::Remove, 2, true, "ABD", -1 },
    { "one below it goes", 1, Op::Remove, 3, true, "ABC", 1 },
    { "a removal past the end", 1, Op::Remove, 4, false, "ABCD", 1 },
};

// Both lists through the manager's own operations of each kind.
struct ExportKind
{
    static void append(CZRO_ExportImportManager &m, const QString &name)
    {
        CExportTemplate t;
        t.AttachToManager(nullptr);
        t.SetName(name);
        m.AppendExportTemplate(t);
    }
    static void choose(CZRO_ExportImportManager &m, int index) { m.SelectExportTemplate(index); }
    static bool run(CZRO_ExportImportManager &m, Op op, int index)
    {
        return op == Op::Remove ? m.DeleteExportTemplate(index)
                                : m.MoveExportTemplate(index, op == Op::MoveUp);
    }
    static QString names(const CZRO_ExportImportManager &m)
    {
        // One-letter names joined in list order let a single string show a swap, a loss or a
        // duplicate.
        QString out;
        for (int i = 0; i < m.exportTemplateCount(); ++i)
            out += m.exportTemplateAt(i)->GetName();
        return out;
    }
    static int chosen(const CZRO_ExportImportManager &m) { return m.selectedExportTemplate(); }
};

struct ImportKind
{
    static void append(CZRO_ExportImportManager &m, const QString &name)
    {
        CImportTemplate t;
        t.SetName(name);
        m.AppendImportTemplate(t);
    }
    static void choose(CZRO_ExportImportManager &m, int index) { m.SelectImportTemplate(index); }
    static bool run(CZRO_ExportImportManager &m, Op op, int index)
    {
        return op == Op::Remove ? m.DeleteImportTemplate(index)
                                : m.MoveImportTemplate(index, op == Op::MoveUp);
    }
    static QString names(const CZRO_ExportImportManager &m)
    {
        QString out;
        for (int i = 0; i < m.importTemplateCount(); ++i)
            out += m.importTemplateAt(i)->GetName();
        return out;
    }
    static int chosen(const CZRO_ExportImportManager &m) { return m.selectedImportTemplate(); }
};

template <typename Kind> void runCases()
{
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        TestDesktopServices services;
        // With Yes prepared for the removal question, a false result points to the index and not
        // to a declined prompt.
        services.recorder.answer(QStringLiteral("Would you like to remove an"), pf::ui::IDYES);
        CZRO_ExportImportManager m(services);
        for (const char *n : { "A", "B", "C", "D" })
            Kind::append(m, QString::fromLatin1(n));
        Kind::choose(m, c.chosen);
        // Stops here if the choice did not take, as chosenAfter would then prove nothing.
        ASSERT_EQ(Kind::chosen(m), c.chosen);
        EXPECT_EQ(Kind::run(m, c.op, c.index), c.done);
        EXPECT_EQ(Kind::names(m), QString::fromLatin1(c.order));
        EXPECT_EQ(Kind::chosen(m), c.chosenAfter);
    }
}

} // namespace

TEST(TemplateLists, ExportChoiceFollowsItsTemplate)
{
    runCases<ExportKind>();
}

TEST(TemplateLists, ImportChoiceFollowsItsTemplate)
{
    runCases<ImportKind>();
}
