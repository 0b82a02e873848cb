/*
 * Holds the edit fields of one headline and keeps its publication date text and the two date
 * pickers in step. Show fills the fields from a HeadlineTexts, Validate checks that enough is
 * filled in, and Read returns the current contents. Picking a date rewrites the text through
 * ShowPickedDate, while typing in the text leaves the pickers alone. Browsing for a file and
 * checking the link can be started from the tool buttons or from the keyboard, and both ways end
 * in the same methods.
 */
#include "links/wizards/HeadlineFields.h"

#include "links/core/LinkLibrary.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkUtilities.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/RSS_Date.h"
#include "links/feeds/RSS_Feed.h"
#include "links/views/AutoCompleteEdit.h"
#include "links/views/BrowseFileDialog.h"
#include "links/wizards/MessageDlg.h"
#include "platform/core/OleDate.h"
#include "platform/ui/ControlId.h"
#include "strings/VrLink.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Gives the pickers a usable value in every case: an empty text, one that does not parse and a
// date of 0 all yield the current time.
QDateTime parsedOrNow(const QString &text)
{
    CRSS_Date date(0, pf::OleDate::null);
    if (!text.isEmpty() && date.Parse(text) && date.isValid() && date.m_dt.date != 0)
        return date.toDateTime();
    return QDateTime::currentDateTime();
}

} // namespace

// Uses the same formatter as ShowPickedDate, so a fresh date and a picked one look alike.
QString HeadlineDateNow()
{
    CRSS_Date now;
    now.setNow();
    return FormatRfc822Date(now);
}

// Blocks until the message is closed. Both the caption and the text are string ids; CheckLink
// passes icon kind 0 for success and 1 for an error.
void ShowHeadlineMessage(QWidget *owner, int iconKind, int captionId, int textId)
{
    CMessageDlg box(owner);
    box.SetOptions(iconKind, true, false, captionId);
    box.m_strMessage = LoadResString(textId);
    box.DoModal();
}

// Sets both pickers to the full date and time, although each shows only its half, so either one
// can supply the whole value. With both at 30.09.2026 14:05:00, choosing 1 October in the date
// picker keeps 14:05:00 and puts the new moment in both.
void ShowPickedDate(QDateTimeEdit *date, QDateTimeEdit *time, QLineEdit *text, const QDateTime &when)
{
    // Setting a picker would emit dateTimeChanged and start another update from inside this one.
    // The blockers lift themselves when the function returns.
    const QSignalBlocker quietDate(date);
    const QSignalBlocker quietTime(time);
    date->setDateTime(when);
    time->setDateTime(when);
    CRSS_Date value;
    value.setDateTime(when);
    text->setText(FormatRfc822Date(value));
    text->setCursorPosition(0);
}

CHeadlineFields::CHeadlineFields(QWidget *parent)
    : QWidget(parent)
{
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    const auto edit = [&](int id) {
        auto *e = new QLineEdit(this);
        pf::ui::setControlId(e, id);
        return e;
    };
    m_title = edit(IDC_TITLE);
    m_link = edit(IDC_LINK);
    m_description = new QPlainTextEdit(this);
    pf::ui::setControlId(m_description, IDC_DESCRIPTION);
    // Tab moves on to the next field here instead of inserting a tab character.
    m_description->setTabChangesFocus(true);
    // A few lines, as the template has it; longer texts scroll.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 4
        + int(m_description->document()->documentMargin() * 2) + m_description->frameWidth() * 2);
    m_author = edit(IDC_AUTHOR);
    m_pubDate = edit(IDC_PUBDATE);
    // Sized by a sample date in the format the field holds, with a little room to spare, so that
    // the whole text can be read.
    m_pubDate->setMinimumWidth(
        m_pubDate->fontMetrics().horizontalAdvance(QStringLiteral("Wed, 30 Sep 2026 00:00:00 GMT")) + 12);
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
    linkRow->setSpacing(2);
    linkRow->addWidget(
        commandButton(ID_BROWSE, QStringLiteral("Browse for File (Ctrl + B)"), QStyle::SP_DirOpenIcon));
    m_checkLink
        = commandButton(ID_CHECK_LINK, QStringLiteral("Check Link (Ctrl + T)"), QStyle::SP_DialogApplyButton);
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

    // Follows typing and pasting. A link of spaces only counts as empty, as it does in the button
    // and key handlers.
    connect(m_link, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_checkLink->setEnabled(!text.trimmed().isEmpty()); });
    // The picker that was used already holds the new moment, so the other one differs and has to
    // be updated. When they agree there is nothing to do, and the text is not rewritten.
    connect(m_date, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &when) {
        if (m_time->dateTime() != when)
            datePicked(when);
    });
    connect(m_time, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &when) {
        if (m_date->dateTime() != when)
            datePicked(when);
    });
    // Members are destroyed before the QWidget base deletes its children, so the completion goes
    // away while m_link still exists.
    m_completion = std::make_unique<CAutoCompleteEdit>();
    m_completion->Bind(m_link, false, 1);
}

CHeadlineFields::~CHeadlineFields() = default;

// One handler serves both buttons and tells them apart by id. The link is tested again at the
// click, so CheckLink does not run on an empty one.
QToolButton *CHeadlineFields::commandButton(int id, const QString &text, QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(this);
    pf::ui::setControlId(button, id);
    button->setAutoRaise(true);
    // A small toolbar at the link's end: the picture, its command in the tip.
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(style()->standardIcon(icon));
    button->setIconSize(QSize(16, 16));
    // The name is the tip up to its bracket: "Check Link (Ctrl + T)" gives "Check Link".
    button->setText(text.section(u'(', 0, 0).trimmed());
    button->setToolTip(text);
    connect(button, &QToolButton::clicked, this, [this, id] {
        if (id == ID_BROWSE)
            BrowseForFile();
        else if (!m_link->text().trimmed().isEmpty())
            CheckLink();
    });
    return button;
}

void CHeadlineFields::Show(const HeadlineTexts &texts)
{
    m_title->setText(texts.title);
    m_link->setText(texts.link);
    m_description->setPlainText(texts.description);
    m_author->setText(texts.author);
    m_pubDate->setText(texts.pubDate);
    m_category->setText(texts.category);
    m_comment->setText(texts.comment);
    // Long texts show from their start.
    for (QLineEdit *edit : { m_title, m_link, m_author, m_pubDate, m_category, m_comment })
        edit->setCursorPosition(0);
    // The pickers show the parsed date, or the current time when the text has none, but the text
    // itself stays as given.
    const QDateTime when = parsedOrNow(texts.pubDate);
    // Without the blockers, moving the pickers would run datePicked and overwrite the date text;
    // one that cannot be parsed would be replaced by the current time.
    const QSignalBlocker quietDate(m_date);
    const QSignalBlocker quietTime(m_time);
    m_date->setDateTime(when);
    m_time->setDateTime(when);
    // textChanged is emitted only when the text differs. Showing an empty link in an empty field
    // sends nothing, so the button state is set here directly.
    m_checkLink->setEnabled(!texts.link.trimmed().isEmpty());
}

// Returns the texts untrimmed. The values are listed by position and must keep the member order of
// HeadlineTexts.
HeadlineTexts CHeadlineFields::Read() const
{
    return { m_title->text(), m_link->text(), m_description->toPlainText(), m_author->text(),
        m_pubDate->text(), m_category->text(), m_comment->text() };
}

// A headline needs a link and at least one of title and description. A link with only a
// description passes; a title without a link brings up the message and returns false.
bool CHeadlineFields::Validate()
{
    const HeadlineTexts t = Read();
    if (!t.link.isEmpty() && !(t.title.isEmpty() && t.description.isEmpty()))
        return true;
    ShowHeadlineMessage(window(), 1, IDS_BOOKMARK_ERROR, IDS_FEED_ITEM_INVALID);
    return false;
}

// True only while the link field has the focus and its list is showing.
bool CHeadlineFields::SuggestionsOpen() const
{
    return m_completion && m_link->hasFocus() && m_completion->IsDropDownVisible();
}

// The focus test comes first, so the list is left alone while another field is in use.
bool CHeadlineFields::CloseSuggestions()
{
    return m_link->hasFocus() && CloseSuggestionList(m_link, *m_completion);
}

void CHeadlineFields::datePicked(const QDateTime &when)
{
    ShowPickedDate(m_date, m_time, m_pubDate, when);
}

void CHeadlineFields::BrowseForFile()
{
    // Anything but OK leaves the link unchanged.
    CDirectoryDialog dialog(LoadResString(IDS_ALL_FILES_FILTER), QString(), QString(), false, window());
    if (dialog.DoModal() != 1)
        return;
    QString path = dialog.chosenPath();
    // A path under a known folder is kept in its placeholder form.
    ResolvePathAliasesInPlace(path);
    m_link->setText(path);
    m_checkLink->setEnabled(!path.trimmed().isEmpty());
}

// Tries a real download into a temporary feed that is dropped on return, with empty user and
// password strings. The call is made directly, so the message appears only once Download has
// returned.
void CHeadlineFields::CheckLink()
{
    CRSS_Feed probe;
    QString user, password;
    const int result = probe.Download(LinkFeedHost(), window(), m_link->text(), user, password, 0, nullptr);
    // A local file and an ordinary web page count as valid links too, not only a feed. A missing
    // connection gets its own message, because it says nothing about the link.
    if (result == FeedLocalFile || result == FeedWebPage || result == FeedRss)
        ShowHeadlineMessage(window(), 0, IDS_BOOKMARK, IDS_LINK_VALID);
    else if (result == FeedNoConnection)
        ShowHeadlineMessage(window(), 1, IDS_BOOKMARK_ERROR, IDS_LINK_NOT_CONNECTED);
    else
        ShowHeadlineMessage(window(), 1, IDS_BOOKMARK_ERROR, IDS_LINK_INVALID);
}

// The modifiers must be exactly Ctrl, so Ctrl+Shift+T is not taken. True means the key was used
// up, which includes Ctrl+T with an empty link, where nothing is checked.
bool CHeadlineFields::HandleKey(QKeyEvent *event)
{
    if (event->modifiers() != Qt::ControlModifier)
        return false;
    if (event->key() == Qt::Key_T) {
        if (!m_link->text().trimmed().isEmpty())
            CheckLink();
    } else if (event->key() == Qt::Key_B) {
        BrowseForFile();
    } else {
        return false;
    }
    event->accept();
    return true;
}

// Keys not used here go to the base class, so they can travel on to the parent widget.
void CHeadlineFields::keyPressEvent(QKeyEvent *event)
{
    if (!HandleKey(event))
        QWidget::keyPressEvent(event);
}
