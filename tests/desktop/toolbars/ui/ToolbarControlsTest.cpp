// The font picker button and the edit list of the option pages: the font
// dialog without effects that keeps the button's colour, the owner's veto on
// moves, the delete query and the empty last row.

#include "tests/support/GTestQt.h"

#include "desktop/toolbars/ui/CtrlOXEditList.h"
#include "desktop/toolbars/ui/CtrlOXFontPickerButton.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QWidget>

namespace {

struct ListFixture
{
    QWidget parent;
    CCtrlOXEditList *list;
    std::vector<std::pair<int, int>> notices;

    explicit ListFixture(int refuse = 0)
    {
        list = new CCtrlOXEditList(2, false, true, true, &parent);
        pf::ui::setControlId(list, 1044);
        list->setGeometry(10, 10, 200, 120);
        list->SetUp();
        for (const char *t : { "a", "b", "c" })
            list->insertItem(list->count() - 1, QString::fromLatin1(t));
        list->notify = [this, refuse](int code, int item) {
            notices.emplace_back(code, item);
            return code == refuse ? 1 : 0;
        };
    }
    QStringList texts() const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
};

} // namespace

TEST(CtrlOXEditList, SetUp_EmptyLastRowAndTheKitToolbarInTheParent)
{
    ListFixture f;
    EXPECT_EQ(f.texts(),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString() }));
    QToolBar *bar = f.list->buttonBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), &f.parent);
    for (const char *id : { "50045", "50041", "50042", "50043" })
        EXPECT_NE(bar->findChild<QWidget *>(QString::fromLatin1(id)), nullptr) << id;
    EXPECT_FALSE(f.list->isMultipleSelection());
    f.list->SetUp(); // once only
    EXPECT_EQ(f.list->count(), 4);
}

TEST(CtrlOXEditList, MoveUp_RefusedByTheOwnerKeepsTheRowAndSendsNoAfterNotice)
{
    ListFixture f(pf::ui::CCtrlEditableList::NM_BEFOREMOVEUP);
    f.list->setCurrentRow(2);
    EXPECT_EQ(f.list->OnMoveUp(), 1);
    EXPECT_EQ(f.texts().at(2), QStringLiteral("c"));
    ASSERT_EQ(f.notices.size(), 1u);
    EXPECT_EQ(f.notices[0], std::make_pair(-2000, 2));
}

TEST(CtrlOXEditList, Moves_NotifyBeforeAndAfterWithTheRows)
{
    ListFixture f;
    f.list->setCurrentRow(2);
    EXPECT_EQ(f.list->OnMoveUp(), 0);
    f.list->setCurrentRow(0);
    EXPECT_EQ(f.list->OnMoveDown(), 0);
    EXPECT_EQ(f.texts(),
        (QStringList { QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b"), QString() }));
    const std::vector<std::pair<int, int>> want = { { -2000, 2 }, { -2001, 1 }, { -2002, 0 }, { -2003, 1 } };
    EXPECT_EQ(f.notices, want);
}

TEST(CtrlOXEditList, EmptyLastRow_NeitherMovedNorDeletedNorPassedByMoveDown)
{
    ListFixture f;
    f.list->setCurrentRow(3);
    EXPECT_EQ(f.list->OnMoveUp(), 0);
    f.list->OnDelete();
    f.list->setCurrentRow(2); // the last real row cannot go below the empty one
    EXPECT_EQ(f.list->OnMoveDown(), 0);
    EXPECT_EQ(f.list->count(), 4);
    EXPECT_TRUE(f.notices.empty());
}

TEST(CtrlOXEditList, Delete_AsksTheOwnerWithTheControlId)
{
    ListFixture f;
    int asked = -1;
    int answer = 1;
    f.list->queryDelete = [&](int id) {
        asked = id;
        return answer;
    };
    f.list->setCurrentRow(1);
    f.list->OnDelete();
    EXPECT_EQ(asked, 1044);
    EXPECT_EQ(f.list->count(), 4);
    answer = 0;
    f.list->OnDelete();
    EXPECT_EQ(f.texts(), (QStringList { QStringLiteral("a"), QStringLiteral("c"), QString() }));
}

TEST(CtrlOXEditList, TypingIntoTheEmptyRow_AddsAnEntryAndANewEmptyRow)
{
    ListFixture f;
    f.list->EndEdit(3, QStringLiteral("d"), true);
    EXPECT_EQ(f.texts(),
        (QStringList {
            QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QString() }));
    QString unhandled;
    f.list->endEditNotify = [&](int, const QString &text) { unhandled = text; };
    f.list->EndEdit(0, QString(), true);
    EXPECT_EQ(unhandled, QString());
    EXPECT_EQ(f.texts().at(0), QStringLiteral("a"));
}

TEST(CtrlOXFontPickerButton, ChosenFont_KeepsTheButtonColourAndDropsEffects)
{
    QWidget page;
    auto *button = new CCtrlOXFontPickerButton(&page);
    auto *sample = new QLabel(QStringLiteral("Sample"), &page);
    button->setBuddy(sample);
    button->setTextColor(QColor(200, 10, 10));
    QFont start(QStringLiteral("Sans"), 9);
    button->setPickedFont(start);

    bool effectsHidden = false;
    QFont shown;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *dialog = qobject_cast<QFontDialog *>(request.dialog);
        if (!dialog)
            return 0;
        shown = dialog->currentFont();
        effectsHidden = true;
        for (QGroupBox *group : dialog->findChildren<QGroupBox *>())
            if (!group->findChildren<QCheckBox *>().isEmpty() && !group->isHidden())
                effectsHidden = false;
        QFont picked(QStringLiteral("Serif"), 14);
        picked.setUnderline(true);
        picked.setStrikeOut(true);
        dialog->setCurrentFont(picked);
        dialog->accept();
        return int(dialog->result());
    });
    ASSERT_TRUE(button->ChooseFont());
    EXPECT_TRUE(effectsHidden);
    EXPECT_EQ(shown.pointSize(), 9);
    EXPECT_EQ(button->pickedFont().pointSize(), 14);
    EXPECT_FALSE(button->pickedFont().underline());
    EXPECT_FALSE(button->pickedFont().strikeOut());
    EXPECT_EQ(button->textColor(), QColor(200, 10, 10));
    EXPECT_EQ(sample->palette().color(QPalette::WindowText), QColor(200, 10, 10));
    EXPECT_EQ(sample->font().pointSize(), 14);
}

TEST(CtrlOXFontPickerButton, Cancel_ChangesNothing)
{
    CCtrlOXFontPickerButton button;
    button.setPickedFont(QFont(QStringLiteral("Sans"), 11));
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        request.dialog->reject();
        return int(request.dialog->result());
    });
    EXPECT_FALSE(button.ChooseFont());
    EXPECT_EQ(button.pickedFont().pointSize(), 11);
}
