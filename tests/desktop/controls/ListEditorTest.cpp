/*
 * Drives two editable lists by keys, mouse and commands, and checks the layout of a caption with
 * its etched line. The first list reports finished changes to a derived class, the second reports
 * by numeric codes to a callback that can also refuse a move. In both, a new entry exists as a row
 * while it is being edited and goes away if it is confirmed empty. The caption layout is a plain
 * calculation, tested from a table of rows without any window.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlDropEdits.h"
#include "desktop/controls/CtrlEditList.h"
#include "desktop/controls/CtrlListEditor.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolBar>

namespace {

// Records the editor's callbacks as text, in order, with the index each one was given. Selection
// changes are counted apart, so they do not blur that order.
class Owner final : public CCtrlListEditorView
{
public:
    void OnItemAdded(int i) override { calls.append(QStringLiteral("added %1").arg(i)); }
    void OnItemRenamed(int i) override { calls.append(QStringLiteral("renamed %1").arg(i)); }
    void OnItemMovedUp(int i) override { calls.append(QStringLiteral("up %1").arg(i)); }
    void OnItemMovedDown(int i) override { calls.append(QStringLiteral("down %1").arg(i)); }
    void OnSelectionChanged() override { ++selectionChanges; }
    QStringList calls;
    int selectionChanges = 0;
};

class ListEditor : public testing::Test
{
protected:
    void SetUp() override
    {
        editor = new Owner;
        editor->setParent(&page);
        pf::ui::setControlId(editor, 2100);
        editor->setGeometry(10, 10, 240, 200);
        editor->CreateToolbar();
        // Each item's data is the first letter of its text, which lets a test see whether the data
        // travels with a moved row.
        for (const char *t : { "One", "Two", "Three" })
            editor->InsertItem(QString::fromLatin1(t), quintptr(t[0]));
        page.resize(300, 260);
        page.show();
        list = pf::ui::findControl<QListWidget>(editor, 1);
    }
    QStringList texts() const
    {
        QStringList out;
        for (int i = 0; i < editor->GetItemCount(); ++i)
            out.append(editor->GetItemText(i));
        return out;
    }
    // Keys go to the inner list; while a label is being edited, tests send them to the label
    // editor instead.
    void key(int k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(list, Qt::Key(k), m); }
    QWidget page;
    Owner *editor = nullptr;
    QListWidget *list = nullptr;
};

TEST_F(ListEditor, AnEmptyNewEntryIsDroppedAndAnEmptyRenameKeepsTheText)
{
    editor->OnCommand(CCtrlListEditor::ID_NEW);
    ASSERT_NE(editor->labelEditor(), nullptr);
    EXPECT_FALSE(editor->isButtonEnabled(CCtrlListEditor::ID_NEW)); // all off while editing
    // Confirming the empty text removes the new row without reporting it as added.
    QTest::keyClick(editor->labelEditor(), Qt::Key_Return);
    EXPECT_EQ(
        texts(), (QStringList { QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") }));
    EXPECT_TRUE(editor->calls.isEmpty());

    editor->SelectItem(1);
    key(Qt::Key_F2);
    // For an existing item, empty text means no change: the old text stays and no rename is
    // reported.
    editor->labelEditor()->clear();
    QTest::keyClick(editor->labelEditor(), Qt::Key_Return);
    EXPECT_EQ(editor->GetItemText(1), QStringLiteral("Two"));
    EXPECT_TRUE(editor->calls.isEmpty());

    key(Qt::Key_Insert);
    QTest::keyClicks(editor->labelEditor(), QStringLiteral("Four"));
    QTest::keyClick(editor->labelEditor(), Qt::Key_Return);
    EXPECT_EQ(editor->GetItemText(3), QStringLiteral("Four"));
    // The report comes after the text is confirmed and carries the final index, 3 after the three
    // initial rows.
    EXPECT_EQ(editor->calls, QStringList { QStringLiteral("added 3") });
}

TEST_F(ListEditor, MovesKeepDataAndSelectionAndRespectTheEnds)
{
    editor->SelectItem(0);
    // The first row has nowhere to go, so nothing moves and nothing is reported.
    key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(texts().first(), QStringLiteral("One"));
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(
        texts(), (QStringList { QStringLiteral("Two"), QStringLiteral("One"), QStringLiteral("Three") }));
    EXPECT_EQ(editor->GetSelectedItem(), 1);
    // The row that was first now stands at index 1 with its selection and its own data, 'O'.
    EXPECT_EQ(editor->GetItemData(1), quintptr('O'));
    key(Qt::Key_Up, Qt::AltModifier | Qt::ControlModifier); // not Alt alone: no move
    EXPECT_EQ(
        texts(), (QStringList { QStringLiteral("Two"), QStringLiteral("One"), QStringLiteral("Three") }));
    editor->SelectItem(1);
    key(Qt::Key_Up, Qt::AltModifier);
    // Each report gives the index after the move. Just two entries also prove that the blocked and
    // the wrongly modified keys stayed silent.
    EXPECT_EQ(editor->calls, (QStringList { QStringLiteral("down 1"), QStringLiteral("up 0") }));
    editor->SelectItem(2);
    editor->OnCommand(CCtrlListEditor::ID_MOVEDOWN);
    EXPECT_EQ(texts().last(), QStringLiteral("Three"));
    // Insert makes an entry when pressed alone, not with Shift.
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(editor->labelEditor(), nullptr);
}

TEST_F(ListEditor, DeletingSelectsTheNeighbourAndTheButtonsFollow)
{
    editor->SelectItem(2);
    editor->UpdateButtons();
    EXPECT_TRUE(editor->isButtonEnabled(CCtrlListEditor::ID_MOVEUP));
    EXPECT_FALSE(editor->isButtonEnabled(CCtrlListEditor::ID_MOVEDOWN));
    // With the last row gone there is no next one, so the selection falls back to index 1, the new
    // last row.
    EXPECT_TRUE(editor->DeleteItem(2));
    EXPECT_EQ(editor->GetSelectedItem(), 1);
    editor->DeleteItem(0);
    editor->SelectItem(0);
    // The selections above have already counted, so the change is measured from here.
    const int before = editor->selectionChanges;
    // One row is left by now. Deleting it returns false, unlike the earlier deletion that had a
    // neighbour to select, but the selection change is still reported.
    EXPECT_FALSE(editor->DeleteItem(0));
    EXPECT_GT(editor->selectionChanges, before);
    editor->UpdateButtons();
    EXPECT_FALSE(editor->isButtonEnabled(CCtrlListEditor::ID_DELETE));
    EXPECT_TRUE(editor->isButtonEnabled(CCtrlListEditor::ID_NEW));
}

TEST_F(ListEditor, DoubleClickOnNothingMakesAnEntryOnlyWithTheStyleBit)
{
    list->clearSelection();
    list->setCurrentRow(-1);
    // Five pixels above the lower edge, which is below the three rows, so the click hits no item.
    const QPoint empty(20, list->viewport()->height() - 5);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(editor->labelEditor(), nullptr);
    editor->SetStyleFlags(CCtrlListEditor::StyleNewOnDoubleClick);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, empty);
    EXPECT_NE(editor->labelEditor(), nullptr);
    // The entry still being edited already counts as a row: three and one.
    EXPECT_EQ(editor->GetItemCount(), 4);
}

TEST_F(ListEditor, CaptionRowIsTheTallerOfToolbarAndText)
{
    const int bar = editor->toolBar()->sizeHint().height();
    // Multiplies before dividing, so whole-number rounding happens once: a font 16 high gives 64 /
    // 3 = 21.
    const int text = editor->fontMetrics().height() * 4 / 3;
    EXPECT_EQ(editor->captionRect().height(), std::max(bar, text));
    // In Qt a rectangle's bottom is its last pixel row, so the list begins one below it with
    // neither gap nor overlap.
    EXPECT_EQ(list->geometry().top(), editor->captionRect().bottom() + 1);
    EXPECT_EQ(editor->toolBar()->geometry().right(), editor->rect().right());
}

} // namespace

namespace {

class EditList : public testing::Test
{
protected:
    void SetUp() override
    {
        page.resize(320, 260);
        list = new CCtrlEditList(true, true, false, false, &page);
        pf::ui::setControlId(list, 2200);
        list->setGeometry(20, 40, 200, 150);
        for (const char *t : { "/usr", "/etc", "/var" })
            list->addItem(QString::fromLatin1(t));
        // Set before the control's own SetUp and before any move. Code -2002 is answered with
        // refuseDown, where a value other than 0 forbids the move; other codes get 0.
        list->notify = [this](int code, int item) {
            codes.append(code);
            return code == -2002 ? refuseDown : 0;
        };
        list->SetUp();
        page.show();
    }
    QStringList texts() const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
    QWidget page;
    CCtrlEditList *list = nullptr;
    QList<int> codes;
    int refuseDown = 0;
};

TEST_F(EditList, TypingALetterOpensTheEditorWithIt)
{
    list->setCurrentRow(1);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_H);
    CCtrlDropEdit *e = pf::ui::findControl<CCtrlDropEdit>(list, CCtrlEditList::IDC_EDITOR);
    ASSERT_NE(e, nullptr);
    // The typed letter replaces the old text "/etc", and the cursor stands behind it, so the next
    // letters continue the word instead of going in front.
    EXPECT_EQ(e->text(), QStringLiteral("h"));
    EXPECT_EQ(e->cursorPosition(), 1);
    QTest::keyClicks(e, QStringLiteral("ome"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("home"));
}

TEST_F(EditList, MovesAskTheOwnerAndTheToolbarFollows)
{
    list->setCurrentRow(0);
    refuseDown = 1;
    // The owner's refusal is passed on as the result. The rows stay as they are, and the second
    // code of a completed move is not sent.
    EXPECT_EQ(list->OnMoveDown(), 1);
    EXPECT_EQ(texts().first(), QStringLiteral("/usr"));
    EXPECT_EQ(codes, QList<int> { -2002 });
    refuseDown = 0;
    codes.clear();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(
        texts(), (QStringList { QStringLiteral("/etc"), QStringLiteral("/usr"), QStringLiteral("/var") }));
    // A move down asks with -2002 first and reports with -2003 once done; a move up does the same
    // with -2000 and -2001.
    EXPECT_EQ(codes, (QList<int> { -2002, -2003 }));
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(texts().first(), QStringLiteral("/usr"));
    EXPECT_EQ(codes.mid(2), (QList<int> { -2000, -2001 }));

    QToolBar *bar = list->buttonBar();
    ASSERT_NE(bar, nullptr);
    // The bar is the list's sibling, not its child, so both geometries are in the page's
    // coordinates and can be compared directly.
    EXPECT_EQ(bar->parentWidget(), &page);
    EXPECT_EQ(bar->geometry().right(), list->geometry().right());
    EXPECT_EQ(bar->geometry().bottom(), list->geometry().top() - 1);
    // Moving the list alone must bring the bar along, with no further call from the owner.
    list->move(60, 80);
    EXPECT_EQ(bar->geometry().right(), list->geometry().right());
    EXPECT_EQ(bar->geometry().bottom(), list->geometry().top() - 1);
}

TEST_F(EditList, EmptyNewRowsGoAndDuplicatesAreRefused)
{
    list->OnCommand(pf::ui::CCtrlEditableList::ID_NEW);
    CCtrlDropEdit *e = list->editor();
    ASSERT_NE(e, nullptr);
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(list->count(), 3);
    QStringList messages;
    // Answers the message box with OK and keeps its text, so the test does not wait for a user. It
    // stays in force to the end of the test.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        messages.append(r.text);
        return pf::ui::IDOK;
    });
    list->OnCommand(pf::ui::CCtrlEditableList::ID_NEW);
    e = list->editor();
    ASSERT_NE(e, nullptr);
    // Differs from the existing "/etc" in case alone, which still counts as a duplicate.
    QTest::keyClicks(e, QStringLiteral("/ETC"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(messages,
        QStringList { QStringLiteral("This item is already part of the list, please use another name") });
    // The refused text is not stored: the new row is there, but empty.
    EXPECT_TRUE(list->item(3)->text().isEmpty());
}

} // namespace

namespace {

using Piece = std::pair<int, int>;

struct CaptionRow
{
    const char *name;
    Qt::Alignment alignment;
    int textWidth; // 0: no text
    int rowHeight;
    bool etched;
    int textLeft;
    int textTop;
    int lineTop;
    // Each piece runs from its first pixel to the one after its last, so a line across the whole
    // row is 5 to 105.
    QList<Piece> line;
};

void PrintTo(const CaptionRow &r, std::ostream *os)
{
    *os << r.name;
}

class CaptionRowLayout : public testing::TestWithParam<CaptionRow>
{
};

// The row: x 5 to 104, y 0, the toolbar's 22 pixels (or 23) high; text 15 high.
TEST_P(CaptionRowLayout, TextAndEtchedLineByAlignment)
{
    const CaptionRow &r = GetParam();
    const CaptionLayout l = captionLayout(
        QRect(5, 0, 100, r.rowHeight), QSize(r.textWidth, r.textWidth ? 15 : 0), r.alignment, r.etched);
    // Rows without text or without a line hold 0 as filler in the fields for it, so those are not
    // compared.
    if (r.textWidth) {
        EXPECT_EQ(l.text.left(), r.textLeft);
        EXPECT_EQ(l.text.top(), r.textTop);
    }
    if (r.etched) {
        EXPECT_EQ(l.lineTop, r.lineTop);
    }
    EXPECT_EQ(l.line, r.line);
}

// The line keeps 6 pixels from the text. Left: the text covers 5 to 45, so the line starts at 51.
// Centred: (100 - 40) / 2 + 5 = 35, so one piece ends at 29 and the other starts at 35 + 40 + 6 =
// 81. A centred text 90 wide starts at 10 and would leave a piece from 5 to 4, which is dropped as
// empty.
const CaptionRow kCaptionRows[] = {
    { "LeftLineAfterText", Qt::AlignLeft, 40, 22, true, 5, 4, 10, { { 51, 105 } } },
    { "CentredTwoPieces", Qt::AlignHCenter, 40, 22, true, 35, 4, 10, { { 5, 29 }, { 81, 105 } } },
    { "RightLineBeforeText", Qt::AlignRight, 40, 22, true, 65, 4, 10, { { 5, 59 } } },
    { "OddRowHeight", Qt::AlignLeft, 40, 23, true, 5, 4, 11, { { 51, 105 } } },
    { "TextFillsTheRowNoPiece", Qt::AlignRight, 100, 22, true, 5, 4, 10, {} },
    { "CentredTextTooWideForOnePiece", Qt::AlignHCenter, 90, 22, true, 10, 4, 10, {} },
    { "NoTextTheWholeRow", Qt::AlignLeft, 0, 22, true, 0, 0, 10, { { 5, 105 } } },
    { "NoLine", Qt::AlignHCenter, 40, 22, false, 35, 4, 0, {} },
};
INSTANTIATE_TEST_SUITE_P(Rows, CaptionRowLayout, testing::ValuesIn(kCaptionRows), vrtest::RowName());

} // namespace
