// The wizard pages' base: tips from the string table, the question before
// the wizard is cancelled, Ctrl keys from a settings panel reaching the
// host page, the panel built once and only shown and hidden, and the sheet
// jumping to a page by its id.

#include "desktop/exchange/ui/ExchangePageBase.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "tests/support/TestDesktopServices.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A page that answers its Ctrl+P and jumps where it is told.
class Page : public CWP_E_Common
{
public:
    explicit Page(int id)
        : CWP_E_Common(id)
    {
    }
    // The key goes into the list before the answer is given, so a test can see that a key arrived
    // here even when the page turned it down. P alone is answered with true, which means the page
    // has used it.
    bool OnCtrlKey(int key) override
    {
        keys << key;
        return key == Qt::Key_P;
    }
    // What the sheet gets when Next or Back is pressed: 0 means the neighbouring page, another
    // number is the id of the page to jump to.
    int OnWizardNext() override { return next; }
    int OnWizardBack() override { return back; }
    QList<int> keys;
    int next = 0;
    int back = 0;
};

class Panel : public CDlgTemplateSettings
{
public:
    using CDlgTemplateSettings::CDlgTemplateSettings;
    QLineEdit *edit = nullptr;
    // Counts the runs of OnInitDialog, so a second Activate can be told from a second building.
    int builds = 0;

protected:
    void OnInitDialog() override
    {
        ++builds;
        edit = new QLineEdit(this);
        new QVBoxLayout(this);
        layout()->addWidget(edit);
    }
};

} // namespace

TEST(ExchangePageBase, TipsAreTheSecondLineCutAt80)
{
    const QString longTip(100, QLatin1Char('t'));
    // The text up to the first line break is dropped and the rest is the tip, further breaks
    // included. Without a break the tip is empty; with 100 characters after it, 80 remain.
    const struct
    {
        QString text, tip;
    } cases[] = {
        { QStringLiteral("No line break"), QString() },
        { QStringLiteral("\nUp one Level"), QStringLiteral("Up one Level") },
        { QStringLiteral("Status\nTip\nmore"), QStringLiteral("Tip\nmore") },
        { QStringLiteral("Status\n") + longTip, longTip.left(80) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CWP_E_Common::tipText(c.text), c.tip) << c.text.toStdString();
    EXPECT_EQ(CWP_E_Common::tipTextOf(51166), QStringLiteral("New (Ins)"));
    EXPECT_TRUE(CWP_E_Common::tipTextOf(0).isEmpty());
}

TEST(ExchangePageBase, CancelAsksTheManagerOnlyWhenThePageHasOneAndConfirms)
{
    TestDesktopServices services;
    CZRO_ExportImportManager manager(services);
    Page page(720);
    EXPECT_TRUE(page.OnQueryCancel()) << "no manager: closes unasked";
    bool inside = false;
    CZRO_ExportImportManager::Sheets sheets;
    // The manager hands itself to this callback while its export wizard runs, and the question's
    // text names that wizard. So the page gets its manager here and not before.
    sheets.exportWizard = [&](CZRO_ExportImportManager &m, int) {
        page.m_pManager = &m;
        page.m_bConfirmCancel = false;
        // With confirming off, the page must close and the recorder must still be empty; otherwise
        // the count of one below would prove nothing.
        const bool unasked = page.OnQueryCancel() && services.recorder.asked.isEmpty();
        page.m_bConfirmCancel = true;
        // No keeps the wizard; the question is the export wizard's.
        inside = unasked && !page.OnQueryCancel() && services.recorder.asked.size() == 1
            && services.recorder.last().text == QStringLiteral("Do you really want to cancel Export Wizard?");
        return false;
    };
    manager.setSheets(sheets);
    manager.RunExportWizard(1);
    // The callback refers to locals of this test, so the manager lets go of it once the run is
    // over.
    manager.setSheets({});
    EXPECT_TRUE(inside);
}

TEST(ExchangePageBase, CtrlKeysInsideAPanelReachTheHostPageFirst)
{
    Page page(740);
    Panel panel(27032);
    panel.Activate(true, &page);
    ASSERT_TRUE(panel.edit);
    panel.Activate(false, nullptr);
    EXPECT_TRUE(panel.isVisibleTo(&page)) << "hiding without a parent leaves it";
    panel.Activate(false, &page);
    EXPECT_FALSE(panel.isVisibleTo(&page));
    panel.Activate(true, &page);
    // Activate(true) ran twice but built once; the same edit is still there for the key presses
    // below.
    EXPECT_EQ(panel.builds, 1);
    EXPECT_EQ(panel.GetTemplateId(), 27032);

    panel.edit->setText(QStringLiteral("ab"));
    QTest::keyClick(panel.edit, Qt::Key_P, Qt::ControlModifier);
    // The page answered true to Ctrl+P, so the key ended there and the edit's text stays as it
    // was.
    EXPECT_EQ(page.keys, QList<int>({ Qt::Key_P }));
    EXPECT_EQ(panel.edit->text(), QStringLiteral("ab"));
    QTest::keyClick(panel.edit, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(panel.edit, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(page.keys, QList<int>({ Qt::Key_P })) << "only Ctrl alone goes to the page";
    // A Ctrl key the page does not use stays with the edit (Ctrl+A selects).
    panel.edit->setText(QStringLiteral("ab"));
    QTest::keyClick(panel.edit, Qt::Key_A, Qt::ControlModifier);
    // The page saw Ctrl+A too and answered false, so the edit still got the key.
    EXPECT_EQ(page.keys, QList<int>({ Qt::Key_P, Qt::Key_A }));
    EXPECT_EQ(panel.edit->selectedText(), QStringLiteral("ab"));
}

TEST(ExchangePageBase, NextAndBackJumpToAPageById)
{
    CWP_PropertySheetEx sheet;
    auto *start = new Page(720);
    auto *middle = new Page(27121);
    auto *finish = new Page(741);
    for (Page *p : { start, middle, finish })
        sheet.AddPage(p);
    sheet.show();
    ASSERT_EQ(sheet.GetActiveIndex(), 0);
    // The target is two pages ahead, so a plain step to the neighbour would end at the middle page
    // and fail the check.
    start->next = 741;
    sheet.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), finish);
    finish->back = 0;
    sheet.PressButton(CWP_PropertySheetEx::ID_WIZBACK);
    EXPECT_EQ(sheet.GetActivePage(), middle) << "0 is the neighbour";
    middle->back = 720;
    sheet.PressButton(CWP_PropertySheetEx::ID_WIZBACK);
    EXPECT_EQ(sheet.GetActivePage(), start);
    EXPECT_EQ(sheet.IndexOfPageId(27121), 1);
    EXPECT_EQ(sheet.IndexOfPageId(9999), -1);
    sheet.hide();
}
