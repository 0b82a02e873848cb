// The two scope questions of the tree's feed commands and the dialogs the
// library asks through (CFeedChoiceDialogs).
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/SF_Node.h"
#include "links/feeds/RSS_Feed.h"
#include "links/views/HeadlineMailDialogs.h"
#include "links/wizards/CopyMoveHeadlinesDlg.h"
#include "links/wizards/FeedItemDlg.h"
#include "links/wizards/FeedItemsDlg.h"
#include "links/wizards/LinkWizards.h"
#include "links/wizards/MessageDlg.h"
#include "links/wizards/RemoveOldHeadlinesDlg.h"
#include "links/wizards/UpdateAllFeedsDlg.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "strings/VrLink.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using pf::shell::IdList;

namespace {

// Only the low byte of the type decides, so 0x0141 counts as a feed just as 0x41 (65) does. Both
// scope dialogs use the answer to choose which buttons are enabled.
bool isFeed(const CSF_Node *node)
{
    const int t = node->type() & 0xFF;
    return t == 1 || t == 10 || t == 65 || t == 74;
}

// CountItems gets null for the counters that are not wanted and fills only the feed count. Callers
// compare the result with 0 to see whether the choices covering subfolders make sense for a feed.
int feedsBelow(const CSF_Node *node)
{
    int feeds = 0;
    node->CountItems(false, nullptr, nullptr, nullptr, &feeds, nullptr, nullptr, nullptr, nullptr, true);
    return feeds;
}

// Both dialogs here end with this button row. The ids 1 and 2 are set by hand because
// QDialogButtonBox gives its buttons none.
QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Ok), 1);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // QDialog::accept is virtual, so this connection also reaches CRemoveOldHeadlinesDlg::accept,
    // which stores the choice before the dialog closes.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Radio buttons exclude each other only among siblings, so the buttons of one question must be
// given the same parent. The & in the text marks the keyboard mnemonic.
QRadioButton *radio(QWidget *parent, QLayout *layout, const char *text, int id)
{
    auto *button = new QRadioButton(QString::fromUtf8(text), parent);
    pf::ui::setControlId(button, id);
    layout->addWidget(button);
    return button;
}

} // namespace

// ---- Remove Old Headlines

CRemoveOldHeadlinesDlg::CRemoveOldHeadlinesDlg(int templateId, CSF_Node *node, QWidget *owner)
    : QDialog(owner)
    , m_templateId(templateId)
    , m_node(node)
{
    setObjectName(QString::number(templateId));
    setWindowTitle(QStringLiteral("Remove Old Headlines"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Remove old headlines:"), this));
    m_ages = new QComboBox(this);
    pf::ui::setControlId(m_ages, IDC_AGE);
    // The row number is what accept() turns into the age, so the order of these texts is part of
    // the result: inserting or moving one changes the meaning of the rows after it.
    m_ages->addItems({ QStringLiteral("All"), QStringLiteral("Older than 1 day"),
        QStringLiteral("Older than 3 day"), QStringLiteral("Older than 1 week"),
        QStringLiteral("Older than 1 month"), QStringLiteral("Older than 3 month"),
        QStringLiteral("Elder than 6 month"), QStringLiteral("Elder than 1 year") });
    m_ages->setCurrentIndex(0);
    layout->addWidget(m_ages);
    // The scope buttons are created only for this template. Code that reads them has to test
    // m_templateId first, as accept() does.
    if (m_templateId == IDD_WITH_SCOPE) {
        auto *group = new QGroupBox(this);
        auto *scope = new QVBoxLayout(group);
        m_folderOnly = radio(group, scope, "Only For Selected &Folder", IDC_FOLDER_ONLY);
        m_subfoldersOnly
            = radio(group, scope, "Only For &Subfolders of Selected Folder", IDC_SUBFOLDERS_ONLY);
        m_folderAndSubfolders
            = radio(group, scope, "For Selected Folder &And Its Subfolders", IDC_FOLDER_AND_SUBFOLDERS);
        layout->addWidget(group);
        // A feed starts with itself as the scope, and the two choices reaching below it are open
        // only when there are feeds below. Any other node has no headlines of its own to offer
        // here, so only the subfolders choice stays enabled, and it is checked.
        if (isFeed(m_node.get())) {
            m_folderOnly->setChecked(true);
            if (feedsBelow(m_node.get()) == 0) {
                m_subfoldersOnly->setEnabled(false);
                m_folderAndSubfolders->setEnabled(false);
            }
        } else {
            m_folderOnly->setEnabled(false);
            m_folderAndSubfolders->setEnabled(false);
            m_subfoldersOnly->setChecked(true);
        }
    }
    layout->addWidget(okCancel(this));
}

CRemoveOldHeadlinesDlg::~CRemoveOldHeadlinesDlg()
{
    m_node = nullptr;
}

// Folds every result other than Accepted into Rejected, so callers need to compare with one value
// only.
int CRemoveOldHeadlinesDlg::DoModal()
{
    return pf::ui::execModal(this) == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
}

void CRemoveOldHeadlinesDlg::accept()
{
    // The template test comes first and short-circuits: without the scope group the scope is 3,
    // the same as "Only For Selected Folder", and no radio button is touched. With the group, the
    // three buttons give 3, 4 and 5.
    if (m_templateId != IDD_WITH_SCOPE || m_folderOnly->isChecked())
        m_nScope = 3;
    else if (m_subfoldersOnly->isChecked())
        m_nScope = 4;
    else if (m_folderAndSubfolders->isChecked())
        m_nScope = 5;
    const int row = m_ages->currentIndex();
    // Row 0, "All", becomes -1, as does a combo box with no current row. Other rows pass through
    // unchanged: "Older than 1 week" is row 3 and gives age 3.
    m_nAge = row <= 0 ? -1 : row;
    // Comes last so that scope and age are already set when DoModal returns and the caller reads
    // them.
    QDialog::accept();
}

// ---- Update All Feeds

CUpdateAllFeedsDlg::CUpdateAllFeedsDlg(CSF_Node *node, QWidget *owner)
    : QDialog(owner)
    , m_node(node)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Update All Feeds"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(this);
    auto *choices = new QVBoxLayout(group);
    QRadioButton *all = radio(group, choices, "&All Folder Feeds", IDC_ALL);
    QRadioButton *feedAndSubfolders
        = radio(group, choices, "&Selected Feed and All Subfolders", IDC_FEED_AND_SUBFOLDERS);
    QRadioButton *subfolders = radio(group, choices, "All S&ubfolders of Selected Feed", IDC_SUBFOLDERS);
    QRadioButton *feed = radio(group, choices, "Selected &Feed", IDC_FEED);
    // The array follows the order of the choices table in DoModal, not the order on screen, where
    // "All Folder Feeds" comes first. The two must be changed together.
    m_buttons[0] = feed;
    m_buttons[1] = subfolders;
    m_buttons[2] = feedAndSubfolders;
    m_buttons[3] = all;
    layout->addWidget(group);
    const int t = m_node->type() & 0xFF;
    // A feed loses the two subfolder choices when no feeds lie below it. A node of type 8 keeps
    // only "All Folder Feeds", and every other type keeps that and the subfolders choice.
    if (isFeed(m_node.get())) {
        if (feedsBelow(m_node.get()) == 0) {
            subfolders->setEnabled(false);
            feedAndSubfolders->setEnabled(false);
        }
    } else if (t == 8) {
        feed->setEnabled(false);
        subfolders->setEnabled(false);
        feedAndSubfolders->setEnabled(false);
    } else {
        feed->setEnabled(false);
        feedAndSubfolders->setEnabled(false);
    }
    // None of the cases above disables this button, so the preselected answer is valid for every
    // node.
    all->setChecked(true);
    layout->addWidget(okCancel(this));
}

CUpdateAllFeedsDlg::~CUpdateAllFeedsDlg()
{
    m_node = nullptr;
}

// Returns the Choice value of the checked button, or ChoiceCancel when the dialog was not
// accepted. Index i means the same button here as in the constructor: with "All S&ubfolders of
// Selected Feed" checked, i is 1 and the result is ChoiceSubfolders.
int CUpdateAllFeedsDlg::DoModal()
{
    if (pf::ui::execModal(this) != QDialog::Accepted)
        return ChoiceCancel;
    static const int choices[] = { ChoiceFeed, ChoiceSubfolders, ChoiceFeedAndSubfolders, ChoiceAll };
    for (int i = 0; i < 4; ++i)
        if (m_buttons[i]->isChecked())
            return choices[i];
    return ChoiceCancel;
}

// The target is written only on true. Accepting without a target counts as a cancel, so a caller
// that gets true holds a target that is not null.
bool CFeedChoiceDialogs::chooseHeadlineTarget(QWidget *owner, CSF_Node *source, bool move, IdList *target)
{
    CCopyMoveHeadlinesDlg dialog(source, move, owner);
    if (dialog.DoModal() != QDialog::Accepted || dialog.target().isNull())
        return false;
    *target = dialog.target();
    return true;
}

// Scope and age are written only on OK. With a template other than IDD_WITH_SCOPE the user is not
// asked for the scope, and it comes back as 3.
bool CFeedChoiceDialogs::removeOldHeadlines(
    QWidget *owner, CSF_Node *node, int templateId, int *scope, int *age)
{
    CRemoveOldHeadlinesDlg dialog(templateId, node, owner);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    *scope = dialog.scope();
    *age = dialog.age();
    return true;
}

int CFeedChoiceDialogs::updateAllFeeds(QWidget *owner, CSF_Node *node)
{
    CUpdateAllFeedsDlg dialog(node, owner);
    return dialog.DoModal();
}

// The item is both input and output: its title and link fill the dialog, and its texts are
// replaced only after OK. A cancel leaves it as it was.
bool CFeedChoiceDialogs::newHeadline(QWidget *owner, CRSS_Item *item)
{
    // A dropped shortcut fills in its title and address.
    CFeedItemDlg dialog(item->title(), item->link(), owner);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    item->title() = dialog.m_strTitle;
    item->link() = dialog.m_strLink;
    item->description() = dialog.m_strDescription;
    item->texts[CRSS_Item::Author] = dialog.m_strAuthor;
    item->texts[CRSS_Item::PubDate] = dialog.m_strPubDate;
    item->texts[CRSS_Item::Category] = dialog.m_strCategory;
    item->texts[CRSS_Item::Comments] = dialog.m_strComment;
    return true;
}

// Runs one dialog that can step through several headlines. The two callbacks capture locals by
// reference, which holds because the dialog is modal and ends before this method returns.
bool CFeedChoiceDialogs::editHeadline(QWidget *owner, CRSS_Item *item,
    const std::function<CRSS_Item *(int)> &navigate, const std::function<void()> &applied)
{
    // The answer to "accept the changes?" once its box was ticked, for this run.
    static bool acceptWithoutAsking = false;
    bool changed = false;
    CFeedItemDlg dialog(item, owner);
    // Records that something was applied, even if the dialog is later cancelled, and passes the
    // news on to the caller at once.
    dialog.SetAppliedCallback([&](CFeedItemDlg *) {
        changed = true;
        applied();
    });
    // Steps to another headline. Unsaved edits are settled first, because LoadItem replaces what
    // the dialog shows; declined edits are dropped by the move.
    dialog.SetEventCallback([&](int message, int command, CFeedItemDlg *d) {
        if (message != CFeedItemDlg::MessageCommand)
            return;
        if (d->IsChanged()) {
            bool accept = acceptWithoutAsking;
            if (!accept) {
                CMessageDlg question(d);
                question.SetOptions(3, false, true, IDS_BOOKMARK);
                question.m_bYesDefault = false;
                question.m_strMessage = links::linkString(IDS_HEADLINE_CHANGED, { d->m_strTitle });
                accept = question.DoModal() == 1;
                acceptWithoutAsking = question.m_bDontShow;
            }
            // When Apply fails the dialog stays on the current headline with its edits, and
            // navigate is not called.
            if (accept && !d->Apply())
                return;
        }
        // A null answer from navigate means there is nowhere to go, and the current headline
        // stays.
        if (CRSS_Item *next = navigate(command))
            d->LoadItem(next);
    });
    const int result = dialog.DoModal();
    // Cancel does not take back edits applied on the way: applying one headline, moving to the
    // next and cancelling still returns true.
    return changed || result == QDialog::Accepted;
}

bool CFeedChoiceDialogs::mailHeadlines(QWidget *owner, CSF_Node *node)
{
    return MailNodeHeadlines(owner, node);
}

// Presets the texts all headlines have in common, then writes back the fields the user ticked. The
// result tells whether any text really changed, so OK alone does not make it true.
bool CFeedChoiceDialogs::editHeadlines(QWidget *owner, const std::vector<CRSS_Item *> &items)
{
    // The code below reads items.front(), which needs at least one item.
    if (items.empty())
        return false;
    CFeedItemsDlg dialog(owner);
    // True when every item has the same text as the first. Authors "A", "A", "B" are not shared
    // and the field is not preset; a single item shares everything with itself.
    const auto shared = [&](int text) {
        const QString &first = items.front()->texts[text];
        for (const CRSS_Item *item : items)
            if (item->texts[text] != first)
                return false;
        return true;
    };
    if (shared(CRSS_Item::Author))
        dialog.SetAuthor(items.front()->texts[CRSS_Item::Author]);
    if (shared(CRSS_Item::Category))
        dialog.SetCategory(items.front()->texts[CRSS_Item::Category]);
    if (shared(CRSS_Item::Comments))
        dialog.SetComment(items.front()->texts[CRSS_Item::Comments]);
    if (shared(CRSS_Item::PubDate))
        dialog.SetPubDate(items.front()->texts[CRSS_Item::PubDate]);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    bool changed = false;
    // Pairs each text index with the getter of the same field, so one loop handles all four.
    const struct
    {
        int text;
        int (CFeedItemsDlg::*get)(QString *) const;
    } fields[] = { { CRSS_Item::Author, &CFeedItemsDlg::GetAuthor },
        { CRSS_Item::Category, &CFeedItemsDlg::GetCategory },
        { CRSS_Item::Comments, &CFeedItemsDlg::GetComment },
        { CRSS_Item::PubDate, &CFeedItemsDlg::GetPubDate } };
    for (const auto &f : fields) {
        QString value;
        // A getter returns 0 for a field whose box is not ticked, and that text then stays
        // untouched in every item.
        if (!(dialog.*f.get)(&value))
            continue;
        for (CRSS_Item *item : items) {
            // Comparing first keeps changed false when the user confirms a preset value as it is.
            // With authors "A" and "B" and the value "A", only the second item is written.
            if (item->texts[f.text] != value) {
                item->texts[f.text] = value;
                changed = true;
            }
        }
    }
    return changed;
}
