#include "links/wizards/FeedItemDlg.h"

#include "links/core/LinkPaths.h"
#include "links/core/LinkUtilities.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/RSS_Date.h"
#include "links/feeds/RSS_Feed.h"
#include "links/views/AutoCompleteEdit.h"
#include "links/views/BrowseFileDialog.h"
#include "links/wizards/MessageDlg.h"
#include "platform/core/OleDate.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kTickMs = 300;

QString rfc822Now()
{
    CRSS_Date now;
    now.setNow();
    return FormatRfc822Date(now);
}

QDateTime parsedOrNow(const QString &text)
{
    CRSS_Date date(0, pf::OleDate::null);
    if (!text.isEmpty() && date.Parse(text) && date.isValid() && date.m_dt.date != 0)
        return date.toDateTime();
    return QDateTime::currentDateTime();
}

void message(QWidget *owner, int iconKind, int captionId, int textId)
{
    CMessageDlg box(owner);
    box.SetOptions(iconKind, true, false, captionId);
    box.m_strMessage = LoadResString(textId);
    box.DoModal();
}

} // namespace

CFeedItemDlg::CFeedItemDlg(CRSS_Item *item, QWidget *parent)
    : QDialog(parent)
    , m_item(item)
{
    build();
}

CFeedItemDlg::CFeedItemDlg(const QString &title, const QString &link, QWidget *parent)
    : QDialog(parent)
    , m_strTitle(title)
    , m_strLink(link)
{
    build();
}

CFeedItemDlg::~CFeedItemDlg() = default;

QToolButton *CFeedItemDlg::commandButton(int id, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    pf::ui::setControlId(button, id);
    button->setAutoRaise(true);
    button->setText(text.section(u'(', 0, 0).trimmed());
    button->setToolTip(text);
    connect(button, &QToolButton::clicked, this, [this, id] { runCommand(id); });
    return button;
}

void CFeedItemDlg::build()
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Feed Item Properties"));
    auto *form = new QFormLayout;
    const auto edit = [&](int id) {
        auto *e = new QLineEdit(this);
        pf::ui::setControlId(e, id);
        return e;
    };
    m_title = edit(IDC_TITLE);
    m_link = edit(IDC_LINK);
    m_description = new QPlainTextEdit(this);
    pf::ui::setControlId(m_description, IDC_DESCRIPTION);
    m_author = edit(IDC_AUTHOR);
    m_pubDate = edit(IDC_PUBDATE);
    m_category = edit(IDC_CATEGORY);
    m_comment = edit(IDC_COMMENT);
    m_date = new QDateTimeEdit(this);
    pf::ui::setControlId(m_date, IDC_DATE);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    m_time = new QDateTimeEdit(this);
    pf::ui::setControlId(m_time, IDC_TIME);
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(m_link, 1);
    linkRow->addWidget(commandButton(ID_BROWSE, QStringLiteral("Browse for File (Ctrl + B)"), this));
    m_checkLink = commandButton(ID_CHECK_LINK, QStringLiteral("Check Link (Ctrl + T)"), this);
    linkRow->addWidget(m_checkLink);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(m_pubDate, 1);
    dateRow->addWidget(m_date);
    dateRow->addWidget(m_time);
    form->addRow(QStringLiteral("* Title:"), m_title);
    form->addRow(QStringLiteral("* Link:"), linkRow);
    form->addRow(QStringLiteral("* Description:"), m_description);
    form->addRow(QStringLiteral("Author:"), m_author);
    form->addRow(QStringLiteral("Pub. Date:"), dateRow);
    form->addRow(QStringLiteral("Category:"), m_category);
    form->addRow(QStringLiteral("Comment:"), m_comment);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto *bottom = new QHBoxLayout;
    if (m_item) {
        static const struct
        {
            int id;
            const char *text;
        } nav[] = { { ID_FIRST, "First Headline (Alt + Home)" },
            { ID_PREVIOUS, "Previous Headline (Alt + Up)" }, { ID_NEXT, "Next Headline (Alt + Down)" },
            { ID_LAST, "Last Headline (Alt + End)" }, { ID_ACCEPT, "Accept Changes (Alt + A)" },
            { ID_CANCEL_CHANGES, "Cancel Changes (Alt + C)" } };
        for (int i = 0; i < 6; ++i) {
            if (i == 4)
                bottom->addSpacing(8);
            m_nav[i] = commandButton(nav[i].id, QString::fromUtf8(nav[i].text), this);
            bottom->addWidget(m_nav[i]);
        }
    }
    bottom->addStretch(1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Ok), 1);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFeedItemDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    connect(m_link, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_checkLink->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_date, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &when) {
        if (m_time->dateTime() != when)
            datePicked(when);
    });
    connect(m_time, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &when) {
        if (m_date->dateTime() != when)
            datePicked(when);
    });
    m_completion = std::make_unique<CAutoCompleteEdit>();
    m_completion->Bind(m_link, false, 1);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { onTick(); });

    if (m_item) {
        LoadItem(m_item);
        m_timer.start();
    } else {
        m_strPubDate = rfc822Now();
        showFields();
        setWindowTitle(LoadResString(36099));
    }
}

int CFeedItemDlg::DoModal()
{
    return pf::ui::execModal(this);
}

void CFeedItemDlg::showFields()
{
    m_title->setText(m_strTitle);
    m_link->setText(m_strLink);
    m_description->setPlainText(m_strDescription);
    m_author->setText(m_strAuthor);
    m_pubDate->setText(m_strPubDate);
    m_category->setText(m_strCategory);
    m_comment->setText(m_strComment);
    const QDateTime when = parsedOrNow(m_strPubDate);
    const QSignalBlocker quietDate(m_date);
    const QSignalBlocker quietTime(m_time);
    m_date->setDateTime(when);
    m_time->setDateTime(when);
    m_checkLink->setEnabled(!m_strLink.trimmed().isEmpty());
}

void CFeedItemDlg::readFields()
{
    m_strTitle = m_title->text();
    m_strLink = m_link->text();
    m_strDescription = m_description->toPlainText();
    m_strAuthor = m_author->text();
    m_strPubDate = m_pubDate->text();
    m_strCategory = m_category->text();
    m_strComment = m_comment->text();
}

void CFeedItemDlg::LoadItem(CRSS_Item *item)
{
    if (!item)
        return;
    m_item = item;
    m_strTitle = item->title();
    m_strLink = item->link();
    m_strDescription = item->description();
    m_strAuthor = item->texts[CRSS_Item::Author];
    m_strPubDate = item->texts[CRSS_Item::PubDate];
    m_strCategory = item->texts[CRSS_Item::Category];
    m_strComment = item->texts[CRSS_Item::Comments];
    showFields();
}

void CFeedItemDlg::Reload()
{
    LoadItem(m_item);
}

bool CFeedItemDlg::IsChanged()
{
    if (!m_item)
        return false;
    readFields();
    return m_strTitle != m_item->title() || m_strLink != m_item->link()
        || m_strDescription != m_item->description() || m_strAuthor != m_item->texts[CRSS_Item::Author]
        || m_strPubDate != m_item->texts[CRSS_Item::PubDate]
        || m_strCategory != m_item->texts[CRSS_Item::Category]
        || m_strComment != m_item->texts[CRSS_Item::Comments];
}

int CFeedItemDlg::Apply()
{
    readFields();
    if ((m_strTitle.isEmpty() && m_strDescription.isEmpty()) || m_strLink.isEmpty()) {
        message(this, 1, 208, 36085);
        return 0;
    }
    if (!m_item || !IsChanged())
        return 1;
    m_item->title() = m_strTitle;
    m_item->link() = m_strLink;
    m_item->description() = m_strDescription;
    m_item->texts[CRSS_Item::Author] = m_strAuthor;
    m_item->texts[CRSS_Item::PubDate] = m_strPubDate;
    m_item->texts[CRSS_Item::Category] = m_strCategory;
    m_item->texts[CRSS_Item::Comments] = m_strComment;
    if (m_applied)
        m_applied(this);
    return 1;
}

void CFeedItemDlg::EnableNavigation(bool first, bool previous, bool next, bool last)
{
    const bool states[] = { first, previous, next, last };
    for (int i = 0; i < 4; ++i)
        if (m_nav[i])
            m_nav[i]->setEnabled(states[i]);
}

bool CFeedItemDlg::suggestionsOpen() const
{
    return m_completion && m_link->hasFocus() && m_completion->IsDropDownVisible();
}

void CFeedItemDlg::accept()
{
    // Enter in the link's open suggestion list only closes the list.
    if (m_completion && m_link->hasFocus() && CloseSuggestionList(m_link, *m_completion))
        return;
    if (Apply())
        QDialog::accept();
}

void CFeedItemDlg::browseForFile()
{
    CDirectoryDialog dialog(LoadResString(33055), QString(), QString(), false, this);
    if (dialog.DoModal() != 1)
        return;
    QString path = dialog.chosenPath();
    // A path under a known folder is kept in its placeholder form.
    ResolvePathAliasesInPlace(path);
    m_link->setText(path);
    m_checkLink->setEnabled(!path.trimmed().isEmpty());
}

void CFeedItemDlg::onTick()
{
    if (suggestionsOpen())
        return;
    if (m_nav[4]) {
        const bool changed = IsChanged();
        m_nav[4]->setEnabled(changed);
        m_nav[5]->setEnabled(changed);
    }
    if (m_callback)
        m_callback(MessageIdle, 0, this);
}

void ShowPickedDate(QDateTimeEdit *date, QDateTimeEdit *time, QLineEdit *text, const QDateTime &when)
{
    const QSignalBlocker quietDate(date);
    const QSignalBlocker quietTime(time);
    date->setDateTime(when);
    time->setDateTime(when);
    CRSS_Date value;
    value.setDateTime(when);
    text->setText(FormatRfc822Date(value));
}

void CFeedItemDlg::datePicked(const QDateTime &when)
{
    ShowPickedDate(m_date, m_time, m_pubDate, when);
}

void CFeedItemDlg::checkLink()
{
    readFields();
    CRSS_Feed probe;
    QString user, password;
    const int result = probe.Download(this, m_strLink, user, password, 0, nullptr);
    if (result == FeedLocalFile || result == FeedWebPage || result == FeedRss)
        message(this, 0, 32832, 36082);
    else if (result == FeedNoConnection)
        message(this, 1, 208, 36084);
    else
        message(this, 1, 208, 36083);
}

void CFeedItemDlg::runCommand(int id)
{
    switch (id) {
    case ID_CHECK_LINK:
        if (!m_link->text().trimmed().isEmpty())
            checkLink();
        break;
    case ID_BROWSE:
        browseForFile();
        break;
    case ID_ACCEPT:
        Apply();
        break;
    case ID_CANCEL_CHANGES:
        Reload();
        break;
    case ID_FIRST:
    case ID_PREVIOUS:
    case ID_NEXT:
    case ID_LAST:
        if (m_callback)
            m_callback(MessageCommand, id, this);
        break;
    default:
        break;
    }
}

void CFeedItemDlg::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (!(mods & Qt::ShiftModifier)) {
        const bool ctrl = mods & Qt::ControlModifier;
        const bool alt = mods & Qt::AltModifier;
        int command = 0;
        if (ctrl && !alt && event->key() == Qt::Key_T)
            command = ID_CHECK_LINK;
        else if (ctrl && !alt && event->key() == Qt::Key_B)
            command = ID_BROWSE;
        else if (alt && !ctrl && m_item) {
            switch (event->key()) {
            case Qt::Key_Home:
                command = ID_FIRST;
                break;
            case Qt::Key_Up:
                command = ID_PREVIOUS;
                break;
            case Qt::Key_Down:
                command = ID_NEXT;
                break;
            case Qt::Key_End:
                command = ID_LAST;
                break;
            case Qt::Key_A:
                command = ID_ACCEPT;
                break;
            case Qt::Key_C:
                command = ID_CANCEL_CHANGES;
                break;
            default:
                break;
            }
        }
        if (command) {
            runCommand(command);
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
