#include "desktop/web/ui/LoginPages.h"

#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/SmallPrompts.h"
#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "desktop/web/ZRO_LoginManager.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Customize.h"
#include "strings/VrDesktop.h"
#include "strings/Web.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace loginpages;
using pf::StringTable;

namespace {

constexpr int kNameLimit = 259;

QString text(int id)
{
    return StringTable::text(id);
}

// The program's box: a question with Yes/No, or an OK-only error.
int ask(QWidget *owner, const QString &message, const QString &title, bool error, bool dontShowBox,
    bool *dontShow)
{
    CDlgWarningQuestion box(owner);
    box.m_strMessage = message;
    if (error || !title.isEmpty())
        box.SetOptions(!dontShowBox, error, title);
    box.m_bHideCheck = !dontShowBox;
    const int answer = box.DoModal();
    if (dontShow)
        *dontShow = box.m_bDontShow;
    return answer;
}

void showError(QWidget *owner, const QString &message, const QString &title)
{
    ask(owner, message, title, true, false, nullptr);
}

QLabel *separator(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    label->setPalette(palette);
    label->setFrameShape(QFrame::NoFrame);
    return label;
}

void setColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Asks before removing logins that no link uses until the program ends.
bool g_askBeforeRemove = true;

} // namespace

bool RemoveLogin(QWidget *owner, ILoginBook &store, const QUuid &id)
{
    LoginRecord record;
    record.id = id;
    if (!store.GetLogin(record)) {
        showError(owner, text(IDS_LOGIN_NOT_FOUND), text(IDS_VELUNOR_DESKTOP_ERROR));
        return false;
    }
    bool asked = false;
    int answer = 1;
    bool dontShow = false;
    if (record.refCount > 0) {
        asked = true;
        answer = ask(owner, text(IDS_LOGIN_REMOVE_USED_QUESTION).replace(QLatin1String("%s"), record.name),
            {}, false, false, &dontShow);
    } else if (g_askBeforeRemove) {
        asked = true;
        answer = ask(owner, text(IDS_LOGIN_REMOVE_QUESTION).replace(QLatin1String("%s"), record.name), {},
            false, true, &dontShow);
    }
    if (asked) {
        g_askBeforeRemove = !dontShow;
        if (answer != 1)
            return false;
    }
    return store.RemoveLogin(id);
}

bool ResetLoginOn(ILoginBook &store, const QUuid &id)
{
    LoginRecord record;
    record.id = id;
    return store.GetLogin(record) && record.on == 1 && store.ResetLoginOn(id);
}

bool CheckLoginPassword(QWidget *owner, ILoginBook &store, const QUuid &id, QString &password)
{
    bool isProtected = false, silent = false;
    if (!store.GetDataState(id, isProtected, silent))
        return false;
    if (!isProtected)
        return true;
    if (store.AskPassword(owner, id, text(IDS_LOGIN_PASSWORD_PROMPT), password))
        return true;
    showError(owner, text(IDS_LOGIN_PASSWORD_CANCELED), text(IDS_LOGIN_PASSWORD_ERROR));
    password.clear();
    return false;
}

bool ShowLoginProperties(QWidget *owner, ILoginBook &store, LoginRecord *record)
{
    if (!record)
        return false;
    QString password;
    if (!CheckLoginPassword(owner, store, record->id, password))
        return false;
    pf::ui::PropertySheet sheet(text(IDS_LOGIN_PROPERTIES), owner);
    auto *general = new CLoginGeneralPage(store, *record, password);
    sheet.AddPage(general);
    sheet.AddPage(new CLoginFieldsPage(store, record->id, general));
    sheet.DoModal();
    return true;
}

// The list page.

CLoginListPage::CLoginListPage(ILoginBook *store)
    : CCtrlTab2DDlgPage(IDD)
    , m_store(store)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Login Manager"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->setSpacing(3);
    top->addWidget(separator(QStringLiteral("Login List"), this), 1);
    m_toolbar = new QToolBar(this);
    m_toolbar->setIconSize(QSize(16, 16));
    struct Command
    {
        int id;
        const char *label;
        QStyle::StandardPixmap icon;
        bool separatorAfter;
    };
    static constexpr Command commands[] = {
        { ID_LOGIN_INSERT, "Insert", QStyle::SP_FileDialogNewFolder, true },
        { ID_LOGIN_DELETE, "Delete", QStyle::SP_TrashIcon, false },
        { ID_LOGIN_PROPERTIES, "Properties", QStyle::SP_FileDialogDetailedView, true },
        { ID_LOGIN_RESET_ON, "Reset Login On flag", QStyle::SP_BrowserReload, false },
    };
    for (const Command &c : commands) {
        QAction *a = m_toolbar->addAction(style()->standardIcon(c.icon), QString::fromLatin1(c.label));
        a->setObjectName(QString::number(c.id));
        connect(a, &QAction::triggered, this, [this, id = c.id] { OnCommand(id); });
        if (c.separatorAfter)
            m_toolbar->addSeparator();
    }
    top->addWidget(m_toolbar);
    layout->addLayout(top);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QString::number(IDC_LIST));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnCommand(ID_LOGIN_PROPERTIES); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { OnKickIdle(); });
    layout->addWidget(m_list, 1);
    Refresh();
}

QAction *CLoginListPage::action(int id) const
{
    return m_toolbar->findChild<QAction *>(QString::number(id));
}

int CLoginListPage::selectedIndex() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

void CLoginListPage::fillRow(QTreeWidgetItem *item, const LoginRecord &record) const
{
    item->setText(0, record.name);
    item->setText(1, record.script);
    item->setText(2, text(record.on ? IDS_LOGIN_ON : IDS_LOGIN_OFF));
    item->setText(3, QString::number(record.refCount));
    item->setText(4, record.kind == LoginRecord::kindWithLogout ? QStringLiteral("*") : QStringLiteral(" "));
    for (int column = 2; column < 5; ++column)
        item->setTextAlignment(column, Qt::AlignCenter);
}

void CLoginListPage::Refresh(bool)
{
    if (m_noRefresh)
        return;
    if (m_list->columnCount() < 3) {
        m_list->setHeaderLabels({ text(IDS_COL_NAME), text(IDS_LOGIN_COL_SCRIPT), text(IDS_LOGIN_COL_STATE),
            text(IDS_LOGIN_COL_REF_COUNT), text(IDS_LOGIN_COL_LOGOUT) });
        m_list->header()->setStretchLastSection(false);
        const int widths[] = { 110, 0, 45, 60, 50 };
        for (int column = 0; column < 5; ++column) {
            m_list->setColumnWidth(column, widths[column]);
            if (column >= 2)
                m_list->headerItem()->setTextAlignment(column, Qt::AlignCenter);
        }
        fitScriptColumn();
    }
    m_list->clear();
    m_records.clear();
    if (m_store && m_store->Refresh())
        m_records = m_store->GetLogins();
    for (const LoginRecord &record : m_records)
        fillRow(new QTreeWidgetItem(m_list), record);
    if (m_list->topLevelItemCount() > 0) {
        m_list->setCurrentItem(m_list->topLevelItem(0));
        m_list->clearSelection();
    }
    OnKickIdle();
}

void CLoginListPage::OnKickIdle()
{
    const int row = selectedIndex();
    action(ID_LOGIN_DELETE)->setEnabled(row >= 0);
    action(ID_LOGIN_PROPERTIES)->setEnabled(row >= 0);
    action(ID_LOGIN_RESET_ON)->setEnabled(row >= 0 && m_records[row].on != 0);
}

void CLoginListPage::OnCommand(int id)
{
    m_list->setFocus();
    const int row = selectedIndex();
    if (id == ID_LOGIN_INSERT) {
        CDlgWarningQuestion box(this);
        box.m_strMessage = text(IDS_LOGIN_CREATE_TEXT);
        box.SetOptions(true, false, text(IDS_LOGIN_CREATE_TITLE));
        box.m_bOkOnly = true;
        box.DoModal();
        return;
    }
    if (row < 0 || !m_store)
        return;
    LoginRecord &record = m_records[row];
    switch (id) {
    case ID_LOGIN_DELETE:
        if (RemoveLogin(this, *m_store, record.id)) {
            const int next = row > 0 ? row - 1 : row + 1;
            if (next < m_list->topLevelItemCount())
                m_list->setCurrentItem(m_list->topLevelItem(next));
            delete m_list->takeTopLevelItem(row);
            m_records.removeAt(row);
        }
        break;
    case ID_LOGIN_PROPERTIES:
        ShowLoginProperties(this, *m_store, &record);
        fillRow(m_list->topLevelItem(row), record);
        break;
    case ID_LOGIN_RESET_ON:
        if (ResetLoginOn(*m_store, record.id)) {
            record.on = 0;
            fillRow(m_list->topLevelItem(row), record);
        }
        break;
    default:
        break;
    }
    OnKickIdle();
}

void CLoginListPage::fitScriptColumn()
{
    // The script takes what the fixed columns leave of the list's width.
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_list->setColumnWidth(1, std::max(40, m_list->width() - 2 * m_list->frameWidth() - scroll - 265));
}

bool CLoginListPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::Resize)
        fitScriptColumn();
    if (watched == m_list && event->type() == QEvent::KeyPress && selectedIndex() >= 0) {
        auto *key = static_cast<QKeyEvent *>(event);
        const auto mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        int command = 0;
        if (key->key() == Qt::Key_Insert && mods == Qt::NoModifier)
            command = ID_LOGIN_INSERT;
        else if (key->key() == Qt::Key_Delete && mods == Qt::NoModifier)
            command = ID_LOGIN_DELETE;
        else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::ControlModifier)
            command = ID_LOGIN_PROPERTIES;
        if (command) {
            OnCommand(command);
            return true;
        }
    }
    if (watched == m_list->viewport() && event->type() == QEvent::ContextMenu) {
        auto *context = static_cast<QContextMenuEvent *>(event);
        QTreeWidgetItem *hit = m_list->itemAt(context->pos());
        if (hit)
            m_list->setCurrentItem(hit);
        const int row = selectedIndex();
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("796"));
        auto add = [&](int id, const char *label, bool enabled) {
            QAction *a = menu.addAction(QString::fromLatin1(label));
            a->setObjectName(QString::number(id));
            a->setEnabled(enabled);
            return a;
        };
        add(ID_LOGIN_INSERT, "&Insert\tIns", true);
        add(ID_LOGIN_DELETE, "&Delete\tDel", hit);
        menu.addSeparator();
        add(ID_LOGIN_PROPERTIES, "&Properties\tCtrl+Enter", hit);
        add(ID_LOGIN_RESET_ON, "&Reset Login On flag", hit && row >= 0 && m_records[row].on);
        if (QAction *chosen = menu.exec(context->globalPos()))
            OnCommand(chosen->objectName().toInt());
        return true;
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}

// The General page.

CLoginGeneralPage::CLoginGeneralPage(ILoginBook &store, LoginRecord &record, const QString &password)
    : pf::ui::PropertyPage(QStringLiteral("General"))
    , m_store(store)
    , m_record(record)
    , m_password(password)
    , m_newPassword(password)
{
    setObjectName(QString::number(IDD));
}

void CLoginGeneralPage::OnInitDialog()
{
    m_logoutAttached = m_record.kind == LoginRecord::kindWithLogout;
    bool isProtected = false, silent = false;
    if (m_store.GetDataState(m_record.id, isProtected, silent)) {
        m_protected = m_protectedAtStart = isProtected;
        m_silent = m_silentAtStart = silent;
    }
    m_startName = m_record.name;

    auto *grid = new QGridLayout(this);
    auto named = [](QWidget *w, int id) {
        w->setObjectName(QString::number(id));
        w->setToolTip(CCtrlTab2DDlgPage::toolTipText(id));
        return w;
    };
    grid->addWidget(separator(QStringLiteral("Names"), this), 0, 0, 1, 3);
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    grid->addWidget(nameLabel, 1, 0);
    m_name = new QLineEdit(m_record.name, this);
    nameLabel->setBuddy(m_name);
    m_name->setMaxLength(kNameLimit);
    grid->addWidget(named(m_name, IDC_NAME), 1, 1, 1, 2);
    auto *scriptLabel = new QLabel(QStringLiteral("&Script:"), this);
    grid->addWidget(scriptLabel, 2, 0);
    m_script = new QComboBox(this);
    scriptLabel->setBuddy(m_script);
    m_script->addItem(text(IDS_LOGIN_NO_SCRIPT));
    m_script->addItems(m_store.ScriptNames());
    int selected = 0;
    if (!m_record.script.isEmpty())
        for (int i = 0; i < m_script->count(); ++i)
            if (m_script->itemText(i).startsWith(m_record.script)) {
                selected = i;
                break;
            }
    m_script->setCurrentIndex(selected);
    grid->addWidget(named(m_script, IDC_SCRIPT), 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Logout:"), this), 3, 0);
    m_logoutState = new QLabel(this);
    grid->addWidget(named(m_logoutState, IDC_LOGOUT_STATE), 3, 1);
    m_removeLogout = new QPushButton(QStringLiteral("&Remove Logout"), this);
    grid->addWidget(named(m_removeLogout, IDC_REMOVE_LOGOUT), 3, 2);

    grid->addWidget(separator(QStringLiteral("Playback Mode"), this), 4, 0, 1, 3);
    m_visibleButton = new QRadioButton(QStringLiteral("&Visible"), this);
    m_silentButton = new QRadioButton(QStringLiteral("S&ilent"), this);
    (m_silent ? m_silentButton : m_visibleButton)->setChecked(true);
    grid->addWidget(named(m_visibleButton, IDC_VISIBLE), 5, 0, 1, 2);
    grid->addWidget(named(m_silentButton, IDC_SILENT), 5, 2);

    grid->addWidget(separator(QStringLiteral("Password"), this), 6, 0, 1, 3);
    m_passwordState = new QLabel(this);
    grid->addWidget(named(m_passwordState, IDC_PASSWORD_STATE), 7, 0, 1, 3);
    m_removePassword = new QPushButton(QStringLiteral("&Remove Password"), this);
    auto *change = new QPushButton(QStringLiteral("&Change Password"), this);
    grid->addWidget(named(m_removePassword, IDC_REMOVE_PASSWORD), 8, 1);
    grid->addWidget(named(change, IDC_CHANGE_PASSWORD), 8, 2);
    grid->setRowStretch(9, 1);

    m_removeLogout->setEnabled(m_logoutAttached);
    m_logoutState->setText(text(m_logoutAttached ? IDS_LOGIN_LOGOUT_ATTACHED : IDS_LOGIN_LOGOUT_NO));
    setColour(m_logoutState, m_logoutAttached ? QColor(0, 0, 128) : Qt::black);
    showPasswordState();

    connect(m_name, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(m_script, &QComboBox::activated, this, [this] { changed(); });
    connect(m_silentButton, &QRadioButton::toggled, this, [this] { changed(); });
    connect(m_removeLogout, &QPushButton::clicked, this, [this] { removeLogout(); });
    connect(m_removePassword, &QPushButton::clicked, this, [this] { removePassword(); });
    connect(change, &QPushButton::clicked, this, [this] { changePassword(); });
    m_initialised = true;
}

void CLoginGeneralPage::showPasswordState()
{
    m_passwordState->setText(text(m_protected ? IDS_LOGIN_PROTECTED : IDS_LOGIN_NOT_PROTECTED));
    setColour(m_passwordState, m_protected ? QColor(255, 0, 0) : Qt::black);
    m_removePassword->setEnabled(m_protected);
}

void CLoginGeneralPage::changed()
{
    if (!m_initialised)
        return;
    m_changed = true;
    SetModified(true);
}

void CLoginGeneralPage::removeLogout()
{
    if (!m_logoutAttached)
        return;
    m_removeLogout->setEnabled(false);
    m_logoutState->setText(text(IDS_LOGIN_LOGOUT_NO));
    setColour(m_logoutState, Qt::black);
    m_logoutAttached = false;
    changed();
}

void CLoginGeneralPage::removePassword()
{
    if (ask(this, text(IDS_LOGIN_REMOVE_PASSWORD_TEXT), text(IDS_LOGIN_REMOVE_PASSWORD_TITLE), false, false,
            nullptr)
        != 1)
        return;
    m_protected = false;
    showPasswordState();
    changed();
}

void CLoginGeneralPage::changePassword()
{
    CDlgNewPassword dialog(this);
    if (dialog.DoModal() != 1)
        return;
    m_newPassword = dialog.m_strPassword;
    m_protected = true;
    showPasswordState();
    changed();
}

void CLoginGeneralPage::error(const QString &message)
{
    showError(this, message, text(IDS_LOGIN_ERROR_TITLE));
}

bool CLoginGeneralPage::OnApply(bool closing)
{
    if (!m_changed || !m_initialised)
        return PropertyPage::OnApply(closing);
    const QString name = m_name->text().left(kNameLimit);
    const QString script
        = m_script->currentIndex() <= 0 ? QString() : m_script->currentText().left(kNameLimit);
    m_silent = m_silentButton->isChecked();
    if (name.isEmpty()) {
        error(text(IDS_LOGIN_NAME_EMPTY));
        m_name->setFocus();
        return false;
    }
    if ((name != m_startName || m_startName.isEmpty()) && m_store.FindLoginByName(name)) {
        error(text(IDS_LOGIN_NAME_EXISTS).replace(QLatin1String("%s"), name));
        m_name->setFocus();
        return false;
    }
    m_record.name = name;
    m_record.script = script;
    if (m_record.kind == LoginRecord::kindWithLogout && !m_logoutAttached
        && m_store.RemoveLogout(m_record.id))
        m_record.kind = LoginRecord::kindLogin;
    m_store.UpdateLogin(m_record);
    m_startName = name;
    if (m_protected != m_protectedAtStart || m_newPassword != m_password || m_silent != m_silentAtStart) {
        if (m_store.Recode(m_record.id, m_silent, m_protected, m_password, m_newPassword)) {
            m_password = m_newPassword;
            m_protectedAtStart = m_protected;
            m_silentAtStart = m_silent;
        } else {
            error(text(IDS_LOGIN_RECODE_ERROR));
        }
    }
    m_changed = false;
    return PropertyPage::OnApply(closing);
}

// The Fields page.

CLoginFieldsPage::CLoginFieldsPage(ILoginBook &store, const QUuid &id, CLoginGeneralPage *general)
    : pf::ui::PropertyPage(QStringLiteral("Fields"))
    , m_store(store)
    , m_id(id)
    , m_general(general)
{
    setObjectName(QString::number(IDD));
}

void CLoginFieldsPage::OnInitDialog()
{
    m_forms.clear();
    m_loaded = m_store.LoadForms(m_id, m_general->password(), m_forms);
    if (!m_loaded)
        m_forms.clear();

    auto *grid = new QGridLayout(this);
    auto named = [](QWidget *w, int id) {
        w->setObjectName(QString::number(id));
        w->setToolTip(CCtrlTab2DDlgPage::toolTipText(id));
        return w;
    };
    grid->addWidget(new QLabel(QStringLiteral("&Form:"), this), 0, 0);
    m_formsCombo = new QComboBox(this);
    for (int i = 1; i <= m_forms.size(); ++i)
        m_formsCombo->addItem(text(IDS_LOGIN_FORM_N).replace(QLatin1String("%d"), QString::number(i)));
    m_formsCombo->setEnabled(m_forms.size() >= 2);
    grid->addWidget(named(m_formsCombo, IDC_FORMS), 0, 1, 1, 2);
    auto makeRow = [&](int row, const QString &caption, int nameId, int typeId, int valueId) {
        grid->addWidget(separator(caption, this), row, 0, 1, 3);
        FieldRow fields { new QLineEdit(this), new QLineEdit(this), new CCtrlPasswordEdit(this) };
        fields.name->setReadOnly(true);
        fields.name->setEnabled(false);
        fields.type->setReadOnly(true);
        fields.type->setEnabled(false);
        fields.value->setEchoMode(QLineEdit::Normal);
        const char *labels[] = { "Name:", "Type:", "Value:" };
        QWidget *widgets[]
            = { named(fields.name, nameId), named(fields.type, typeId), named(fields.value, valueId) };
        for (int i = 0; i < 3; ++i) {
            grid->addWidget(new QLabel(QString::fromLatin1(labels[i]), this), row + 1 + i, 0);
            grid->addWidget(widgets[i], row + 1 + i, 1, 1, 2);
        }
        connect(fields.value, &QLineEdit::textEdited, this, [this] { edited(); });
        return fields;
    };
    m_first = makeRow(1, QStringLiteral("First Field"), IDC_FIRST_NAME, IDC_FIRST_TYPE, IDC_FIRST_VALUE);
    m_second = makeRow(5, QStringLiteral("Next Field"), IDC_NEXT_NAME, IDC_NEXT_TYPE, IDC_NEXT_VALUE);
    grid->addWidget(new QLabel(QStringLiteral("Field &index:"), this), 9, 0);
    m_index = new QSpinBox(this);
    grid->addWidget(named(m_index, IDC_INDEX), 9, 1);
    grid->setRowStretch(10, 1);

    m_form = m_forms.isEmpty() ? -1 : 0;
    m_next = 2;
    showFields();
    connect(m_formsCombo, &QComboBox::activated, this, [this](int index) {
        storePending();
        m_form = index;
        m_next = 2;
        showFields();
    });
    connect(m_index, &QSpinBox::valueChanged, this, [this](int index) {
        if (m_showing)
            return;
        storePending();
        m_next = index;
        showFields();
    });
    m_initialised = true;
}

void CLoginFieldsPage::showField(const FieldRow &row, int index)
{
    row.name->clear();
    row.type->clear();
    row.value->clear();
    const LoginForm &form = m_forms[m_form];
    const LoginField &field = form[index - 1];
    row.name->setText(field.name);
    row.type->setText(field.type);
    // A recorded password never shows in the clear.
    row.value->setEchoMode(field.isPassword() ? QLineEdit::Password : QLineEdit::Normal);
    // Digits only while a number shows; a text field shown later takes any text again.
    if (field.holdsText()) {
        row.value->setValidator(nullptr);
        row.value->setText(field.value);
    } else {
        if (!row.value->validator())
            row.value->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), row.value));
        row.value->setText(QString::number(field.numeric));
    }
}

void CLoginFieldsPage::showFields()
{
    m_showing = true;
    const int count = m_form >= 0 ? int(m_forms[m_form].size()) : 0;
    m_first.value->setEnabled(count > 0);
    if (count > 0)
        showField(m_first, 1);
    else
        for (QLineEdit *e : { m_first.name, m_first.type, static_cast<QLineEdit *>(m_first.value) })
            e->clear();
    const bool next = count >= 2;
    m_second.value->setEnabled(next);
    m_index->setEnabled(next);
    for (QLineEdit *e : { m_second.name, m_second.type, static_cast<QLineEdit *>(m_second.value) })
        e->clear();
    if (next) {
        m_next = std::clamp(m_next, 2, count);
        m_index->setRange(2, count);
        m_index->setValue(m_next);
        showField(m_second, m_next);
    }
    m_showing = false;
}

void CLoginFieldsPage::edited()
{
    if (!m_initialised || m_showing)
        return;
    m_changed = true;
    SetModified(true);
}

void CLoginFieldsPage::storePending()
{
    if (!m_changed || m_form < 0)
        return;
    LoginForm &form = m_forms[m_form];
    auto take = [&](int index, CCtrlPasswordEdit *edit) {
        if (index < 1 || index > form.size())
            return;
        LoginField &field = form[index - 1];
        if (field.holdsText()) {
            if (field.value != edit->text()) {
                field.value = edit->text();
                field.modified = true;
            }
        } else {
            QString digits;
            for (QChar c : edit->text()) {
                if (!c.isDigit())
                    break;
                digits += c;
            }
            const int number = digits.toInt();
            if (field.numeric != number) {
                field.numeric = number;
                field.modified = true;
            }
        }
    };
    take(1, m_first.value);
    if (form.size() >= 2)
        take(m_next, m_second.value);
    m_changed = false;
}

bool CLoginFieldsPage::OnApply(bool closing)
{
    if (m_changed && m_loaded) {
        storePending();
        bool any = false;
        for (const LoginForm &form : m_forms)
            for (const LoginField &field : form)
                any = any || field.modified;
        if (any)
            m_store.StoreForms(m_id, m_forms, m_general->protectedAtStart(), m_general->password());
    }
    m_changed = false;
    return PropertyPage::OnApply(closing);
}

namespace {

// Row 0 of the dialog holds the list page alone; no strips while it shows.
class CLoginPages final : public IManagerPages
{
public:
    CLoginPages(CZRO_LoginManager *manager, CCtrlTab2DDlg *dialog)
        : m_page(new CLoginListPage(manager->store()))
    {
        dialog->InsertRow(0, QStringLiteral("Logins"), QStringLiteral("Recorded web logins"));
        dialog->InsertPage(0, 0, QStringLiteral("Login List"), QStringLiteral("Recorded web logins"), m_page);
        if (dialog->isVisible() && dialog->container())
            dialog->container()->SelectTab(0, 0);
        // Shown while it went in, before the manager held the pages.
        if (dialog->GetActivePage() == m_page)
            showTabStrip(dialog, false);
    }
    bool isOwnPage(CCtrlTab2DDlgPage *page) const override { return page && page == m_page; }
    void showTabStrip(CCtrlTab2DDlg *dialog, bool show) override
    {
        if (dialog && dialog->container()) {
            dialog->container()->ShowRowStrip(show);
            dialog->container()->ShowTabStrip(show);
        }
    }
    void removeFromDialog(CCtrlTab2DDlg *dialog) override
    {
        if (!dialog)
            return;
        showTabStrip(dialog, true);
        dialog->RemoveAllPages(true);
    }

private:
    QPointer<CLoginListPage> m_page;
};

} // namespace

void loginpages::RegisterLoginPages()
{
    CZRO_LoginManager::setPagesFactory([](CZRO_LoginManager *manager, CCtrlTab2DDlg *dialog) {
        return std::unique_ptr<IManagerPages>(std::make_unique<CLoginPages>(manager, dialog));
    });
}
