/*
 * Shows and edits an object's general values, with m_values as the page's copy between the
 * controls and the object. UpdateData writes the copy to the controls with notices held back;
 * changed() reads them into the copy and calls OnDataChanged. The name takes its own path: typing
 * only marks the page modified, and ApplyName gives it to the object when the field loses the
 * focus or the page is left. A refused name keeps the page from being left.
 */
#include "desktop/content/ui/DP_Object_General.h"

#include "desktop/content/ui/ContentUi.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/ImageStatic.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/VrDesktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using pf::StringTable;

// The message depends on the typed text alone: blanks such as "  " count as empty, and any other
// text gets the "exists" message.
void showRenameError(QWidget *window, const QString &typed)
{
    const int text = typed.trimmed().isEmpty() ? IDS_OBJECT_NAME_EMPTY : IDS_OBJECT_NAME_EXISTS;
    pf::ui::messageBox(window, StringTable::text(text), StringTable::text(IDS_RENAME_OBJECT_ERROR),
        pf::ui::MB_OK | pf::ui::MB_ICONHAND);
}

CDP_Object_General::CDP_Object_General()
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
{
}

bool CDP_Object_General::OnInitDialog()
{
    auto *grid = new QGridLayout(this);
    auto label = [this](int text) { return new QLabel(StringTable::text(text), this); };
    auto check = [this](int id, int text) {
        auto *box = new QCheckBox(StringTable::text(text), this);
        pf::ui::setControlId(box, id);
        connect(box, &QCheckBox::toggled, this, [this] { changed(); });
        return box;
    };
    m_name = new QLineEdit(this);
    pf::ui::setControlId(m_name, 4001);
    m_name->installEventFilter(this);
    m_caption = new QLineEdit(this);
    pf::ui::setControlId(m_caption, 4002);
    m_tooltip = new QLineEdit(this);
    pf::ui::setControlId(m_tooltip, 4003);
    m_comment = new QPlainTextEdit(this);
    pf::ui::setControlId(m_comment, 4004);
    m_comment->setTabChangesFocus(true);
    m_syncCaption = check(4005, IDS_GENERAL_SYNC_CAPTION);
    m_syncTooltip = check(4006, IDS_GENERAL_SYNC_TOOLTIP);
    m_defaultIcon = check(4012, IDS_GENERAL_DEFAULT_ICON);
    m_changeIcon = new QPushButton(StringTable::text(IDS_GENERAL_CHANGE_ICON), this);
    pf::ui::setControlId(m_changeIcon, 4028);
    connect(m_changeIcon, &QPushButton::clicked, this, [this] { changeIcon(); });
    auto *store = dynamic_cast<CZR_Images *>(CZRO_BaseObject::iconStore());
    m_smallIcon = new CImageStatic(true, this);
    pf::ui::setControlId(m_smallIcon, 4026);
    m_largeIcon = new CImageStatic(false, this);
    pf::ui::setControlId(m_largeIcon, 4027);
    for (CImageStatic *icon : { m_smallIcon, m_largeIcon }) {
        icon->m_pStore = store;
        icon->setFixedSize(icon == m_smallIcon ? QSize(20, 20) : QSize(36, 36));
    }
    // Each control's tooltip is the string with its id.
    for (QWidget *control : std::initializer_list<QWidget *> { m_name, m_caption, m_tooltip, m_comment,
             m_syncCaption, m_syncTooltip, m_smallIcon, m_largeIcon, m_changeIcon, m_defaultIcon })
        AddToolTip(control, pf::ui::controlId(control));
    // textEdited fires only for the user's typing, so setText from the name field or UpdateData
    // raises no change. The comment has only textChanged, which fires for both and relies on the
    // guard in changed().
    for (QLineEdit *e : { m_caption, m_tooltip })
        connect(e, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] { changed(); });
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &typed) {
        if (m_loading || !m_bReady)
            return;
        // The name counts while it is typed: Apply and Undo wake up, and the
        // synchronised fields show what the name will give them. The object
        // takes the name when it is applied.
        if (m_syncCaption->isChecked())
            m_caption->setText(typed);
        if (m_syncTooltip->isChecked())
            m_tooltip->setText(typed);
        if (m_pDlg)
            m_pDlg->SetModified(this, false);
    });
    auto buddy = [&](int text, QWidget *field) {
        QLabel *l = label(text);
        l->setBuddy(field);
        return l;
    };
    grid->addWidget(buddy(IDS_GENERAL_NAME, m_name), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(buddy(IDS_GENERAL_CAPTION, m_caption), 1, 0);
    grid->addWidget(m_caption, 1, 1);
    grid->addWidget(m_syncCaption, 2, 1);
    grid->addWidget(buddy(IDS_GENERAL_TOOLTIP, m_tooltip), 3, 0);
    grid->addWidget(m_tooltip, 3, 1);
    grid->addWidget(m_syncTooltip, 4, 1);
    grid->addWidget(buddy(IDS_GENERAL_COMMENT, m_comment), 5, 0, Qt::AlignTop);
    grid->addWidget(m_comment, 5, 1);
    grid->addWidget(m_defaultIcon, 6, 1);
    auto *icons = new QHBoxLayout;
    icons->addWidget(m_smallIcon);
    icons->addWidget(m_largeIcon);
    icons->addWidget(m_changeIcon);
    icons->addStretch(1);
    grid->addLayout(icons, 7, 1);
    UpdateData();
    m_bReady = true;
    return true;
}

// May be called before the page is built: the values are kept, and OnInitDialog shows them.
void CDP_Object_General::SetValues(const GeneralValues &values)
{
    m_values = values;
    UpdateData();
}

void CDP_Object_General::UpdateData()
{
    if (!m_name)
        return;
    m_loading = true;
    // The old state is put back at the end instead of true, because OnInitDialog calls this while
    // the page is not ready yet.
    const bool ready = m_bReady;
    m_bReady = false;
    m_name->setText(m_values.name);
    m_caption->setText(m_values.caption);
    m_tooltip->setText(m_values.tooltip);
    // Setting equal text again would lose the cursor position and the undo history.
    if (m_comment->toPlainText() != m_values.comment)
        m_comment->setPlainText(m_values.comment);
    m_syncCaption->setChecked(m_values.syncCaption);
    m_syncTooltip->setChecked(m_values.syncTooltip);
    m_defaultIcon->setChecked(m_values.useDefaultIcon);
    m_changeIcon->setEnabled(!m_values.useDefaultIcon);
    refreshIcons();
    m_bReady = ready;
    m_loading = false;
}

// Two values are left out on purpose: the name, which only ApplyName commits, and the icon, which
// changeIcon stores itself.
void CDP_Object_General::readControls()
{
    m_values.caption = m_caption->text();
    m_values.tooltip = m_tooltip->text();
    m_values.comment = m_comment->toPlainText();
    m_values.syncCaption = m_syncCaption->isChecked();
    m_values.syncTooltip = m_syncTooltip->isChecked();
    m_values.useDefaultIcon = m_defaultIcon->isChecked();
    m_changeIcon->setEnabled(!m_values.useDefaultIcon);
    refreshIcons();
}

// The chosen icon stays in m_values.icon while the default is shown, so clearing "Use Default
// Icon" brings it back. Without an object the chosen icon is shown.
CGuid CDP_Object_General::shownIcon() const
{
    return m_values.useDefaultIcon && m_object ? m_object->GetDefaultIconGuid() : m_values.icon;
}

void CDP_Object_General::refreshIcons()
{
    for (CImageStatic *icon : { m_smallIcon, m_largeIcon })
        if (icon)
            icon->SetImage(shownIcon(), false);
}

void CDP_Object_General::changeIcon()
{
    QWidget *focused = QApplication::focusWidget();
    // The dialog works on a copy, so cancelling it leaves the values as they were.
    CGuid icon = m_values.icon;
    const bool chosen = chooseIcon(window(), StringTable::text(IDS_SELECT_IMAGE_TITLE), &icon);
    if (chosen) {
        m_values.icon = icon;
        refreshIcons();
        if (m_bReady)
            OnDataChanged();
    }
    if (focused)
        focused->setFocus();
}

void CDP_Object_General::changed()
{
    if (m_loading || !m_bReady)
        return;
    readControls();
    OnDataChanged();
}

bool CDP_Object_General::nameHasFocus() const
{
    return m_name && m_name->hasFocus();
}

bool CDP_Object_General::commentHasFocus() const
{
    // Asks the window for its focus widget, which stays the comment even while another window is
    // active; nameHasFocus() is false then.
    return m_comment && m_comment->window()->focusWidget() == m_comment;
}

// False only when the object refuses the name. Blank text over "Inbox" puts "Inbox" back and
// returns true without a message, and an unchanged name returns before SetName, so a second call
// after a commit does nothing.
bool CDP_Object_General::ApplyName()
{
    if (!m_object || !m_name)
        return true;
    QString text = m_name->text();
    if (text == m_values.name)
        return true;
    if (text.trimmed().isEmpty()) {
        m_name->setText(m_values.name);
        return true;
    }
    if (!m_object->SetName(text, true)) {
        showRenameError(window(), text);
        m_name->selectAll();
        m_name->setFocus();
        return false;
    }
    // Read back from the object, so the page shows what it really holds after the rename.
    // UpdateData sends no notice, hence the OnDataChanged below.
    m_values.name = m_object->GetName();
    m_values.caption = m_object->caption();
    m_values.tooltip = m_object->GetTooltip();
    UpdateData();
    if (m_pDlg)
        m_pDlg->SetTitle(m_object->GetTitle());
    OnDataChanged();
    return true;
}

bool CDP_Object_General::CanDeactivate()
{
    // A page left while the field still has the focus has had no FocusOut to commit the name, so
    // it is done here.
    return !nameHasFocus() || ApplyName();
}

bool CDP_Object_General::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Used up only while the text differs from the committed name; a second Escape passes on.
        if (key->key() == Qt::Key_Escape && m_name->text() != m_values.name) {
            m_name->setText(m_values.name);
            m_name->selectAll();
            return true;
        }
    }
    if (watched == m_name && event->type() == QEvent::FocusOut && m_bReady) {
        // Cancel takes the committed name back without a word.
        QWidget *to = QApplication::focusWidget();
        // Qt has already set the new focus widget when FocusOut arrives. Null, as when the focus
        // leaves the application, commits the name too.
        if (to && to->objectName() == QLatin1String("2"))
            m_name->setText(m_values.name);
        else
            ApplyName();
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}
