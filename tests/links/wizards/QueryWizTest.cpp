// The build-query wizard driven by its controls: the own Finish button, the
// jump to the finish page and back, an existing link spread over the pages,
// and the location page's two columns.

#include "tests/support/GTestQt.h"

#include "links/wizards/PS_QueryWiz.h"

#include "links/feeds/FeedPrompts.h"
#include "links/wizards/LinkWizards.h"
#include "links/wizards/core/ServiceAccount.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// newsService() hands out shared settings by reference, and the wizard builds its links from the
// host in them. The fixture saves the whole object, sets a known host so that links can be
// compared as full strings, and puts the old settings back for tests that run later.
class QueryWizard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = newsService();
        newsService().host = QStringLiteral("news.example");
    }
    void TearDown() override { newsService() = m_saved; }

    // Pages reuse control ids, so a control is looked for on the page shown.
    template <typename T> static T *control(CPS_QueryWiz &wiz, int id)
    {
        return wiz.GetActivePage()->findChild<T *>(QString::number(id));
    }
    // Nothing here checks that the page changed, since a refused Next is also something the tests
    // look at.
    static void next(CPS_QueryWiz &wiz) { wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT); }

    NewsServiceSettings m_saved;
};

TEST_F(QueryWizard, NothingEnteredNeverReachesTheFinishPage)
{
    CPS_QueryWiz wiz(QString(), nullptr);
    wiz.show();
    ASSERT_EQ(wiz.GetPageCount(), 9);
    // Seven presses lead from page 0 to page 7. Finish must stay disabled on each page passed, as
    // none of them has received any input.
    for (int page = 0; page < 7; ++page) {
        EXPECT_FALSE(wiz.finishButton()->isEnabled()) << page;
        next(wiz);
    }
    ASSERT_EQ(wiz.GetActiveIndex(), 7);
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK) << "editorial: Back only";
    // Next is pressed although the page no longer offers it; the wizard has to stay at 7 and not
    // slip on to the finish page at 8.
    next(wiz);
    EXPECT_EQ(wiz.GetActiveIndex(), 7);
    wiz.PressButton(CWP_PropertySheetEx::IDCANCEL);
    EXPECT_EQ(wiz.result(), CWP_PropertySheetEx::IDCANCEL);
    EXPECT_TRUE(wiz.m_sQueryLink.isEmpty());
}

TEST_F(QueryWizard, OneWordEnablesFinishWhichJumpsAndBackReturns)
{
    CPS_QueryWiz wiz(QString(), nullptr);
    wiz.show();
    next(wiz);
    // Setting the text from code also emits textChanged, so the button has to react without the
    // page being left first.
    control<QLineEdit>(wiz, 3161)->setText(QStringLiteral("apple"));
    EXPECT_TRUE(wiz.finishButton()->isEnabled()) << "at once";
    EXPECT_EQ(wiz.finishButton(), wiz.findChild<QPushButton *>(QStringLiteral("12325")));
    wiz.finishButton()->click();
    EXPECT_EQ(wiz.GetActiveIndex(), 8);
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK);
    // Back leads to page 1, where the jump started, and not to page 7, the neighbour of the finish
    // page.
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZBACK);
    EXPECT_EQ(wiz.GetActiveIndex(), 1) << "back to the page it jumped from";
    // The same button does two things: the first click jumps from page 1 to page 8, the second,
    // now on page 8, closes the wizard with ID_WIZFINISH.
    wiz.finishButton()->click();
    wiz.finishButton()->click();
    EXPECT_EQ(wiz.result(), CWP_PropertySheetEx::ID_WIZFINISH);
    // Pages that were skipped add no parameters; just the bracketed word and the fixed ending
    // follow the host.
    EXPECT_EQ(wiz.m_sQueryLink, QStringLiteral("http://news.example/page?query=(apple)&o=rss002"));
}

TEST_F(QueryWizard, AnExistingLinkShowsOnThePagesAndComesBackEqual)
{
    // The link holds a value for every page that is checked below. It is compared as a string at
    // the end, so the wizard must write the parameters back in this order and spelling.
    const QString link = QStringLiteral(
        "http://news.example/page?query=(red OR apple) NOT (\"green tea\")&n=20&k=big|news&k=!small"
        "&f=7&b=IBM&g=French&c=ASP news|Linux news&kw=Arts|Science&lr=!Europe|Canada&r=!2|4&exclude=rp"
        "&d=earliest&o=rss002");
    CPS_QueryWiz wiz(QString(), nullptr);
    wiz.BuildQuery(link);
    wiz.show();
    next(wiz);
    // The OR group loses its brackets and operators and becomes plain words. In the second field
    // the quotes go as well, and the combo box says "exact phrase" in their place.
    EXPECT_EQ(control<QLineEdit>(wiz, 3161)->text(), QStringLiteral("red apple"));
    EXPECT_EQ(control<QLineEdit>(wiz, 3162)->text(), QStringLiteral("green tea"));
    EXPECT_EQ(control<QComboBox>(wiz, 3159)->currentIndex(), queryExactPhrase);
    EXPECT_EQ(control<QComboBox>(wiz, 3165)->currentText(), QStringLiteral("NOT"));
    next(wiz);
    EXPECT_EQ(control<QLineEdit>(wiz, 3168)->text(), QStringLiteral("big news"));
    EXPECT_EQ(control<QComboBox>(wiz, 3190)->currentText(), QStringLiteral("20"));
    next(wiz);
    EXPECT_EQ(control<QComboBox>(wiz, 3172)->currentText(), QStringLiteral("French"));
    next(wiz);
    // Id 3168 was a line edit two pages earlier and is a combo box here. Of the two names in
    // "c=ASP news|Linux news" it shows the second.
    EXPECT_EQ(control<QComboBox>(wiz, 3168)->currentText(), QStringLiteral("Linux news"));
    next(wiz);
    EXPECT_EQ(control<QListWidget>(wiz, 3174)->selectedItems().size(), 2);
    next(wiz);
    // The "!" in "lr=!Europe|Canada" puts its name into the exclude column, so 3178 in the include
    // column has to stay empty.
    EXPECT_TRUE(control<QCheckBox>(wiz, 3193)->isChecked()); // Europe, excluded
    EXPECT_FALSE(control<QCheckBox>(wiz, 3178)->isChecked());
    next(wiz);
    EXPECT_TRUE(control<QCheckBox>(wiz, 3177)->isChecked()); // rank 2
    EXPECT_TRUE(control<QCheckBox>(wiz, 3180)->isChecked()); // registration
    EXPECT_FALSE(control<QCheckBox>(wiz, 3181)->isChecked());
    next(wiz);
    // With a query present Next passes page 7, the page where an empty wizard stops.
    ASSERT_EQ(wiz.GetActiveIndex(), 8);
    wiz.finishButton()->click();
    EXPECT_EQ(wiz.m_sQueryLink, link);
}

TEST_F(QueryWizard, IncludeAndExcludeColumnsNeverBothHoldTicks)
{
    CPS_QueryWiz wiz(QString(), nullptr);
    wiz.show();
    while (wiz.GetActiveIndex() < 6)
        next(wiz);
    control<QCheckBox>(wiz, 3190)->click();
    control<QCheckBox>(wiz, 3191)->click();
    // 3190 and 3191 are ticks in the exclude column. One click in the include column clears both,
    // and the click on 3203 below does the same the other way round.
    control<QCheckBox>(wiz, 3178)->click();
    EXPECT_FALSE(control<QCheckBox>(wiz, 3190)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(wiz, 3191)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(wiz, 3178)->isChecked());
    control<QCheckBox>(wiz, 3203)->click();
    EXPECT_FALSE(control<QCheckBox>(wiz, 3178)->isChecked());
    next(wiz);
    // The choice is read after Next, once the location page has been left. The "!" marks the
    // exclude column, to which 3203 belongs.
    EXPECT_EQ(wiz.m_parts.location, QStringLiteral("&lr=!UK regional"));
}

} // namespace

namespace {

TEST_F(QueryWizard, TheRootsQueryEditingRunsTheWizard)
{
    CLinkWizards wizards;
    QString seen;
    // editNewsQuery blocks until its dialog is answered, so the answer is set up beforehand. The
    // cast is unchecked and relies on this call opening no dialog other than the query wizard.
    pf::ui::ModalResponderScope respond([&](const pf::ui::ModalRequest &request) {
        auto *wiz = static_cast<CPS_QueryWiz *>(request.dialog);
        while (wiz->GetActiveIndex() < 1)
            wiz->PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
        seen = wiz->GetActivePage()->findChild<QLineEdit *>(QStringLiteral("3161"))->text();
        wiz->GetActivePage()->findChild<QLineEdit *>(QStringLiteral("3161"))->setText(QStringLiteral("pear"));
        // The first click jumps to the finish page, the second accepts.
        wiz->finishButton()->click();
        wiz->finishButton()->click();
        return wiz->result();
    });
    // The string is input and output at once: the wizard starts from "apple" and the edited link
    // replaces it.
    QString link = QStringLiteral("http://news.example/page?query=(apple)&o=rss002");
    ASSERT_TRUE(wizards.editNewsQuery(nullptr, link));
    EXPECT_EQ(seen, QStringLiteral("apple"));
    EXPECT_EQ(link, QStringLiteral("http://news.example/page?query=(pear)&o=rss002"));
}

} // namespace
