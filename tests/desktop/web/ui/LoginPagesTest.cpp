// The login list page and the Login Properties sheet on a login store kept
// in memory: the rows and command states, removing and resetting, the
// password gate, renaming, re-encoding, and the recorded form fields, whose
// passwords never show in the clear.

#include "desktop/web/ui/LoginPages.h"

#include "desktop/controls/MessageDialogBase.h"
#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "platform/ui/ModalResponder.h"
#include "tests/desktop/web/ui/TestLoginStore.h"
#include "tests/support/GTestQt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

using namespace loginpages;

namespace {

// Controls carry their numeric ID as object name, so ID 1 is looked up as "1". The result is null
// when no descendant has both that name and the type W, and the callers use it unchecked.
template <typename W> W *child(QWidget *parent, int id)
{
    return parent->findChild<W *>(QString::number(id));
}

// Reads the five columns as text: name, script, on state, reference count and logout mark. The
// index must be that of an existing row, because the item is used unchecked.
QStringList row(QTreeWidget *list, int index)
{
    QStringList texts;
    for (int column = 0; column < 5; ++column)
        texts << list->topLevelItem(index)->text(column);
    return texts;
}

// Answers the program's boxes and runs the sheet through `onSheet`.
struct Answers
{
    QStringList messages;
    int boxAnswer = 1; // Yes / OK
    // Drives an open sheet and returns its result. While it is empty, a sheet ends with 2, which
    // applies no changes.
    std::function<int(pf::ui::PropertySheet *)> onSheet;
    // Declared last, so the members its handler reads exist before it is installed and outlive it.
    // The handler holds the address of this object, so an Answers must stay where it was created.
    pf::ui::ModalResponderScope scope { [this](const pf::ui::ModalRequest &request) {
        if (auto *box = dynamic_cast<MessageDialogBase *>(request.dialog)) {
            messages << box->m_strMessage;
            return boxAnswer;
        }
        if (auto *sheet = dynamic_cast<pf::ui::PropertySheet *>(request.dialog))
            return onSheet ? onSheet(sheet) : 2;
        // Any other dialog is ended as well, so that an unexpected one does not leave the test
        // waiting.
        return 2;
    } };
};

// Builds a field as it was recorded: unmodified and with the number 7, which the fields test
// expects to find again after an edit. The numeric argument carries the state of a check box,
// whose text value is empty.
LoginField field(const char *name, const char *type, const char *value, int numeric = 0)
{
    return { 7, QString::fromLatin1(name), QString::fromLatin1(type), QString::fromLatin1(value), numeric,
        false };
}

} // namespace

TEST(LoginListPage, RowsShowEveryLoginAndCommandsFollowTheSelection)
{
    TestLoginStore store;
    // add returns the stored record, so the script can be set on it directly. The list is filled
    // from the store when the page is built, so the logins have to be added first.
    store.add(QStringLiteral("bank"), 1, 3, LoginRecord::kindWithLogout).script = QStringLiteral("otp");
    store.add(QStringLiteral("mail"), 0, 0);
    CLoginListPage page(&store);
    QTreeWidget *list = page.list();
    ASSERT_EQ(list->objectName(), QStringLiteral("2220"));
    EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("Ref.Count"));
    EXPECT_EQ(row(list, 0), (QStringList { "bank", "otp", "On", "3", "*" }));
    // A login without a logout shows a single space in the last column, not an empty text.
    EXPECT_EQ(row(list, 1), (QStringList { "mail", "", "Off", "0", " " }));
    // Filled with no row selected.
    EXPECT_TRUE(list->selectedItems().isEmpty());
    struct Case
    {
        // -1 stands for no selection.
        int row;
        bool del, properties, reset;
    };
    // Reset depends on the row's state as well as on the selection: row 0 is On and offers it, row
    // 1 is Off and does not, although it can still be deleted or opened.
    for (const Case &c :
        { Case { -1, false, false, false }, Case { 0, true, true, true }, Case { 1, true, true, false } }) {
        list->clearSelection();
        if (c.row >= 0)
            list->setCurrentItem(list->topLevelItem(c.row));
        // Command states are brought up to date in the idle step, so it is run by hand after the
        // selection changes.
        page.OnKickIdle();
        EXPECT_TRUE(page.action(ID_LOGIN_INSERT)->isEnabled()) << c.row;
        EXPECT_EQ(page.action(ID_LOGIN_DELETE)->isEnabled(), c.del) << c.row;
        EXPECT_EQ(page.action(ID_LOGIN_PROPERTIES)->isEnabled(), c.properties) << c.row;
        EXPECT_EQ(page.action(ID_LOGIN_RESET_ON)->isEnabled(), c.reset) << c.row;
    }
}

TEST(LoginListPage, ResetClearsTheOnFlagInTheStoreAndTheRow)
{
    TestLoginStore store;
    store.add(QStringLiteral("bank"), 1);
    CLoginListPage page(&store);
    page.list()->setCurrentItem(page.list()->topLevelItem(0));
    page.OnCommand(ID_LOGIN_RESET_ON);
    EXPECT_EQ(store.logins[0].on, 0);
    EXPECT_EQ(page.list()->topLevelItem(0)->text(2), QStringLiteral("Off"));
    // No idle step is run by the test here: the command has to be unavailable straight after it
    // has done its work.
    EXPECT_FALSE(page.action(ID_LOGIN_RESET_ON)->isEnabled());
}

TEST(LoginListPage, PropertiesFromCtrlEnterRewritesTheRow)
{
    TestLoginStore store;
    store.add(QStringLiteral("bank"), 0, 0, LoginRecord::kindWithLogout);
    CLoginListPage page(&store);
    Answers answers;
    int sheets = 0;
    // Runs inside the modal call: it edits the open sheet, presses OK and hands the sheet's own
    // result back as the answer.
    answers.onSheet = [&](pf::ui::PropertySheet *sheet) {
        ++sheets;
        auto *general = sheet->GetPage(0);
        auto *name = child<QLineEdit>(general, CLoginGeneralPage::IDC_NAME);
        name->setText(QStringLiteral("savings"));
        // setText does not emit textEdited, which Qt reserves for typing, so the signal is sent by
        // hand to make the change count as the user's.
        emit name->textEdited(name->text());
        child<QPushButton>(general, CLoginGeneralPage::IDC_REMOVE_LOGOUT)->click();
        sheet->PressButton(1);
        return sheet->result();
    };
    // Without a selected row the key does nothing.
    QTest::keyClick(page.list(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(sheets, 0);
    page.list()->setCurrentItem(page.list()->topLevelItem(0));
    QTest::keyClick(page.list(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(sheets, 1);
    // Both edits show in the one row: the new name, and a blank where the logout mark was.
    EXPECT_EQ(row(page.list(), 0), (QStringList { "savings", "", "Off", "0", " " }));
    EXPECT_EQ(store.logins[0].name, QStringLiteral("savings"));
}

TEST(LoginListPage, DeleteAsksAndAlwaysAsksForALoginThatLinksUse)
{
    TestLoginStore store;
    store.add(QStringLiteral("a"));
    // The reference count of 2 is what brings up the longer warning; the other two logins have
    // none.
    store.add(QStringLiteral("used"), 0, 2);
    store.add(QStringLiteral("c"));
    CLoginListPage page(&store);
    Answers answers;
    // No keeps the login.
    answers.boxAnswer = 1324;
    page.list()->setCurrentItem(page.list()->topLevelItem(1));
    QTest::keyClick(page.list(), Qt::Key_Delete);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages[0].startsWith(QStringLiteral("Login \"used\" is used in Velunor Bookmark")));
    EXPECT_EQ(store.logins.size(), 3);
    // Yes removes it, and the row before it becomes current.
    answers.boxAnswer = 1;
    // The row is still current after the refusal, so the command applies to the same login without
    // selecting it again.
    page.OnCommand(ID_LOGIN_DELETE);
    EXPECT_EQ(store.logins.size(), 2);
    ASSERT_EQ(page.list()->topLevelItemCount(), 2);
    // Row 1 of a, used, c was removed, so row 0 becomes current. The next delete therefore asks
    // about "a" and leaves just "c".
    EXPECT_EQ(page.list()->currentItem()->text(0), QStringLiteral("a"));
    // An unused login asks the plain question.
    page.OnCommand(ID_LOGIN_DELETE);
    EXPECT_EQ(answers.messages.last(), QStringLiteral("Are you sure you want to remove the login \"a\" ?"));
    EXPECT_EQ(page.list()->topLevelItemCount(), 1);
}

TEST(LoginListPage, InsertExplainsHowLoginsAreRecorded)
{
    TestLoginStore store;
    CLoginListPage page(&store);
    Answers answers;
    // With an empty store and no selection the command still answers, and it does so with a single
    // message box.
    page.OnCommand(ID_LOGIN_INSERT);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(
        answers.messages[0].startsWith(QStringLiteral("To create new login:\n\n- close Desktop Manager")));
}

TEST(LoginProperties, AProtectedLoginOpensOnlyWithItsPassword)
{
    TestLoginStore store;
    LoginRecord &login = store.add(QStringLiteral("bank"));
    // The values are the protected flag, the silent flag, the password and the recorded forms,
    // here none.
    store.data[login.id] = { true, false, QStringLiteral("s3cret"), {} };
    // The sheet works on this copy of the record, while the protection is looked up in the store
    // by the login's id.
    LoginRecord record = login;
    Answers answers;
    int sheets = 0;
    // Counts the opening and dismisses the sheet, so the number of sheets tells whether the
    // password gate let the call through.
    answers.onSheet = [&](pf::ui::PropertySheet *) { return ++sheets, 2; };
    store.typedPassword = QStringLiteral("wrong");
    EXPECT_FALSE(ShowLoginProperties(nullptr, store, &record));
    EXPECT_EQ(sheets, 0);
    EXPECT_EQ(answers.messages.value(0),
        QStringLiteral("You have canceled password entry or entered incorrect password. \nLogin property "
                       "will not be shown !"));
    store.typedPassword = QStringLiteral("s3cret");
    // True although the sheet was dismissed with 2: the return value reports that the sheet was
    // shown, not that something was changed.
    EXPECT_TRUE(ShowLoginProperties(nullptr, store, &record));
    EXPECT_EQ(sheets, 1);
    // Removing the password: the next opening does not ask.
    answers.onSheet = [&](pf::ui::PropertySheet *sheet) {
        auto *general = sheet->GetPage(0);
        EXPECT_EQ(child<QLabel>(general, CLoginGeneralPage::IDC_PASSWORD_STATE)->text(),
            QStringLiteral("Login is password protected."));
        child<QPushButton>(general, CLoginGeneralPage::IDC_REMOVE_PASSWORD)->click();
        sheet->PressButton(1);
        return sheet->result();
    };
    // The count starts afresh: the opening that removes the password still asks once, and the
    // count has to stay at 1 through the next opening.
    store.passwordAsks = 0;
    ShowLoginProperties(nullptr, store, &record);
    EXPECT_EQ(store.passwordAsks, 1);
    EXPECT_FALSE(store.data[login.id].isProtected);
    // Replaced because the previous handler expects the label of a protected login, which no
    // longer applies.
    answers.onSheet = [](pf::ui::PropertySheet *) { return 2; };
    ShowLoginProperties(nullptr, store, &record);
    EXPECT_EQ(store.passwordAsks, 1);
}

TEST(LoginProperties, GeneralPageRefusesAnEmptyOrTakenNameAndStoresTheRest)
{
    TestLoginStore store;
    store.scripts = { QStringLiteral("otp-script"), QStringLiteral("plain") };
    store.add(QStringLiteral("bank"), 0, 0, LoginRecord::kindWithLogout).script = QStringLiteral("plain");
    store.add(QStringLiteral("mail"));
    // One record serves all the cases, so an accepted name carries over to the next case, and the
    // last one leaves it as "bank2".
    LoginRecord record = store.logins[0];
    Answers answers;
    struct Case
    {
        const char *name;
        const char *message; // empty: accepted
    };
    // The refused names come first and must leave the login as it was. "bank" is in the store too,
    // but it is the login's own name and so does not count as taken.
    const Case cases[] = {
        { "", "Login name can not be empty ! Please enter the login name." },
        { "mail", "Login with the name \"mail\" already exists!\nPlease specify unique login name." },
        { "bank", "" }, // unchanged: never searched
        { "bank2", "" },
    };
    for (const Case &c : cases) {
        answers.messages.clear();
        bool closed = false;
        answers.onSheet = [&](pf::ui::PropertySheet *sheet) {
            auto *general = sheet->GetPage(0);
            // An empty script name is shown as a fixed entry at the top of the list, which is why
            // choosing index 0 further down clears the script.
            EXPECT_EQ(child<QComboBox>(general, CLoginGeneralPage::IDC_SCRIPT)->currentText(),
                record.script.isEmpty() ? QStringLiteral("< No Script >") : record.script);
            auto *name = child<QLineEdit>(general, CLoginGeneralPage::IDC_NAME);
            name->setText(QString::fromLatin1(c.name));
            emit name->textEdited(name->text());
            sheet->PressButton(1);
            // A refused name keeps the sheet on screen, and this is how refusal is told from
            // acceptance. The sheet must then be cancelled, or the modal call would not end with a
            // proper result.
            closed = !sheet->isVisible();
            if (!closed)
                sheet->PressButton(2);
            return sheet->result();
        };
        ShowLoginProperties(nullptr, store, &record);
        EXPECT_EQ(closed, *c.message == 0) << c.name;
        // value(0) gives an empty string when no box appeared, which equals the empty message of
        // the accepted cases, so one comparison also proves that nothing was asked.
        EXPECT_EQ(answers.messages.value(0), QString::fromLatin1(c.message)) << c.name;
    }
    EXPECT_EQ(store.logins[0].name, QStringLiteral("bank2"));
    // The caller's copy has to follow the store, since the list page rewrites its row after the
    // sheet closes.
    EXPECT_EQ(record.name, QStringLiteral("bank2"));
    // Dropping the logout and choosing no script.
    answers.onSheet = [&](pf::ui::PropertySheet *sheet) {
        auto *general = sheet->GetPage(0);
        EXPECT_EQ(
            child<QLabel>(general, CLoginGeneralPage::IDC_LOGOUT_STATE)->text(), QStringLiteral("Attached"));
        child<QPushButton>(general, CLoginGeneralPage::IDC_REMOVE_LOGOUT)->click();
        auto *script = child<QComboBox>(general, CLoginGeneralPage::IDC_SCRIPT);
        script->setCurrentIndex(0);
        // Changing the index from code does not emit activated, which Qt keeps for a choice made
        // by the user, so it is sent by hand.
        emit script->activated(0);
        sheet->PressButton(1);
        return sheet->result();
    };
    ShowLoginProperties(nullptr, store, &record);
    EXPECT_EQ(store.logins[0].kind, LoginRecord::kindLogin);
    EXPECT_EQ(record.kind, LoginRecord::kindLogin);
    EXPECT_TRUE(store.logins[0].script.isEmpty());
}

TEST(LoginProperties, PlaybackModeAndPasswordChangesReencodeTheRecording)
{
    struct Case
    {
        const char *what;
        // How often the store is expected to encode the recording again: a new name alone costs
        // nothing, a new mode or password costs one pass.
        int recodes;
        bool isProtected, silent;
        const char *password;
    };
    const Case cases[] = {
        { "rename", 0, false, false, "" },
        { "silent", 1, false, true, "" },
        { "password", 1, true, false, "longpass1" },
    };
    // A new store for each case keeps the count and the flags of one from leaking into the next.
    // The name is changed in all three, so the rename case serves as the baseline.
    for (const Case &c : cases) {
        TestLoginStore store;
        store.add(QStringLiteral("bank"));
        LoginRecord record = store.logins[0];
        const QString what = QString::fromLatin1(c.what);
        // This handler is entered twice in the password case: clicking the change button opens the
        // new-password dialog while the handler for the sheet is still running. The dynamic_cast
        // tells the two apart.
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            if (auto *sheet = dynamic_cast<pf::ui::PropertySheet *>(request.dialog)) {
                auto *general = sheet->GetPage(0);
                auto *name = child<QLineEdit>(general, CLoginGeneralPage::IDC_NAME);
                name->setText(QStringLiteral("bank2"));
                emit name->textEdited(name->text());
                if (what == QLatin1String("silent"))
                    child<QRadioButton>(general, CLoginGeneralPage::IDC_SILENT)->click();
                if (what == QLatin1String("password"))
                    child<QPushButton>(general, CLoginGeneralPage::IDC_CHANGE_PASSWORD)->click();
                sheet->PressButton(1);
                return sheet->result();
            }
            // The new-password dialog: typed twice, masked.
            auto *password = child<CCtrlPasswordEdit>(request.dialog, 1024);
            EXPECT_EQ(password->echoMode(), QLineEdit::Password);
            // Both boxes get the same text, as the dialog takes the password twice, and the button
            // with ID 1 then accepts it.
            password->setText(QStringLiteral("longpass1"));
            child<CCtrlPasswordEdit>(request.dialog, 2271)->setText(QStringLiteral("longpass1"));
            child<QPushButton>(request.dialog, 1)->click();
            return request.dialog->result();
        });
        ShowLoginProperties(nullptr, store, &record);
        const TestLoginStore::Data &d = store.data[record.id];
        EXPECT_EQ(store.recodes, c.recodes) << c.what;
        EXPECT_EQ(d.isProtected, c.isProtected) << c.what;
        EXPECT_EQ(d.silent, c.silent) << c.what;
        EXPECT_EQ(d.password, QString::fromLatin1(c.password)) << c.what;
        EXPECT_EQ(store.logins[0].name, QStringLiteral("bank2")) << c.what;
    }
}

TEST(LoginProperties, FieldsPageMasksPasswordsAndWritesTheEditedForm)
{
    TestLoginStore store;
    LoginRecord &login = store.add(QStringLiteral("bank"));
    // Form 1 has three fields and form 2 has two, so the index range differs between them. The
    // type "PASSWORD" is in capitals to show that masking ignores case.
    store.data[login.id].forms = {
        { field("user", "text", "ann"), field("pass", "password", "hunter2"),
            field("keep", "checkbox", "", 1) },
        { field("remember", "checkbox", "", 1), field("pin", "PASSWORD", "1234") },
    };
    LoginRecord record = login;
    Answers answers;
    answers.onSheet = [&](pf::ui::PropertySheet *sheet) {
        sheet->SetActivePage(1);
        auto *fields = sheet->GetPage(1);
        auto *first = child<CCtrlPasswordEdit>(fields, CLoginFieldsPage::IDC_FIRST_VALUE);
        auto *next = child<CCtrlPasswordEdit>(fields, CLoginFieldsPage::IDC_NEXT_VALUE);
        auto *index = child<QSpinBox>(fields, CLoginFieldsPage::IDC_INDEX);
        auto *forms = child<QComboBox>(fields, CLoginFieldsPage::IDC_FORMS);
        EXPECT_TRUE(forms->isEnabled());
        // Captions count from 1 while positions count from 0, so position 1 reads "Form 2".
        EXPECT_EQ(forms->itemText(1), QStringLiteral("Form 2"));
        EXPECT_EQ(first->text(), QStringLiteral("ann"));
        EXPECT_EQ(first->echoMode(), QLineEdit::Normal);
        // The recorded password is shown as marks only.
        EXPECT_EQ(next->echoMode(), QLineEdit::Password);
        // "hunter2" has seven characters, hence seven marks.
        EXPECT_EQ(next->displayText(), QString(7, QChar(CCtrlPasswordEdit::kMask)));
        // The index stays within 2 .. the number of fields.
        struct IndexCase
        {
            int typed, shown;
            const char *name;
        };
        // Form 1 has three fields and the first has its own box, so the index runs from 2 to 3: 9
        // is pulled down to 3 and 0 is raised to 2. The last case leaves the index on 2, the
        // password field.
        for (const IndexCase &c :
            { IndexCase { 3, 3, "keep" }, IndexCase { 9, 3, "keep" }, IndexCase { 0, 2, "pass" } }) {
            index->setValue(c.typed);
            EXPECT_EQ(child<QLineEdit>(fields, CLoginFieldsPage::IDC_NEXT_NAME)->text(),
                QString::fromLatin1(c.name))
                << c.typed;
        }
        // Form 2: a check box first shows its number; its password is masked.
        forms->setCurrentIndex(1);
        emit forms->activated(1);
        // The recorded text of a check box is empty, so the box shows its numeric state of 1
        // instead, and a validator limits what can be typed there.
        EXPECT_EQ(first->text(), QStringLiteral("1"));
        EXPECT_NE(first->validator(), nullptr);
        EXPECT_EQ(next->echoMode(), QLineEdit::Password);
        // Back on form 1, its text field takes letters again.
        forms->setCurrentIndex(0);
        emit forms->activated(0);
        // Real key presses are needed here, because setText bypasses a validator: one left over
        // from the check box would swallow the letter and the text would stay "ann".
        QTest::keyClicks(first, QStringLiteral("x"));
        EXPECT_EQ(first->text(), QStringLiteral("annx"));
        QTest::keyClick(first, Qt::Key_Backspace); // as recorded: form 1 stays unmodified
        forms->setCurrentIndex(1);
        emit forms->activated(1);
        // Form 2 is shown with the index on 2, so this box edits "pin", which is field 1 of form 1
        // when counted from zero, as in the checks below.
        next->setText(QStringLiteral("9876"));
        emit next->textEdited(next->text());
        sheet->PressButton(1);
        return sheet->result();
    };
    ShowLoginProperties(nullptr, store, &record);
    // Has to hold before the stored forms are indexed. All edits of the sheet are written in a
    // single pass.
    ASSERT_EQ(store.stores, 1);
    EXPECT_EQ(store.storedForms[1][1].value, QStringLiteral("9876"));
    EXPECT_TRUE(store.storedForms[1][1].modified);
    // The letter typed into "user" was taken back, so a field that ends with its recorded value
    // must not count as modified, and neither may the ones that were merely displayed.
    for (const LoginField &f : store.storedForms[0])
        EXPECT_FALSE(f.modified) << f.name.toStdString();
    // The edit replaces the value and sets the flag, while the field keeps the number it was
    // recorded with.
    EXPECT_EQ(store.storedForms[1][1].number, 7);
}
