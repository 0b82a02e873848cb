// The sheet and wizard controls of the links library: the list's select
// keys and toolbar above its top-right corner, the value combo filled from
// "shown;value|" entries, and the static's own font and colour.

#include "tests/support/GTestQt.h"

#include "links/views/SheetControls.h"

#include <QAction>
#include <QTest>

namespace {

// The loop walks the top-level items from 0 upwards, so the rows come back in ascending order and
// a test can compare them with a plain sorted list. Nested items are not looked at.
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
    // Init needs the parent widget handed to the constructor; the same call on a list without one
    // returns false at the end of this test. Nothing about the toolbar can be checked before it
    // has succeeded.
    ASSERT_TRUE(list->Init());
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Right above the list's top-right corner.
    const QRect bar = list->GetToolbarRect();
    // QRect::bottom() is the last row inside the rectangle, so a bar that touches the list ends at
    // 59 when the list starts at 60. The right edges are both inclusive and compare directly: 20 +
    // 300 - 1 = 319.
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
        // The selection carries over from case to case, so the table's order matters: rows {0, 2}
        // inverted give {1, 3}, then all four rows, then none.
        QTest::keySequence(list, c.key);
        EXPECT_EQ(selectedRows(*list), c.rows);
    }
    // The buttons give the same commands.
    auto *invert = list->findChild<QAction *>(QString::number(CListCtrlExt::ID_INVERT_SELECTION));
    ASSERT_NE(invert, nullptr);
    // Ctrl+D left nothing selected, so inverting through the action must select the four rows. The
    // action is found by its command id, which is its object name written as a decimal number.
    invert->trigger();
    EXPECT_EQ(selectedRows(*list), (QList<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(invert->toolTip(), QStringLiteral("Invert Selection (Ctrl + I)"));
    EXPECT_TRUE(CListCtrlExt().GetToolbarRect().isEmpty()) << "no toolbar before Init";
    EXPECT_FALSE(CListCtrlExt().Init()) << "nowhere to put it without a parent";
}

// An entry counts once its closing bar is there. "Trailing;t|rest without bar" therefore yields
// one entry and drops the rest, and "No bar;xx" yields none.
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
        // The expected return value follows from the expected list: FillFromText answers true when
        // it added at least one entry and false for text that gives none, the empty text included.
        EXPECT_EQ(box.FillFromText(QString::fromLatin1(c.text)), !c.shown.isEmpty());
        QStringList shown;
        for (int i = 0; i < box.count(); ++i)
            shown << box.itemText(i);
        EXPECT_EQ(shown, c.shown);
    }
    CComboBoxValues box;
    box.FillFromText(QStringLiteral("Any Language;|Albanian;sq|Bosnian;bs|"));
    box.setCurrentIndex(0);
    // The first entry has nothing between its semicolon and its bar, so its value is empty. That
    // equals the answer for no selection further down, so a caller cannot tell the two apart by
    // the value.
    EXPECT_EQ(box.GetSelectedValue(), QString());
    box.SelectValue(QStringLiteral("sq"));
    EXPECT_EQ(box.currentText(), QStringLiteral("Albanian"));
    EXPECT_EQ(box.GetSelectedValue(), QStringLiteral("sq"));
    // A value that matches no entry leaves the current choice alone: "sq" stays selected instead
    // of the box falling back to nothing.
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
    // Italic marks the page's font. The static never sets it itself, so finding it later proves
    // that the font came from the parent.
    pageFont.setItalic(true);
    page.setFont(pageFont);
    auto *text = new CStaticText(&page);
    text->setText(QStringLiteral("A long explanation that wraps"));
    EXPECT_TRUE(text->wordWrap());
    QFont bold;
    bold.setBold(true);
    text->SetTextFont(bold);
    EXPECT_TRUE(text->font().bold());
    // An empty optional takes the static's own font away again, and the label goes back to the
    // font it inherits from the page.
    text->SetTextFont(std::nullopt);
    EXPECT_TRUE(text->font().italic()) << "the page's font";
    text->SetTextColour(Qt::red);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST(ListCtrlExtCharset, CellsShowTheirTextDecodedByTheirCharset)
{
    CListCtrlExtCharset list;
    struct Case
    {
        const char *what;
        QString text;
        QString charset;
        QString stored;
        QString shown;
    };
    // fromLatin1 turns each byte into one character, so the three letters become six characters.
    // That is the form undecoded text has when it reaches the list.
    const QString utf8Bytes = QString::fromLatin1("\xD0\x9F\xD1\x80\xD0\xB8"); // "При" as UTF-8 bytes
    const Case cases[] = {
        { "utf-8 bytes", utf8Bytes, QStringLiteral("utf-8"), QStringLiteral("<utf-8>") + utf8Bytes,
            QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8") },
        { "no charset", QString::fromLatin1("caf\xE9"), QString(), QStringLiteral("<iso-8859-1>caf\u00e9"),
            QString::fromUtf8("caf\xC3\xA9") },
        { "unknown charset", QStringLiteral("plain"), QStringLiteral("x-nothing"),
            QStringLiteral("<x-nothing>plain"), QStringLiteral("plain") },
        { "text decoded before", QString::fromUtf8("\xE2\x82\xAC 5"), QStringLiteral("utf-8"),
            QString::fromUtf8("<utf-8>\xE2\x82\xAC 5"), QString::fromUtf8("\xE2\x82\xAC 5") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Inserting at the current count appends, so the row number equals the case number. The
        // stored text keeps the charset in angle brackets before the raw text, with iso-8859-1
        // filled in when none was given; the cell shows the decoded text, or the text as it is
        // when the charset is unknown or the text was decoded before.
        const int row = list.InsertCharsetItem(list.topLevelItemCount(), c.text, c.charset);
        EXPECT_EQ(list.StoredText(row, 0), c.stored);
        EXPECT_EQ(list.topLevelItem(row)->text(0), c.shown);
    }
    list.SetCharsetItemText(0, 1, utf8Bytes, QStringLiteral("utf-8"));
    EXPECT_EQ(list.topLevelItem(0)->text(1), QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8"));
    EXPECT_EQ(list.topLevelItem(1)->text(0), QString::fromUtf8("caf\xC3\xA9")); // rows shift on insert
}

TEST(Statics, TheNoEraseStaticShowsThePageAndTheBackgroundStaticPaintsItsColour)
{
    QWidget page;
    page.resize(200, 100);
    page.setAutoFillBackground(true);
    QPalette green = page.palette();
    green.setColor(QPalette::Window, Qt::green);
    page.setPalette(green);
    auto *plain = new CStaticNoErase(&page);
    // The statics tile the page: two of 100 by 50 side by side on top and the gradient over the
    // full width below. Each sampled pixel thus belongs to exactly one of them.
    plain->setGeometry(0, 0, 100, 50);
    auto *coloured = new COXStaticBk(&page);
    coloured->setGeometry(100, 0, 100, 50);
    auto *gradient = new COXStaticBk(&page);
    gradient->setGeometry(0, 50, 200, 50);
    coloured->SetBkColor(Qt::blue);
    gradient->SetBkColor(Qt::black, COXStaticBk::Fill::horizontalGradient, Qt::white);
    const QImage shot = page.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(50, 25)), QColor(Qt::green)) << "the page through the static";
    EXPECT_EQ(QColor(shot.pixel(150, 25)), QColor(Qt::blue));
    // The samples lie 2 pixels from either end of a 200 pixel run from black to white, where the
    // grey is about 3 and about 252. The limits 30 and 225 leave room for rounding.
    EXPECT_LT(qGray(shot.pixel(2, 75)), 30);
    EXPECT_GT(qGray(shot.pixel(197, 75)), 225);
    // An empty colour switches the static's own background off, so the pixel that was blue shows
    // the page's green again.
    coloured->SetBkColor({});
    EXPECT_EQ(QColor(page.grab().toImage().pixel(150, 25)), QColor(Qt::green));
}

TEST(PositionToolbarBeside, EachKindPlacesTheToolbarAtItsControl)
{
    struct Case
    {
        int kind;
        bool shortened;
    };
    for (const Case &c : { Case { 0, false }, Case { 1, false }, Case { 2, true }, Case { 7, false } }) {
        SCOPED_TRACE(c.kind);
        QWidget page;
        page.resize(400, 300);
        auto *control = new QWidget(&page);
        // The control covers x 20 to 219 and y 100 to 139, which gives the 220, 100 and 140 in the
        // expectations below.
        control->setGeometry(20, 100, 200, 40);
        auto *bar = new CToolBarTransparent(&page);
        bar->addAction(QStringLiteral("A"));
        // An odd start rectangle makes an untouched toolbar recognisable: kind 7 is not a known
        // kind and must leave exactly these numbers.
        bar->setGeometry(1, 2, 3, 4);
        const QSize size = bar->sizeHint();
        PositionToolbarBeside(bar, control, &page, c.kind);
        const QRect b = bar->geometry();
        switch (c.kind) {
        case 0:
            EXPECT_EQ(b, QRect(220 - size.width(), 140, size.width(), size.height()));
            break;
        case 1:
            EXPECT_EQ(b, QRect(220 - size.width(), 100 - size.height(), size.width(), size.height()));
            break;
        case 2:
            // Kind 2 takes the toolbar's room out of the control. The control ends one pixel
            // before the bar, and the bar ends where the control ended before, at 220.
            EXPECT_EQ(control->geometry().right() + 1, b.left());
            EXPECT_EQ(b.right() + 1, 220);
            EXPECT_EQ(b.center().y(), control->geometry().center().y());
            break;
        default:
            EXPECT_EQ(b, QRect(1, 2, 3, 4));
            break;
        }
        EXPECT_EQ(control->width() < 200, c.shortened);
        // Nothing happens without a parent.
        PositionToolbarBeside(bar, control, nullptr, 0);
        EXPECT_EQ(bar->geometry(), b);
    }
}
