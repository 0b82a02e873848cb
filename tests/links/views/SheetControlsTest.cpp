// The sheet and wizard controls of the links library: the list's select
// keys and toolbar above its top-right corner, the value combo filled from
// "shown;value|" entries, and the static's own font and colour.

#include "tests/support/GTestQt.h"

#include "links/views/SheetControls.h"

#include <QAction>
#include <QTest>

namespace {

QList<int> selectedRows(const CListCtrlExt &list)
{
    QList<int> rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        if (list.topLevelItem(row)->isSelected())
            rows << row;
    return rows;
}

} // namespace

TEST(ListCtrlExt, SelectKeysAndButtons_ActOnEveryRow)
{
    QWidget page;
    page.resize(400, 300);
    auto *list = new CListCtrlExt(&page);
    list->setGeometry(20, 60, 300, 200);
    for (int i = 0; i < 4; ++i)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList { QStringLiteral("row %1").arg(i + 1) }));
    ASSERT_TRUE(list->Init());
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Right above the list's top-right corner.
    const QRect bar = list->GetToolbarRect();
    EXPECT_EQ(bar.bottom() + 1, list->geometry().top());
    EXPECT_EQ(bar.right(), list->geometry().right());
    list->setFocus();
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    struct Case
    {
        QKeySequence key;
        QList<int> rows;
    };
    // Rows 1 and 3 of 4 selected; each key after the one before.
    const Case cases[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_I), { 1, 3 } },
        { QKeySequence(Qt::CTRL | Qt::Key_A), { 0, 1, 2, 3 } },
        { QKeySequence(Qt::CTRL | Qt::Key_D), {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toString().toStdString());
        QTest::keySequence(list, c.key);
        EXPECT_EQ(selectedRows(*list), c.rows);
    }
    // The buttons give the same commands.
    auto *invert = list->findChild<QAction *>(QString::number(CListCtrlExt::ID_INVERT_SELECTION));
    ASSERT_NE(invert, nullptr);
    invert->trigger();
    EXPECT_EQ(selectedRows(*list), (QList<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(invert->toolTip(), QStringLiteral("Invert Selection (Ctrl + I)"));
    EXPECT_TRUE(CListCtrlExt().GetToolbarRect().isEmpty()) << "no toolbar before Init";
    EXPECT_FALSE(CListCtrlExt().Init()) << "nowhere to put it without a parent";
}

TEST(ComboBoxValues, EntriesCarryTheirValues)
{
    struct Case
    {
        const char *text;
        QStringList shown;
    };
    const Case cases[] = {
        { "Any Language;|Albanian;sq|Bosnian;bs|", { "Any Language", "Albanian", "Bosnian" } },
        { "No bar;xx", {} },
        { "Trailing;t|rest without bar", { "Trailing" } },
        { "", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        CComboBoxValues box;
        EXPECT_EQ(box.FillFromText(QString::fromLatin1(c.text)), !c.shown.isEmpty());
        QStringList shown;
        for (int i = 0; i < box.count(); ++i)
            shown << box.itemText(i);
        EXPECT_EQ(shown, c.shown);
    }
    CComboBoxValues box;
    box.FillFromText(QStringLiteral("Any Language;|Albanian;sq|Bosnian;bs|"));
    box.setCurrentIndex(0);
    EXPECT_EQ(box.GetSelectedValue(), QString());
    box.SelectValue(QStringLiteral("sq"));
    EXPECT_EQ(box.currentText(), QStringLiteral("Albanian"));
    EXPECT_EQ(box.GetSelectedValue(), QStringLiteral("sq"));
    box.SelectValue(QStringLiteral("SQ"));
    EXPECT_EQ(box.GetSelectedValue(), QStringLiteral("sq")) << "values match with case";
    box.setCurrentIndex(-1);
    EXPECT_EQ(box.GetSelectedValue(), QString());
    EXPECT_FALSE(CComboBoxValues().FillFromResource(-12345)) << "no such string";
}

TEST(StaticText, TakesItsFontAndColourOrThePage)
{
    QWidget page;
    QFont pageFont = page.font();
    pageFont.setItalic(true);
    page.setFont(pageFont);
    auto *text = new CStaticText(&page);
    text->setText(QStringLiteral("A long explanation that wraps"));
    EXPECT_TRUE(text->wordWrap());
    QFont bold;
    bold.setBold(true);
    text->SetTextFont(bold);
    EXPECT_TRUE(text->font().bold());
    text->SetTextFont(std::nullopt);
    EXPECT_TRUE(text->font().italic()) << "the page's font";
    text->SetTextColour(Qt::red);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(Qt::red));
}
