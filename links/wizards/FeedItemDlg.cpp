/*
 * Edits one headline through a working copy: LoadItem copies its texts into the m_str members and
 * the fields, readFields brings the edits back into the members, and Apply writes them to the
 * item. Whether an item was given decides the mode: with one there is a command bar and a running
 * timer, without one the texts stay in the members for the caller. Buttons and Alt keys both lead
 * to runCommand, which handles accept and cancel itself and passes navigation to the owner. The
 * item is held by plain pointer and read on the ticks, so it has to outlive its time in the
 * dialog.
 */
#include "links/wizards/FeedItemDlg.h"

#include "links/core/LinkUtilities.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "strings/VrLink.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kTickMs = 300;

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
    // The caption is the part before the first parenthesis: "Accept Changes (Alt + A)" gives
    // "Accept Changes", while the tool tip keeps the shortcut.
    button->setText(text.section(u'(', 0, 0).trimmed());
    button->setToolTip(text);
    connect(button, &QToolButton::clicked, this, [this, id] { runCommand(id); });
    return button;
}

void CFeedItemDlg::build()
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Feed Item Properties"));
    m_fields = new CHeadlineFields(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fields);
    auto *bottom = new QHBoxLayout;
    // For a new headline the bar is not built and the m_nav entries stay null, which
    // EnableNavigation and onTick test for.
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
            // The order of the table matters: EnableNavigation addresses entries 0 to 3 and onTick
            // entries 4 and 5. The gap separates these two groups.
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

    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { onTick(); });

    if (m_item) {
        LoadItem(m_item);
        m_timer.start();
    } else {
        m_strPubDate = HeadlineDateNow();
        showFields();
        setWindowTitle(LoadResString(IDS_NEW_FEED_ITEM));
    }
}

int CFeedItemDlg::DoModal()
{
    return pf::ui::execModal(this);
}

void CFeedItemDlg::showFields()
{
    m_fields->Show(
        { m_strTitle, m_strLink, m_strDescription, m_strAuthor, m_strPubDate, m_strCategory, m_strComment });
}

void CFeedItemDlg::readFields()
{
    const HeadlineTexts t = m_fields->Read();
    m_strTitle = t.title;
    m_strLink = t.link;
    m_strDescription = t.description;
    m_strAuthor = t.author;
    m_strPubDate = t.pubDate;
    m_strCategory = t.category;
    m_strComment = t.comment;
}

// Replaces the fields without storing them, so an owner that wants to keep pending edits has to
// call Apply first. A null item is ignored and the present headline stays.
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

// Not a passive test: it first reads the fields into the m_str members. It compares contents, so a
// title changed from "A" to "B" and back counts as unchanged. A new headline has nothing to
// compare with and gives false.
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

// Returns 0, with nothing stored, when a field fails validation. An unchanged headline gives 1
// without the applied callback, so the owner is told only of real changes.
int CFeedItemDlg::Apply()
{
    if (!m_fields->Validate())
        return 0;
    // Needed for a new headline, where the test below stops at the null item and IsChanged does
    // not get to read the fields.
    readFields();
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

void CFeedItemDlg::accept()
{
    // Enter in the link's open suggestion list only closes the list.
    if (m_fields->CloseSuggestions())
        return;
    // A failed validation leaves the dialog open with the entries intact.
    if (Apply())
        QDialog::accept();
}

void CFeedItemDlg::onTick()
{
    // While suggestions are open the whole tick is skipped, so the owner gets no idle message in
    // which it might load another headline beneath the list.
    if (m_fields->SuggestionsOpen())
        return;
    if (m_nav[4]) {
        const bool changed = IsChanged();
        m_nav[4]->setEnabled(changed);
        m_nav[5]->setEnabled(changed);
    }
    // Called last because the owner may load another headline from here; the accept and cancel
    // buttons then follow it on the next tick.
    if (m_callback)
        m_callback(MessageIdle, 0, this);
}

void CFeedItemDlg::runCommand(int id)
{
    switch (id) {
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
    // The fields see the key first, and one they handle goes no further.
    if (m_fields->HandleKey(event))
        return;
    // Shift and Ctrl rule a command out. On Windows AltGr arrives as Ctrl+Alt, so characters typed
    // with it do not set off commands.
    const Qt::KeyboardModifiers mods = event->modifiers();
    int command = 0;
    // Also for a new headline: Alt+A checks its fields, the others find no
    // headline to act on.
    if ((mods & Qt::AltModifier) && !(mods & (Qt::ShiftModifier | Qt::ControlModifier))) {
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
    // Zero means that no shortcut matched, and the key goes on to QDialog, which handles Enter and
    // Escape.
    if (command) {
        runCommand(command);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
