// The Export/Import Manager: its record in its three versions, the import
// template's record, the name and password checks, deleting and selecting
// templates, the wizard cancel question and the settings of a fresh profile.

#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/exchange/ImportTemplate.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/file/ProgressSink.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/strings/StringTable.h"

namespace {

// Records are checked byte for byte: storeOf() runs an object's Serialize into memory, loadInto()
// feeds bytes to the same method, and older versions are spliced together by hand from i32()
// values and pieces of a current record. The manager tests fill a CZRO_ExportImportManager through
// appendNamed() and watch the questions it asks through a recording prompt object. Settings
// outlive the manager that sets them and are read by the next one, so a test that changes a
// setting has to put it back before it ends.
QByteArray i32(int v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 4);
}

// One Serialize both stores and loads, depending on the archive's direction, so t can't be const
// even though storing is all that happens here.
template <typename T> QByteArray storeOf(T &t)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    t.Serialize(ar);
    ar.Close();
    return file.Detach();
}

// An exception from Serialize passes through to the caller; the tests with broken records rely on
// that.
template <typename T> void loadInto(T &t, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    t.Serialize(ar);
}

// The template is a local that dies on return, so the manager has to hold its own copy. The
// template is attached to no manager while it gets its name.
int appendNamed(CZRO_ExportImportManager &m, const char *name)
{
    CExportTemplate t;
    t.AttachToManager(nullptr);
    t.SetName(QString::fromLatin1(name));
    return m.AppendExportTemplate(t);
}

} // namespace

TEST(ImportTemplateRecord, BytesAndOlderVersions)
{
    CImportTemplate t;
    t.SetName(QStringLiteral("I"));
    t.setRule(CImportTemplate::NoReplaceImages, 0);
    t.SetLinkTypeOption(10, 0);
    QByteArray rules;
    for (int n = 1; n <= 20; ++n)
        rules += i32(n == 19 ? 0 : 1);
    // Version byte 4, the name as a length and its characters, an empty text, then 20 rules and 10
    // link options of four bytes each: 4 + 80 + 40 = 124 bytes. NoReplaceImages is the nineteenth
    // rule and option 10 is the last int; everything left at its default is stored as 1. The
    // explicit length 4 is needed because the literal contains a zero.
    const QByteArray expected = QByteArray("\x04\x01I\x00", 4) + rules + i32(1) + i32(1) + i32(1) + i32(1)
        + i32(1) + i32(1) + i32(1) + i32(1) + i32(1) + i32(0);
    EXPECT_EQ(storeOf(t), expected);

    CImportTemplate back;
    loadInto(back, expected);
    EXPECT_TRUE(back.IsSameSettings(t));

    // Version 1: options 8 to 10 stay as they were.
    const QByteArray v1 = QByteArray("\x01\x00\x00", 3) + rules + i32(1) + i32(1) + i32(1) + i32(1) + i32(1)
        + i32(1) + i32(1);
    CImportTemplate old;
    // Set to 0 before loading because the default is 1: a load that reset the options missing from
    // the old record would show up. The version 1 record carries only seven options after the
    // rules.
    old.SetLinkTypeOption(9, 0);
    loadInto(old, v1);
    EXPECT_EQ(old.GetLinkTypeOption(9), 0);
    EXPECT_EQ(old.rule(CImportTemplate::NoReplaceImages), 0);

    // Export-used flags are not compared.
    CImportTemplate a, b;
    b.SetExportUsedImages(false);
    EXPECT_TRUE(a.IsSameSettings(b));
}

TEST(ImportTemplateRecord, NoReplaceKeepsExistingUsedObjectsOut)
{
    CImportTemplate t;
    int present = 0;
    CExpImpObjectEntry skin;
    skin.uid = CGuid(1);
    skin.useCount = 2;
    // Only a non-null pointer is needed here; there is no real object behind the address.
    skin.object = reinterpret_cast<CZRO_BaseObject *>(&present); // exists in the desktop
    t.skins.push_back(skin);
    CExpImpObjectEntry missing = skin;
    missing.uid = CGuid(1);
    missing.object = nullptr;
    t.skins.push_back(missing);
    // The no-replace rules are on by default, so the entry with an object stays out and the one
    // without is imported. Once the rule is cleared below, the same count goes from 1 to 2.
    EXPECT_FALSE(t.IsSkinImported(0));
    EXPECT_TRUE(t.IsSkinImported(1));
    EXPECT_EQ(t.CountObjects(8, true), 1);
    t.setRule(CImportTemplate::NoReplaceSkins, 0);
    EXPECT_EQ(t.CountObjects(8, true), 2);
    EXPECT_EQ(t.GetRuleFlag(3), true); // moved sections
    EXPECT_EQ(t.GetRuleFlag(12), false);
}

TEST(ManagerRecord, VersionsTwoOneAndZero)
{
    CZRO_ExportImportManager m { vrtest::unpromptedServices() };
    appendNamed(m, "First");
    appendNamed(m, "Second");
    CImportTemplate imp;
    imp.SetName(QStringLiteral("Imp"));
    m.AppendImportTemplate(imp);
    const QByteArray v2 = storeOf(m);
    ASSERT_EQ(v2.at(0), 2);

    CZRO_ExportImportManager back { vrtest::unpromptedServices() };
    loadInto(back, v2);
    ASSERT_EQ(back.exportTemplateCount(), 2);
    EXPECT_EQ(back.exportTemplateAt(1)->GetName(), QStringLiteral("Second"));
    ASSERT_EQ(back.importTemplateCount(), 1);
    EXPECT_EQ(back.importTemplateAt(0)->GetName(), QStringLiteral("Imp"));
    EXPECT_EQ(back.GetName(), QStringLiteral("Export/Import Manager"));
    // Storing the loaded manager again must give the same bytes, which also covers fields that
    // have no check of their own above.
    EXPECT_EQ(storeOf(back), v2);

    // Version 1: two texts after the base record.
    CZRO_ExportImportManager empty { vrtest::unpromptedServices() };
    const QByteArray bare = storeOf(empty);
    // An empty manager stores a version byte, the base record and two counts of four bytes.
    // Dropping 1 byte in front and 8 at the end, 9 in all, leaves the base record.
    const QByteArray base = bare.mid(1, bare.size() - 9);
    // The rest of v2, from just behind its base record, follows the two texts "a" and "b"; this
    // works because both managers store a base record of the same length. The literal is cut into
    // pieces because a and b are hex digits and would otherwise be read as part of the \x01
    // escapes.
    const QByteArray v1 = QByteArray("\x01", 1) + base
        + QByteArray("\x01"
                     "a\x01"
                     "b",
            4)
        + v2.mid(1 + base.size());
    CZRO_ExportImportManager one { vrtest::unpromptedServices() };
    loadInto(one, v1);
    EXPECT_EQ(one.exportTemplateCount(), 2);
    EXPECT_EQ(one.importTemplateCount(), 1);

    CZRO_ExportImportManager zero { vrtest::unpromptedServices() };
    appendNamed(zero, "Kept");
    // A version 0 record is the version byte alone. Loading it must leave the manager as it is, so
    // the template added before stays.
    loadInto(zero, QByteArray("\x00", 1));
    EXPECT_EQ(zero.exportTemplateCount(), 1);

    zero.ClearTemplates(nullptr);
    EXPECT_EQ(zero.exportTemplateCount(), 0);
    EXPECT_EQ(zero.importTemplateCount(), 0);
}

// The action line as the pane shows it: a resource id read through the
// string table, an empty text clearing the line.
class ActionSink : public CProgressSink
{
public:
    void EnableCancel(bool) override { }
    void SetYield(bool) override { }
    int GetUpper() const override { return 100; }
    QString GetLoadCancelText() const override { return {}; }
    QString GetSaveCancelText() const override { return {}; }
    bool ConfirmCancel(bool) override { return false; }
    // Reports no cancel, so a caller that polls the sink runs to its end.
    bool IsCancelled(bool) override { return false; }
    void Cancel() override { }
    void Reset() override { }
    void SetAction(const Text &text) override
    {
        actions << (text.isResource() ? pf::loadString(text.resourceId()) : text.text());
    }
    void SetInfo(const Text &) override { }
    void SetStepText(const Text &, int) override { }
    void SetOperation(const QString &) override { }
    void SetRange(int, int) override { }
    bool SetPos(int) override { return true; }

    QStringList actions;
};

TEST(ManagerRecord, ClearingShowsItsTextAndEmptiesBothLists)
{
    CZRO_ExportImportManager m { vrtest::unpromptedServices() };
    appendNamed(m, "One");
    appendNamed(m, "Two");
    ActionSink sink;
    m.ClearTemplates(&sink);
    EXPECT_EQ(m.exportTemplateCount(), 0);
    // The exact list matters: one text at the start and one empty text at the end, with nothing in
    // between for the single templates.
    EXPECT_EQ(sink.actions, QStringList({ QStringLiteral("Cleaning Export/Import Settings"), QString() }));
}

TEST(ManagerRecord, ABrokenTemplateFailsTheWholeRecord)
{
    CZRO_ExportImportManager m { vrtest::unpromptedServices() };
    appendNamed(m, "First");
    appendNamed(m, "Second");
    const QByteArray v2 = storeOf(m);
    // Cut inside the second template, and a negative count.
    const QByteArray cut = v2.left(v2.size() - 40);
    CZRO_ExportImportManager back { vrtest::unpromptedServices() };
    EXPECT_THROW(loadInto(back, cut), pf::Exception);
    CZRO_ExportImportManager empty { vrtest::unpromptedServices() };
    QByteArray negative = storeOf(empty);
    // The empty record ends with its two counts, so the four bytes at size - 8 are the first of
    // them.
    negative.replace(negative.size() - 8, 4, i32(-1));
    // Uses the manager whose load has just failed, so a failed load must leave it fit for another
    // one.
    EXPECT_THROW(loadInto(back, negative), pf::Exception);
}

TEST(ManagerChecks, PasswordRulesInTheirOrder)
{
    // A row that breaks several rules shows which comes first. Two empty texts are equal, yet the
    // missing password is reported; "abcde" against an empty text differs, yet the missing
    // confirmation is reported. The length must be 5 to 20 characters, both ends included: 4 and
    // 21 fail.
    struct Row
    {
        const char *password, *confirmation;
        bool ok;
        const char *piece;
    } rows[] = {
        { "", "", false, "Password not specified" },
        { "abcde", "", false, "Confirm password not specified" },
        { "abcde", "abcdf", false, "differs" },
        { "abcd", "abcd", false, "incorrect length" },
        { "abcde", "abcde", true, nullptr },
        { "abcdefghijklmnopqrst", "abcdefghijklmnopqrst", true, nullptr },
        { "abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu", false, "incorrect length" },
    };
    for (const Row &r : rows) {
        RecordingPrompts ui;
        EXPECT_EQ(CZRO_ExportImportManager::CheckLibraryPassword(
                      &ui, QString::fromLatin1(r.password), QString::fromLatin1(r.confirmation)),
            r.ok)
            << r.password;
        if (r.piece) {
            // Checking stops at the first broken rule, so there is one message even where several
            // apply.
            ASSERT_EQ(ui.asked.size(), 1);
            EXPECT_TRUE(ui.last().text.contains(QString::fromLatin1(r.piece))) << r.password;
            EXPECT_EQ(ui.last().caption, QStringLiteral("Password Verification Error"));
        } else {
            EXPECT_TRUE(ui.asked.isEmpty());
        }
    }
}

TEST(ManagerChecks, NamesDeletionAndSelection)
{
    TestDesktopServices services;
    RecordingPrompts &ui = services.recorder;
    CZRO_ExportImportManager m(services);
    for (const char *n : { "A", "B", "C" })
        appendNamed(m, n);
    // The index names the template being renamed, which is left out of the comparison, and case is
    // ignored: "b" is free for template 1, "B" itself, but taken for template 0. With -1 no
    // template is left out, as for a new one.
    EXPECT_TRUE(m.CheckExportTemplateName(1, QStringLiteral("b")));
    EXPECT_FALSE(m.CheckExportTemplateName(0, QStringLiteral("b")));
    EXPECT_FALSE(m.CheckExportTemplateName(-1, QStringLiteral("c")));
    EXPECT_TRUE(m.CheckExportTemplateName(-1, QStringLiteral("D")));
    EXPECT_EQ(ui.asked.size(), 2);
    EXPECT_FALSE(m.CheckExportTemplateName(-1, QStringLiteral("a"), false));
    EXPECT_EQ(ui.asked.size(), 2) << "a silent check tells nothing";

    ASSERT_TRUE(m.SelectExportTemplate(2));
    EXPECT_EQ(m.workingExportTemplate().GetName(), QStringLiteral("C"));
    // Deleting asks; No keeps it.
    EXPECT_FALSE(m.DeleteExportTemplate(0));
    EXPECT_TRUE(ui.last().text.contains(QStringLiteral("A ?")));
    // Matched by a piece of the question's text and set once for both deletions below.
    ui.answer(QStringLiteral("remove an export Template"), pf::ui::IDYES);
    ASSERT_TRUE(m.DeleteExportTemplate(0));
    // "C" was selected at index 2 and moves to 1 when "A" goes, and the selection follows it.
    // Deleting index 1 then removes the selected template itself, which leaves -1.
    EXPECT_EQ(m.selectedExportTemplate(), 1);
    ASSERT_TRUE(m.DeleteExportTemplate(1));
    EXPECT_EQ(m.selectedExportTemplate(), -1);
    EXPECT_FALSE(m.DeleteExportTemplate(5));
    EXPECT_FALSE(m.SelectExportTemplate(-1));
}

TEST(ManagerChecks, CancelQuestionOnlyInsideAWizard)
{
    TestDesktopServices services;
    RecordingPrompts &ui = services.recorder;
    CZRO_ExportImportManager m(services);
    // With no wizard running there is nothing to confirm, so the answer is yes without a question.
    EXPECT_TRUE(m.ConfirmCancelWizard());
    EXPECT_TRUE(ui.asked.isEmpty());

    CZRO_ExportImportManager::Sheets sheets;
    bool answered = false;
    // Stands in for the wizard's window and runs inside RunExportWizard, the only time the manager
    // counts a wizard as running. The result goes into answered, which starts as false, so the
    // test also fails if this function is never called.
    sheets.exportWizard = [&](CZRO_ExportImportManager &manager, int) {
        ui.answer(QStringLiteral("cancel Export Wizard"), pf::ui::IDYES, true);
        answered = manager.ConfirmCancelWizard() && ui.asked.size() == 1;
        // A question under the warning's title.
        EXPECT_EQ(ui.last().caption, QStringLiteral("Velunor Desktop Warning!"));
        // Ticked "Don't show": no more questions, in this manager or the next.
        answered = answered && manager.ConfirmCancelWizard() && ui.asked.size() == 1;
        // A false result from the sheet does not make the run itself fail: RunExportWizard still
        // returns true.
        return false;
    };
    m.setSheets(sheets);
    EXPECT_TRUE(m.RunExportWizard(2));
    // The function refers to answered, which is declared after m and so dies first; empty sheets
    // take it out of the manager.
    m.setSheets({});
    EXPECT_TRUE(answered);
    EXPECT_FALSE(m.exportWizardRunning());
    EXPECT_FALSE(CZRO_ExportImportManager(vrtest::unpromptedServices()).settings().confirmCancelWizard())
        << "the choice stays set";
    // Puts the stored choice back, since every new manager reads it and the defaults test below
    // expects true.
    m.settings().SetConfirmCancelWizard(true);
    EXPECT_TRUE(CZRO_ExportImportManager(vrtest::unpromptedServices()).settings().confirmCancelWizard());
    // The RSS run left the stored type alone.
    EXPECT_EQ(m.settings().exportFileType(), 0);
}

TEST(ManagerChecks, FreshProfileDefaults)
{
    CZRO_ExportImportManager m { vrtest::unpromptedServices() };
    EXPECT_EQ(m.settings().exportFileType(), 0);
    EXPECT_EQ(m.settings().exportWizardMode(), 0);
    EXPECT_TRUE(m.settings().instantExportMode());
    EXPECT_TRUE(m.settings().instantImportMode());
    EXPECT_TRUE(m.settings().confirmDeleteTemplate());
    EXPECT_TRUE(m.settings().confirmCancelWizard());
    EXPECT_TRUE(m.settings().exportHistory().isEmpty());
    m.SetExportFileType(1);
    // A second manager sees the 1 without any explicit save, so the setter itself stores the
    // value.
    CZRO_ExportImportManager again { vrtest::unpromptedServices() };
    EXPECT_EQ(again.settings().exportFileType(), 1);
    // Puts back the default that this test and the wizard test expect to find.
    again.SetExportFileType(0);
}
