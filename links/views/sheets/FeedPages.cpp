/*
 * Fills and applies the four feed pages of a folder sheet. The pages reach the node, the General
 * page and each other through pointers the sheet sets before it is shown. The feed held by the
 * General page is shared: the info page downloads into it and sets m_loaded, and the control page
 * reads its update date. Values go from the node into page members and controls in OnInitDialog,
 * and the sheet reads the members back when it applies. Pages whose sheet has no General page
 * apply to the node themselves.
 */
#include "links/views/sheets/FeedPages.h"

#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "links/core/ILinkView.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/SF_Node.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedPrompts.h"
#include "links/views/sheets/FolderSheet.h"
#include "links/views/sheets/GeneralPage.h"
#include "links/views/sheets/SheetMessages.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "strings/VrLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

constexpr int kNoLocalFile = IDS_NO_LOCAL_FILE;

// The colour comes from the page's palette rather than a constant, so a heading follows the
// palette in use when the page is built.
QLabel *heading(QWidget *page, int id, const QString &text)
{
    auto *l = new QLabel(text, page);
    pf::ui::setControlId(l, id);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, page->palette().color(QPalette::Highlight));
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Gives null both for a page without a sheet and for a sheet without a node, so callers need a
// single test.
CSF_Node *sheetNode(const CPS_Folder_Common *sheet)
{
    return sheet ? sheet->m_pNode.get() : nullptr;
}

} // namespace

CPPF_RSS_Info::CPPF_RSS_Info(QWidget *parent)
    : pf::ui::PropertyPage(QStringLiteral("RSS - Info"), parent)
{
    auto *grid = new QGridLayout(this);
    grid->addWidget(heading(this, 3089, QStringLiteral("Feed Info")), 0, 0, 1, 2);
    // Shown in the order of the page; kept in the order of the strings.
    const struct
    {
        int id;
        const char *label;
    } rows[] = { { 3090, "Title:" }, { 3091, "Description:" }, { 3092, "Link:" }, { 3093, "Publish Date:" },
        { 3094, "Language:" }, { 3095, "RSS Version:" }, { 3096, "Category:" } };
    int row = 1;
    for (const auto &r : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(r.label), this), row, 0, Qt::AlignTop);
        auto *v = new QLabel(this);
        pf::ui::setControlId(v, r.id);
        v->setWordWrap(true);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QPalette p = v->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 128));
        v->setPalette(p);
        // Kept by control id, because OnSetActive fills the labels in another order than the rows
        // are laid out.
        m_values[r.id] = v;
        grid->addWidget(v, row++, 1);
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
}

// Downloads the channel on the first activation and fills the labels from it on each successful
// one. Returning false refuses the page. m_loaded lives in the General page's feed, so later
// visits reuse the channel until something resets the flag, as ArrangePages does when the type
// changes.
bool CPPF_RSS_Info::OnSetActive()
{
    CPPF_GeneralCommon *general = m_pSheet ? m_pSheet->m_pGeneral : nullptr;
    if (!general)
        return true;
    CRSS_Feed &feed = general->feed();
    if (!feed.m_loaded) {
        QString user, password;
        // The sign-in is passed on only when authentication is ticked and the type is 1 or 65;
        // otherwise the download starts with an empty user and password.
        if (m_pControl && m_pControl->authenticationChecked()
            && (general->m_wNodeType == 1 || general->m_wNodeType == 65)) {
            user = m_pControl->m_strUser;
            password = m_pControl->m_strPassword;
        }
        // Counted before the attempt, so a failed download counts as well.
        ++m_nDownloads;
        const int r = feed.Download(LinkFeedHost(), this, general->m_strLink, user, password, 0);
        if (r != FeedRss) {
            // A cancelled and a missing sign-in share one text. Other failures are reported as a
            // link that is no feed, with the reason added below when there is one.
            const int text = r == FeedAuthCancelled || r == FeedAuthRequired ? IDS_RSS_VALIDATE_AUTH_FAILED
                                                                             : IDS_NOT_RSS_FEED_LINK;
            // The box says why, when the download knows.
            const QString reason = text == IDS_NOT_RSS_FEED_LINK ? FeedFailureReason(feed, r) : QString();
            SheetMessage(this, IDS_INVALID_RSS_LINK, text, pf::ui::MB_OK | pf::ui::MB_ICONSTOP,
                reason.isEmpty() ? QString() : LoadResString(text) + QStringLiteral("\n\n") + reason);
            if (m_pSheet) {
                const int index = m_pSheet->GetPageIndex(general);
                // Queued, so the page change runs after this handler has returned and not in the
                // middle of the activation. The sheet is the context object, so the call is
                // dropped if the sheet is destroyed first.
                QMetaObject::invokeMethod(
                    m_pSheet, [sheet = m_pSheet, index] { sheet->SetActivePage(index); },
                    Qt::QueuedConnection);
            }
            return false;
        }
        // Set only after success: a failed download leaves the flag down, and the next activation
        // tries again.
        feed.m_loaded = true;
        general->OfferSaveCredentials(user, password);
    }
    const CRSS_Channel &c = feed.m_channel;
    const QString texts[7] = { c.texts[CRSS_Channel::Category], c.texts[CRSS_Channel::Description],
        c.texts[CRSS_Channel::Language], c.texts[CRSS_Channel::Link], c.texts[CRSS_Channel::PubDate],
        c.texts[CRSS_Channel::Title], c.texts[CRSS_Channel::Version] };
    // Runs parallel to texts: entry i names the label for text i. Index 0 is the category and goes
    // to label 3096, index 5 the title and goes to 3090. Reordering one array means reordering the
    // other and the documented order of m_strValues.
    const int ids[7] = { 3096, 3091, 3094, 3092, 3093, 3090, 3095 };
    for (int i = 0; i < 7; ++i) {
        // The texts come decoded by the feed's own encoding.
        m_strValues[i] = texts[i];
        m_values[ids[i]]->setText(texts[i]);
    }
    return true;
}

CPPF_RSS_Control::CPPF_RSS_Control(QWidget *parent)
    : pf::ui::PropertyPage(QStringLiteral("RSS - Control"), parent)
{
    auto *grid = new QGridLayout(this);
    grid->addWidget(heading(this, 3097, QStringLiteral("Updates")), 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Update:"), this), 1, 0);
    m_interval = new QComboBox(this);
    pf::ui::setControlId(m_interval, 3087);
    // The position in this list is the value kept in the node: "Hourly" is 4. A new entry in the
    // middle would change the meaning of values already kept. The list of m_keep works the same
    // way.
    m_interval->addItems({ QStringLiteral("Default"), QStringLiteral("Every 10 minutes"),
        QStringLiteral("Every 15 minutes"), QStringLiteral("Every 30 minutes"), QStringLiteral("Hourly"),
        QStringLiteral("Every two hours"), QStringLiteral("Every three hours"),
        QStringLiteral("Every four hours"), QStringLiteral("Every six hours"),
        QStringLiteral("Every eight hours"), QStringLiteral("Every twelve hours"), QStringLiteral("Daily"),
        QStringLiteral("Weekly"), QStringLiteral("Monthly") });
    grid->addWidget(m_interval, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Keep headlines:"), this), 2, 0);
    m_keep = new QComboBox(this);
    pf::ui::setControlId(m_keep, 3088);
    m_keep->addItems({ QStringLiteral("Default"), QStringLiteral("1 Day"), QStringLiteral("3 Days"),
        QStringLiteral("1 Week"), QStringLiteral("1 Month"), QStringLiteral("3 Month"),
        QStringLiteral("6 Month"), QStringLiteral("1 Year"), QStringLiteral("Forever") });
    grid->addWidget(m_keep, 2, 1);
    m_lastUpdate = new QLabel(this);
    pf::ui::setControlId(m_lastUpdate, 3098);
    grid->addWidget(m_lastUpdate, 3, 0, 1, 2);
    grid->addWidget(heading(this, 3099, QStringLiteral("Authentication")), 4, 0, 1, 2);
    m_auth = new QCheckBox(QStringLiteral("Use &Authentication"), this);
    pf::ui::setControlId(m_auth, 3086);
    grid->addWidget(m_auth, 5, 0, 1, 2);
    m_userLabel = new QLabel(QStringLiteral("&User Name:"), this);
    pf::ui::setControlId(m_userLabel, 3100);
    grid->addWidget(m_userLabel, 6, 0);
    m_user = new QLineEdit(this);
    pf::ui::setControlId(m_user, 3084);
    grid->addWidget(m_user, 6, 1);
    m_passwordLabel = new QLabel(QStringLiteral("&Password:"), this);
    pf::ui::setControlId(m_passwordLabel, 3101);
    grid->addWidget(m_passwordLabel, 7, 0);
    m_password = new CCtrlPasswordEdit(this);
    pf::ui::setControlId(m_password, 3085);
    grid->addWidget(m_password, 7, 1);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
}

// Before OnInitDialog has run the check box doesn't show the setting yet, so the member answers.
// The sheet's link check and the info page may ask before this page was ever shown.
bool CPPF_RSS_Control::authenticationChecked() const
{
    return m_bInitialised ? m_auth->isChecked() : m_bUseAuthentication != 0;
}

// Loads the members, shows them, and connects the signals last. The signals used are those Qt
// sends for user actions only, so filling the controls doesn't mark the page as changed.
void CPPF_RSS_Control::OnInitDialog()
{
    CSF_Node *node = sheetNode(m_pSheet);
    if (m_pSheet && !m_pSheet->m_bNewItem && node) {
        m_nInterval = node->m_nUpdateInterval;
        m_nKeep = node->m_nCleanup;
        m_bUseAuthentication = node->m_bFeedAuth;
        m_strUser = node->m_strFeedUser;
        m_strPassword = node->m_strFeedPassword;
    } else {
        // A sign-in kept from the link check before the page was shown stays.
        m_nInterval = m_nKeep = 0;
    }
    // A value past the end of the list shows as "Default" without changing the member: with 14
    // entries, a kept 14 selects index 0 while m_nInterval stays 14 until the user picks an entry.
    m_interval->setCurrentIndex(int(m_nInterval) < m_interval->count() ? int(m_nInterval) : 0);
    m_keep->setCurrentIndex(int(m_nKeep) < m_keep->count() ? int(m_nKeep) : 0);
    m_auth->setChecked(m_bUseAuthentication != 0);
    UpdateAuthControls();
    // m_bChanged tells ApplyChanges that the sign-in has to be checked; SetModified tells the
    // sheet.
    const auto changed = [this] {
        m_bChanged = true;
        SetModified();
    };
    connect(m_auth, &QCheckBox::clicked, this, [this, changed](bool on) {
        m_bUseAuthentication = on ? 1 : 0;
        UpdateAuthControls();
        changed();
    });
    // activated also comes when the same entry is picked again, hence the comparison before the
    // page is marked as changed.
    connect(m_interval, qOverload<int>(&QComboBox::activated), this, [this, changed](int i) {
        if (pf::u32(i) != m_nInterval) {
            m_nInterval = pf::u32(i);
            changed();
        }
    });
    connect(m_keep, qOverload<int>(&QComboBox::activated), this, [this, changed](int i) {
        if (pf::u32(i) != m_nKeep) {
            m_nKeep = pf::u32(i);
            changed();
        }
    });
    // Typed text is taken over only while authentication is ticked. The blanked boxes of the
    // unticked state therefore can't overwrite the kept user name and password.
    connect(m_user, &QLineEdit::textEdited, this, [this, changed](const QString &t) {
        if (m_auth->isChecked() && t != m_strUser) {
            m_strUser = t;
            changed();
        }
    });
    connect(m_password, &QLineEdit::textEdited, this, [this, changed] {
        if (m_auth->isChecked() && m_password->password() != m_strPassword) {
            m_strPassword = m_password->password();
            changed();
        }
    });
    m_bInitialised = true;
}

// Unticking blanks and disables the boxes but leaves m_strUser and m_strPassword alone, so ticking
// again brings the entries back. They are dropped for good only in ApplyChanges.
void CPPF_RSS_Control::UpdateAuthControls()
{
    const bool on = m_auth->isChecked();
    m_user->setText(on ? m_strUser : QString());
    m_password->SetPassword(on ? m_strPassword : QString());
    for (QWidget *w : std::initializer_list<QWidget *> { m_user, m_password, m_userLabel, m_passwordLabel })
        w->setEnabled(on);
}

// The date is written only when the feed was loaded while the sheet is open and carries a valid
// date; otherwise the label keeps its previous text.
bool CPPF_RSS_Control::OnSetActive()
{
    CPPF_GeneralCommon *general = m_pSheet ? m_pSheet->m_pGeneral : nullptr;
    if (general && general->feed().m_updateDate.isValid() && general->feed().m_loaded)
        m_lastUpdate->setText(QStringLiteral("Last update: ")
            + QLocale().toString(general->feed().m_updateDate.toDateTime(), QLocale::ShortFormat));
    return true;
}

// Checks the sign-in, then writes to the node where no General page will do it. For other types it
// returns true and PressButton goes on to the General page.
bool CPPF_RSS_Control::ApplyChanges()
{
    if (m_bChanged) {
        // One empty box is enough to refuse. An untouched page skips this test, so a node with
        // incomplete sign-in data doesn't block OK on its own.
        if (m_auth->isChecked() && (m_strUser.isEmpty() || m_strPassword.isEmpty())) {
            SheetMessage(
                this, IDS_MISSING_DATA, IDS_AUTH_DATA_MISSING, pf::ui::MB_OK | pf::ui::MB_ICONWARNING);
            // Brings this page to the front, so that the user sees the boxes the message is about.
            if (m_pSheet && m_pSheet->GetActivePage() != this)
                m_pSheet->SetActivePage(this);
            return false;
        }
        // Here the hidden entries go: a sign-in left behind an unticked box isn't passed on to the
        // node.
        if (!m_auth->isChecked()) {
            m_strUser.clear();
            m_strPassword.clear();
        }
    }
    // Feed-side feeds and the feed-only sheet have no General page to apply.
    if (m_pSheet && !m_pSheet->m_bNewItem && m_pSheet->m_pNode
        && (m_pSheet->m_wNodeType == 65 || m_pSheet->m_wNodeType == 74 || m_pSheet->m_bFeedOnly))
        return m_pSheet->m_pNode->ApplyProperties(m_pSheet, m_pSheet->Values()) != 0;
    return true;
}

CPPF_RSS_Files::CPPF_RSS_Files(QWidget *parent)
    : pf::ui::PropertyPage(QStringLiteral("RSS - Files"), parent)
{
    auto *grid = new QGridLayout(this);
    grid->addWidget(heading(this, 3139, QStringLiteral("Local RSS Feed Data Files")), 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Headlines File:"), this), 1, 0);
    m_headlines = new QLineEdit(this);
    pf::ui::setControlId(m_headlines, 3135);
    m_headlines->setReadOnly(true);
    grid->addWidget(m_headlines, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cache File:"), this), 2, 0);
    m_cache = new QLineEdit(this);
    pf::ui::setControlId(m_cache, 3137);
    m_cache->setReadOnly(true);
    grid->addWidget(m_cache, 2, 1);
    m_delete = new QPushButton(QStringLiteral("&Delete local files"), this);
    pf::ui::setControlId(m_delete, 3138);
    // Without this a QPushButton in a dialog is an auto-default button and could be triggered by
    // Enter.
    m_delete->setAutoDefault(false);
    grid->addWidget(m_delete, 3, 1, Qt::AlignRight);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteFiles(); });
}

// The cache path depends on the link and the sign-in together, so it is asked from the feed with
// all three values, under the node's lock because m_pFeed is shared.
void CPPF_RSS_Files::OnInitDialog()
{
    if (CSF_Node *node = sheetNode(m_pSheet)) {
        m_strHeadlineFile = node->GetFeedFilePath(this);
        const QMutexLocker<QRecursiveMutex> lock(&node->m_cs);
        if (node->m_pFeed)
            m_strCacheFile = node->m_pFeed->GetItemFilePath(
                node->m_strLocation, node->m_strFeedUser, node->m_strFeedPassword);
    }
    CheckFiles();
}

// Replaces the path of a missing file by the "no local file" text, in the member as well as the
// box. The two flags, not the strings, therefore tell whether there is a file. Delete stays
// enabled while at least one of the two exists.
void CPPF_RSS_Files::CheckFiles()
{
    const QString none = LoadResString(kNoLocalFile);
    m_bHeadlineMissing = m_strHeadlineFile.isEmpty() || !QFileInfo::exists(m_strHeadlineFile);
    if (m_bHeadlineMissing)
        m_strHeadlineFile = none;
    m_bCacheMissing = m_strCacheFile.isEmpty() || !QFileInfo::exists(m_strCacheFile);
    if (m_bCacheMissing)
        m_strCacheFile = none;
    m_headlines->setText(m_strHeadlineFile);
    m_cache->setText(m_strCacheFile);
    m_delete->setEnabled(!(m_bHeadlineMissing && m_bCacheMissing));
}

// Asks first, with No as the default button, then removes both files, empties the feed in memory,
// and refreshes views and page. The feed is emptied even if a file couldn't be removed.
void CPPF_RSS_Files::OnDeleteFiles()
{
    if (SheetMessage(this, IDS_BOOKMARK, IDS_REMOVE_LOCAL_FILES,
            pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION | pf::ui::MB_DEFBUTTON2)
        != pf::ui::IDYES)
        return;
    // Skips a path that is only the placeholder text. After a failed removal the path stays, so
    // the box goes on showing the file that is still there.
    const auto remove = [this](QString &path, bool missing, int errorText) {
        if (missing || path.isEmpty() || !QFileInfo::exists(path))
            return;
        QFile file(path);
        if (!file.remove())
            SheetMessage(this, IDS_ERROR, errorText, pf::ui::MB_OK | pf::ui::MB_ICONSTOP,
                links::fillFields(LoadResString(errorText), { file.errorString() }));
        if (!QFileInfo::exists(path))
            path.clear();
    };
    remove(m_strHeadlineFile, m_bHeadlineMissing, IDS_XML_NOT_DELETED);
    remove(m_strCacheFile, m_bCacheMissing, IDS_CACHE_NOT_DELETED);
    if (CSF_Node *node = sheetNode(m_pSheet)) {
        // Copied while the lock is held and used after it is released, so that NavigatePage
        // doesn't run under the node's lock.
        std::vector<ILinkNodeView *> views;
        {
            const QMutexLocker<QRecursiveMutex> lock(&node->m_cs);
            if (node->m_pFeed) {
                node->m_pFeed->Clear();
                node->m_pFeed->m_modified = true;
                // The headlines are gone, so the unread count has to follow, and the dirty flag
                // marks the tree as changed.
                node->RecountUnread();
                if (LinkModule *module = LinkModule::current())
                    module->g_bTreeDirty = true;
                // The removal above may have cleared both paths. They are read again here, and
                // CheckFiles then decides from the disk what to show.
                m_strCacheFile = node->m_pFeed->m_itemFile;
                views = node->views();
            }
            m_strHeadlineFile = node->GetFeedFilePath(this);
        }
        // The open views of the feed show it without the headlines now.
        for (auto it = views.rbegin(); it != views.rend(); ++it)
            (*it)->NavigatePage();
    }
    CheckFiles();
}

CPPF_RSSC_Info::CPPF_RSSC_Info(QWidget *parent)
    : pf::ui::PropertyPage(QStringLiteral("RSS Container Info"), parent)
{
    auto *grid = new QGridLayout(this);
    const struct
    {
        int id;
        const char *label;
    } rows[] = { { 3119, "&Title:" }, { 3120, "Author &Link:" }, { 3121, "&Description:" },
        { 3122, "&Copyright:" }, { 3123, "&Webmaster:" }, { 3124, "C&ategory:" } };
    int row = 0;
    for (const auto &r : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(r.label), this), row, 0);
        auto *e = new QLineEdit(this);
        pf::ui::setControlId(e, r.id);
        m_edits[r.id] = e;
        grid->addWidget(e, row++, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("La&nguage:"), this), row, 0);
    m_language = new QComboBox(this);
    pf::ui::setControlId(m_language, 3125);
    m_language->setEditable(true);
    m_language->addItems(
        { QStringLiteral("en"), QStringLiteral("en-us"), QStringLiteral("gr"), QStringLiteral("pl") });
    // Adding items to an empty combo box selects the first one; this takes the selection back so
    // that no language appears chosen.
    m_language->setCurrentIndex(-1);
    grid->addWidget(m_language, row++, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
}

namespace {
// The channel elements of the container's texts.
constexpr struct
{
    // Each id must be one the constructor entered in m_edits: operator[] of a QHash adds a null
    // pointer for an unknown key, and the calls on it would crash.
    int id;
    CRSS_Channel::Text element;
} kContainerTexts[] = { { 3119, CRSS_Channel::Title }, { 3120, CRSS_Channel::Link },
    { 3121, CRSS_Channel::Description }, { 3122, CRSS_Channel::Copyright }, { 3123, CRSS_Channel::WebMaster },
    { 3124, CRSS_Channel::Category } };
} // namespace

// Works on a copy of the channel, so edits reach the node only through ApplyChanges. A new item,
// or a node whose store isn't there, starts from a blank channel.
void CPPF_RSSC_Info::OnInitDialog()
{
    m_pFeed = std::make_unique<CRSS_Feed>();
    CSF_Node *node = sheetNode(m_pSheet);
    if (m_pSheet && !m_pSheet->m_bNewItem && node) {
        const QMutexLocker<QRecursiveMutex> lock(&node->m_cs);
        if (CRSS_Feed *store = node->GetFeed(this, false))
            m_pFeed->m_channel = store->m_channel;
    }
    for (const auto &t : kContainerTexts)
        m_edits[t.id]->setText(m_pFeed->m_channel.texts[t.element]);
    m_language->setEditText(m_pFeed->m_channel.texts[CRSS_Channel::Language]);
    for (QLineEdit *e : std::as_const(m_edits))
        connect(e, &QLineEdit::textEdited, this, [this] { SetModified(); });
    // Unlike textEdited, editTextChanged also comes when code sets the text, so it is connected
    // after the language has been filled in.
    connect(m_language, &QComboBox::editTextChanged, this, [this] {
        if (m_bInitialised)
            SetModified();
    });
    m_bInitialised = true;
}

// m_pFeed is null until the page was shown, and then there is nothing to apply. The edits always
// go into the page's copy, where GetContainerChannel picks them up. Type 66 and the feed-only
// sheet write to the node from here; for type 2 PressButton applies the General page next.
bool CPPF_RSSC_Info::ApplyChanges()
{
    if (!m_pFeed)
        return true;
    for (const auto &t : kContainerTexts)
        m_pFeed->m_channel.texts[t.element] = m_edits[t.id]->text();
    m_pFeed->m_channel.texts[CRSS_Channel::Language] = m_language->currentText();
    if (m_pSheet && !m_pSheet->m_bNewItem && m_pSheet->m_pNode
        && (m_pSheet->m_wNodeType == 66 || m_pSheet->m_bFeedOnly))
        return m_pSheet->m_pNode->ApplyProperties(m_pSheet, m_pSheet->Values()) != 0;
    return true;
}
