#include "links/views/sheets/GeneralPage.h"

#include "interfaces/IHostBrowser.h"
#include "links/core/ILinkWizards.h"
#include "links/core/IconFiles.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/FeedText.h"
#include "links/feeds/RSS_Feed.h"
#include "links/views/BrowseFileDialog.h"
#include "links/views/NodeNameCheck.h"
#include "links/views/sheets/FeedPages.h"
#include "links/views/sheets/FolderSheet.h"
#include "links/views/sheets/LocationPage.h"
#include "links/views/sheets/PPF_Additional.h"
#include "links/views/sheets/SheetMessages.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/image/ImageList.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "strings/VrLink.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QtEndian>
#include <cstring>

namespace {

// "<GUID as 32 hexadecimal digits>.ico", the icon cache's file name.
QString iconFileName(const pf::Guid &guid)
{
    const auto w = guid.words();
    QString text;
    for (pf::u32 word : w)
        text += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    return text.toUpper() + QStringLiteral(".ico");
}

constexpr int kNewFolderCaption = IDS_NEW_FOLDER;
constexpr int kInvalidLink = IDS_INVALID_LINK;
constexpr int kInvalidScript = IDS_INVALID_SCRIPT;
constexpr int kScriptIgnored = IDS_SCRIPT_IGNORED;
constexpr int kQueryLinkText = IDS_QUERY_LINK_TEXT;
constexpr int kAllFilesFilter = IDS_ALL_FILES_FILTER;

bool isFeedKind(pf::u16 t)
{
    return t == 1 || t == 2 || t == 10 || t == 65 || t == 66 || t == 74;
}

QIcon defaultIcon(pf::u16 type, const QString &link)
{
    QStyle *style = QApplication::style();
    switch (type) {
    case 0:
    case 9:
        if (link.size() > 2) {
            const int kind = GetLocationKind(link);
            if (kind == 1)
                return style->standardIcon(QStyle::SP_FileIcon);
            if (kind == 2)
                return style->standardIcon(QStyle::SP_DriveNetIcon);
        }
        return style->standardIcon(QStyle::SP_FileLinkIcon);
    case 1:
    case 10:
        return QIcon::fromTheme(
            QStringLiteral("application-rss+xml"), style->standardIcon(QStyle::SP_BrowserReload));
    case 2:
        return style->standardIcon(QStyle::SP_DirIcon);
    case 3:
    case 6:
        return style->standardIcon(QStyle::SP_DirLinkIcon);
    case 7:
        return style->standardIcon(QStyle::SP_MediaPlay);
    default:
        return {};
    }
}

// A text ends a script: "javascript:" in any case, after leading blanks.
bool isJavascript(const QString &script)
{
    return script.trimmed().startsWith(QStringLiteral("javascript:"), Qt::CaseInsensitive);
}

// An absolute local path (after a placeholder is expanded and a file
// address prefix removed) names an existing file that is no folder.
bool isAcceptedLink(const QString &link, bool *absolute)
{
    *absolute = !IsRelativeLocation(link);
    if (!*absolute)
        return true;
    QString path = link;
    QString expanded;
    if (ExpandPathPlaceholders(path, &expanded, 2084))
        path = expanded;
    FileUrlToPath(path);
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace

CPPF_GeneralCommon::~CPPF_GeneralCommon() = default;

int CPPF_GeneralCommon::OfferSaveCredentials(const QString &user, const QString &password)
{
    CSF_Node *node = m_pSheet ? m_pSheet->m_pNode.get() : nullptr;
    if (!node)
        return 0;
    int r = 0;
    if (m_pSheet->m_bNewItem) {
        // The sheet's node is the folder that receives the new one: its own
        // sign-in is not the new feed's and stays as it is.
        const QString keptUser = m_pControl ? m_pControl->m_strUser : QString();
        const QString keptPassword = m_pControl ? m_pControl->m_strPassword : QString();
        if (!m_pControl || (user == keptUser && password == keptPassword))
            return 0;
        r = SheetMessage(this, IDS_RSS_SAVE_AUTH_CAPTION, IDS_RSS_SAVE_AUTH,
                pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION)
                == pf::ui::IDYES
            ? 1
            : 0;
    } else {
        r = node->ConfirmFeedCredentials(user, password);
    }
    if (r == 1 && m_pControl && (m_pControl->isInitialized() || m_pSheet->m_bNewItem)) {
        m_pControl->m_bUseAuthentication = 1;
        m_pControl->m_strUser = user;
        m_pControl->m_strPassword = password;
        if (m_pControl->isInitialized())
            m_pControl->UpdateAuthControls();
    }
    return r;
}

CPPF_GeneralCommon::CPPF_GeneralCommon(QWidget *parent)
    : pf::ui::PropertyPage(QStringLiteral("General"), parent)
    , m_pFeed(std::make_unique<CRSS_Feed>())
{
    auto *grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Type:"), this), row, 0);
    m_type = new QComboBox(this);
    pf::ui::setControlId(m_type, 3034);
    grid->addWidget(m_type, row++, 1, 1, 2);
    const auto addEdit = [&](const QString &label, int id, QLineEdit **edit, QWidget *beside) {
        grid->addWidget(new QLabel(label, this), row, 0);
        *edit = new QLineEdit(this);
        pf::ui::setControlId(*edit, id);
        grid->addWidget(*edit, row, 1, 1, beside ? 1 : 2);
        if (beside)
            grid->addWidget(beside, row, 2);
        ++row;
    };
    const auto makeTool = [&](int id, QStyle::StandardPixmap pixmap, const QString &tip) {
        auto *b = new QToolButton(this);
        pf::ui::setControlId(b, id);
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(pixmap));
        b->setToolTip(tip);
        return b;
    };
    m_tools[0]
        = makeTool(ID_BROWSE_FILE, QStyle::SP_DirOpenIcon, QStringLiteral("Browse for File (Ctrl + B)"));
    m_tools[1]
        = makeTool(ID_CHECK_LINK, QStyle::SP_DialogApplyButton, QStringLiteral("Check Link (Ctrl + T)"));
    m_tools[2] = makeTool(ID_NAME_FROM_LINK, QStyle::SP_FileDialogDetailedView,
        QStringLiteral("Get Name from Link (Ctrl + G)"));
    m_tools[3] = makeTool(ID_BUILD_QUERY, QStyle::SP_FileDialogContentsView,
        QStringLiteral("Start Build Query Wizard (Ctrl+M)"));
    auto *linkTools = new QWidget(this);
    auto *toolRow = new QHBoxLayout(linkTools);
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->setSpacing(0);
    toolRow->addWidget(m_tools[0]);
    toolRow->addWidget(m_tools[1]);
    toolRow->addWidget(m_tools[3]);
    addEdit(QStringLiteral("&Name:"), 1009, &m_name, m_tools[2]);
    addEdit(QStringLiteral("&Link:"), 1011, &m_link, linkTools);
    addEdit(QStringLiteral("&Script:"), 1013, &m_script, nullptr);
    addEdit(QStringLiteral("&Tooltip:"), 1014, &m_tooltip, nullptr);
    addEdit(QStringLiteral("Co&mment:"), 1010, &m_comment, nullptr);
    auto *icons = new QHBoxLayout;
    m_largeIcon = new QLabel(this);
    pf::ui::setControlId(m_largeIcon, 3039);
    m_largeIcon->setFixedSize(32, 32);
    m_smallIcon = new QLabel(this);
    pf::ui::setControlId(m_smallIcon, 3038);
    m_smallIcon->setFixedSize(16, 16);
    m_changeIcon = new QPushButton(QStringLiteral("&Change Icon"), this);
    pf::ui::setControlId(m_changeIcon, ID_CHANGE_ICON);
    m_resetIcon = new QPushButton(QStringLiteral("&Reset Icon"), this);
    pf::ui::setControlId(m_resetIcon, ID_RESET_ICON);
    for (QPushButton *b : { m_changeIcon, m_resetIcon })
        b->setAutoDefault(false);
    icons->addWidget(m_largeIcon);
    icons->addWidget(m_smallIcon);
    icons->addStretch();
    icons->addWidget(m_changeIcon);
    icons->addWidget(m_resetIcon);
    grid->addLayout(icons, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    for (const QString &t : { QStringLiteral("Bookmark"), QStringLiteral("RSS Feed"),
             QStringLiteral("RSS Container"), QStringLiteral("Brevant Query") })
        m_type->addItem(t);
}

void CPPF_GeneralCommon::LoadFromNode(const CSF_Node *node)
{
    if (!node)
        return;
    m_wNodeType = links::typeOf(node->m_wType);
    m_strName = node->m_strName;
    m_strLink = node->m_strLocation;
    m_strScript = node->m_strScript;
    m_strComment = node->m_strComment;
    m_strTooltip = node->m_strTitle;
    m_guidIcon = node->m_guidIcon;
    m_wLoadedType = m_wNodeType;
}

void CPPF_GeneralCommon::OnInitDialog()
{
    ShowIcons();
    // The item data of the entries: the types they stand for.
    const pf::u16 data[] = { 0, 1, 2, 10 };
    for (int i = 0; i < m_type->count() && i < 4; ++i)
        m_type->setItemData(i, int(data[i]));
    m_name->setMaxLength(64);
    m_link->setMaxLength(2083);
    m_comment->setMaxLength(254);
    m_script->setMaxLength(2083);
    m_completion.Bind(m_link, false, 1);
    CSF_Node *node = m_pSheet ? m_pSheet->m_pNode.get() : nullptr;
    if (node)
        m_changeIcon->setEnabled(HostBrowser() != nullptr);
    m_name->setText(m_strName);
    m_link->setText(m_strLink);
    if (m_wNodeType != 1 && m_wNodeType != 2 && m_wNodeType != 10)
        m_script->setText(m_strScript);
    UpdateLinkControls();
    SelectType(m_wNodeType == links::nodeLoginFolder ? pf::u16(0) : m_wNodeType);
    UpdateToolbarButtons();
    if (m_pSheet && m_pSheet->m_bNewItem) {
        m_pSheet->SetTitle(LoadResString(kNewFolderCaption));
        m_pSheet->TakeRecordedLogin();
    } else {
        m_comment->setText(m_strComment);
        m_tooltip->setText(m_strTooltip);
    }
    UpdateResetIconButton();

    connect(m_type, qOverload<int>(&QComboBox::activated), this, [this] { OnTypeChanged(); });
    connect(m_name, &QLineEdit::textChanged, this, [this] {
        if (m_bInitialised)
            SetModified();
    });
    connect(m_comment, &QLineEdit::textChanged, this, [this] {
        if (m_bInitialised)
            SetModified();
    });
    connect(m_link, &QLineEdit::textChanged, this, [this] {
        if (!m_bInitialised)
            return;
        OnLinkChanged();
        SetModified();
    });
    connect(m_script, &QLineEdit::textChanged, this, [this] {
        if (!m_bInitialised)
            return;
        OnScriptChanged();
        SetModified();
    });
    m_link->installEventFilter(this);
    connect(m_tools[0], &QToolButton::clicked, this, [this] { OnBrowseFile(); });
    connect(m_tools[1], &QToolButton::clicked, this, [this] { OnCheckLink(); });
    connect(m_tools[2], &QToolButton::clicked, this, [this] { OnGetNameFromLink(); });
    connect(m_tools[3], &QToolButton::clicked, this, [this] { OnBuildQuery(); });
    // The link tools' keys (Ctrl+B, Ctrl+T, Ctrl+G) while the page is in
    // front; each only while its button is enabled. Ctrl+M, which the
    // button's tooltip names, starts the query wizard as the button does.
    const struct
    {
        QKeySequence key;
        int tool;
    } keys[] = { { QKeySequence(Qt::CTRL | Qt::Key_B), 0 }, { QKeySequence(Qt::CTRL | Qt::Key_T), 1 },
        { QKeySequence(Qt::CTRL | Qt::Key_G), 2 }, { QKeySequence(Qt::CTRL | Qt::Key_M), 3 } };
    for (const auto &k : keys) {
        auto *shortcut = new QShortcut(k.key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QToolButton *tool = m_tools[k.tool];
        connect(shortcut, &QShortcut::activated, this, [tool] {
            if (tool->isEnabled() && tool->isVisible())
                tool->click();
        });
    }
    connect(m_resetIcon, &QPushButton::clicked, this, [this] { OnResetIcon(); });
    connect(m_changeIcon, &QPushButton::clicked, this, [this] { OnChangeIcon(); });
    m_bInitialised = true;
}

bool CPPF_GeneralCommon::OnSetActive()
{
    m_name->setFocus(Qt::OtherFocusReason);
    return true;
}

QWidget *CPPF_GeneralCommon::initialFocus()
{
    return m_name;
}

bool CPPF_GeneralCommon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_link && event->type() == QEvent::FocusOut && !m_completion.IsDropDownVisible())
        OnLinkKillFocus();
    return pf::ui::PropertyPage::eventFilter(watched, event);
}

void CPPF_GeneralCommon::SelectType(pf::u16 type)
{
    for (int i = 0; i < m_type->count(); ++i) {
        if (m_type->itemData(i).toInt() == type) {
            m_type->setCurrentIndex(i);
            return;
        }
    }
}

void CPPF_GeneralCommon::OnTypeChanged()
{
    pf::u16 type = m_type->currentIndex() < 0 ? 0 : pf::u16(m_type->currentData().toInt());
    if (type == 0 && m_pSheet && !m_pSheet->GetLoginGuid().isNull())
        type = links::nodeLoginFolder;
    if (type == m_wNodeType)
        return;
    m_wNodeType = type;
    {
        // The box is filled here, not typed in: the script member stays.
        const QSignalBlocker block(m_script);
        if (isFeedKind(type)) {
            m_strScript = m_script->text();
            m_script->clear();
            m_script->setEnabled(false);
        } else {
            m_script->setEnabled(true);
            m_script->setText(m_strScript);
        }
    }
    if (m_guidIcon.isNull())
        ShowIcons();
    SetModified();
    if (m_pSheet)
        m_pSheet->ArrangePages(type);
    UpdateLinkControls();
}

void CPPF_GeneralCommon::UpdateLinkControls()
{
    switch (m_wNodeType) {
    case 0:
    case 1:
        m_link->setEnabled(true);
        if (m_link->text() != m_strLink && m_wLoadedType != m_wNodeType)
            m_link->setText(m_strLink);
        m_script->setEnabled(m_wNodeType == 0);
        UpdateToolbarButtons();
        break;
    case 2:
    case 10: {
        const QSignalBlocker block(m_link);
        if (m_wNodeType == 2)
            m_link->clear();
        else
            m_link->setText(LoadResString(kQueryLinkText));
        m_link->setEnabled(false);
        m_script->clear();
        m_script->setEnabled(false);
        UpdateToolbarButtons();
        break;
    }
    default:
        break;
    }
}

void CPPF_GeneralCommon::UpdateToolbarButtons()
{
    const bool linkSet = !m_strLink.isEmpty();
    bool state[4];
    switch (m_wNodeType) {
    case 0:
    case 1:
        state[0] = true, state[1] = linkSet, state[2] = linkSet, state[3] = false;
        break;
    case 10:
        state[0] = false, state[1] = false, state[2] = linkSet, state[3] = true;
        break;
    case 2:
        state[0] = state[1] = state[2] = state[3] = false;
        break;
    default:
        return;
    }
    for (int i = 0; i < 4; ++i)
        m_tools[i]->setEnabled(state[i]);
}

void CPPF_GeneralCommon::UpdateResetIconButton()
{
    m_resetIcon->setEnabled(!m_guidIcon.isNull());
}

void CPPF_GeneralCommon::ShowIcons()
{
    QIcon icon;
    if (!m_guidIcon.isNull()) {
        const QString file = QDir(GetIconCacheFolder()).filePath(iconFileName(m_guidIcon));
        if (m_iconData.size()) {
            QImage image;
            image.loadFromData(m_iconData, "ICO");
            icon = QIcon(QPixmap::fromImage(image));
        } else if (QFileInfo::exists(file)) {
            icon = QIcon(file);
        }
    }
    if (icon.isNull() || icon.availableSizes().isEmpty())
        icon = defaultIcon(m_wNodeType, m_bInitialised ? m_link->text() : m_strLink);
    if (icon.isNull())
        return;
    m_largeIcon->setPixmap(icon.pixmap(32, 32));
    m_smallIcon->setPixmap(icon.pixmap(16, 16));
}

void CPPF_GeneralCommon::readControls(bool withLink)
{
    m_strName = m_name->text();
    m_strComment = m_comment->text();
    if (withLink)
        m_strLink = m_link->text();
    m_strScript = m_script->isEnabled() ? m_script->text() : m_strScript;
    m_strTooltip = m_tooltip->text();
}

void CPPF_GeneralCommon::OnLinkChanged()
{
    const QString before = m_strLink;
    m_strLink = m_link->text();
    if (m_pAdditional && m_pAdditional->isInitialized()
        && m_pAdditional->linkBox()->text().compare(m_strLink, Qt::CaseInsensitive) != 0)
        m_pAdditional->linkBox()->setText(m_strLink);
    if (m_guidIcon.isNull()
        && (m_wNodeType == 0 || m_wNodeType == 1 || m_wNodeType == 9 || m_wNodeType == 10))
        ShowIcons();
    Q_UNUSED(before);
    UpdateToolbarButtons();
}

void CPPF_GeneralCommon::OnScriptChanged()
{
    m_strScript = m_script->text();
    if (m_pAdditional && m_pAdditional->isInitialized() && m_pAdditional->scriptBox()->text() != m_strScript)
        m_pAdditional->scriptBox()->setText(m_strScript);
}

void CPPF_GeneralCommon::OnLinkKillFocus()
{
    if (!m_link->isEnabled())
        return;
    QString text = m_link->text();
    FileUrlToPath(text);
    ResolvePathAliasesInPlace(text);
    if (text != m_link->text())
        m_link->setText(text);
}

void CPPF_GeneralCommon::OnBrowseFile()
{
    CBrowseFileDialog dialog(LoadResString(kAllFilesFilter), {}, {}, this);
    if (dialog.DoModal() == 1) {
        QString path = dialog.chosenPath();
        ResolvePathAliasesInPlace(path);
        m_link->setText(path);
        m_link->selectAll();
        m_link->setFocus(Qt::OtherFocusReason);
    }
    m_strLink = m_link->text();
}

int CPPF_GeneralCommon::downloadLink(int flags, QString *user, QString *password)
{
    user->clear();
    password->clear();
    if ((m_wNodeType == 1 || m_wNodeType == 10) && m_pControl && m_pControl->authenticationChecked()) {
        *user = m_pControl->m_strUser;
        *password = m_pControl->m_strPassword;
    }
    return m_pFeed->Download(LinkFeedHost(), this, m_strLink, *user, *password, flags);
}

QString CPPF_GeneralCommon::proposedName() const
{
    QString name = m_pFeed->m_channel.texts[CRSS_Channel::Title];
    if (name.isEmpty())
        name = m_pFeed->m_title;
    MakeSafeFileName(name);
    return name;
}

bool CPPF_GeneralCommon::wholeFeedReads(QString user, QString password)
{
    // The probe reads only the start, so a feed cut short passes it: the
    // check reads the whole feed before it calls it valid.
    CRSS_Feed whole;
    const int r = whole.Download(LinkFeedHost(), this, m_strLink, user, password, 0);
    if (r == FeedRss)
        return true;
    const QString reason = FeedFailureReason(whole, r);
    SheetMessage(this, IDS_INVALID_RSS_LINK, IDS_NOT_RSS_FEED_LINK, pf::ui::MB_OK | pf::ui::MB_ICONSTOP,
        reason.isEmpty() ? QString()
                         : LoadResString(IDS_NOT_RSS_FEED_LINK) + QStringLiteral("\n\n") + reason);
    return false;
}

void CPPF_GeneralCommon::OnCheckLink()
{
    m_strLink = m_link->text();
    if (m_strLink.isEmpty()) {
        SheetMessage(this, IDS_ERROR, IDS_NO_RSS_LINK, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
        return;
    }
    QString user, password;
    const int r = downloadLink(FeedCheckRss | FeedTitleMode, &user, &password);
    if (r == FeedRss && !wholeFeedReads(user, password))
        return;
    if (r >= 0 || r == FeedProbeNotRss) {
        int text = IDS_LINK_UNKNOWN;
        bool feed = false;
        switch (r) {
        case 1:
            text = IDS_LINK_FILE_EXISTS;
            break;
        case 2:
            text = IDS_LINK_FILE_MISSING;
            break;
        case 3:
            text = IDS_LINK_ADDRESS_DOWN;
            break;
        case FeedWebPage:
        case FeedProbeNotRss:
            text = IDS_LINK_ADDRESS_OK;
            break;
        case FeedRss:
            text = IDS_LINK_IS_FEED;
            feed = true;
            break;
        default:
            break;
        }
        const bool isFeed = m_wNodeType == 1 || m_wNodeType == 10;
        if (feed != isFeed && m_wNodeType != 10) {
            SelectType(feed ? 1 : 0);
            OnTypeChanged();
        }
        SheetMessage(this, IDS_LINK_CHECK_RESULT, text,
            pf::ui::MB_OK | (r == 0 ? pf::ui::MB_ICONSTOP : pf::ui::MB_ICONINFORMATION));
        if (m_wNodeType == 1 || m_wNodeType == 10)
            OfferSaveCredentials(user, password);
        if (m_name->text().isEmpty()) {
            m_name->setText(proposedName());
            SetModified();
        }
        return;
    }
    // Check Link also names a server that cannot be reached.
    const int text = r == -19 ? IDS_CANNOT_CONNECT : FeedErrorText(r);
    SheetMessage(this, IDS_RSS_FEED_ERROR, text, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
}

void CPPF_GeneralCommon::OnGetNameFromLink()
{
    m_strName = m_name->text();
    if (m_wNodeType != 10)
        m_strLink = m_link->text();
    if (m_strLink.isEmpty())
        return;
    QString user, password;
    const int r = downloadLink(FeedCheckRss | FeedTitleMode, &user, &password);
    if (r < 0) {
        const int text = NameFromLinkFailureText(r);
        SheetMessage(this, IDS_LINK_CHECK_RESULT, text, pf::ui::MB_OK | pf::ui::MB_ICONWARNING);
        return;
    }
    const bool feed = r == FeedRss;
    if (feed && m_wNodeType != 1 && m_wNodeType != 10) {
        if (SheetMessage(
                this, IDS_LINK_CHECK_RESULT, IDS_MAKE_FEED, pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION)
            == pf::ui::IDYES) {
            SelectType(1);
            OnTypeChanged();
        }
    } else if (!feed && m_wNodeType != 0) {
        if (SheetMessage(
                this, IDS_LINK_CHECK_RESULT, IDS_MAKE_BOOKMARK, pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION)
            == pf::ui::IDYES) {
            SelectType(0);
            OnTypeChanged();
        }
    }
    if (m_wNodeType == 1 || m_wNodeType == 10)
        OfferSaveCredentials(user, password);
    const QString name = proposedName();
    if (!name.isEmpty() && name != m_strName) {
        m_strName = name;
        m_name->setText(name);
        SetModified();
    }
}

void CPPF_GeneralCommon::OnBuildQuery()
{
    QString link = m_strLink;
    if (!LinkWizards().editNewsQuery(this, link))
        return;
    // The box keeps the query type's text; the member holds the link.
    m_strLink = link;
    if (m_name->text().isEmpty())
        OnGetNameFromLink();
}

void CPPF_GeneralCommon::OnResetIcon()
{
    SetModified();
    m_guidIcon = pf::Guid {};
    m_iconData.clear();
    ShowIcons();
    UpdateResetIconButton();
}

void CPPF_GeneralCommon::OnChangeIcon()
{
    IHostBrowser *host = HostBrowser();
    if (!host || !m_pSheet || !m_pSheet->m_pNode)
        return;
    const pf::Guid before = m_guidIcon;
    void *largeList = nullptr;
    void *smallList = nullptr;
    pf::Guid chosen = m_guidIcon;
    pf::i32 index = -1;
    const pf::HResult result = host->GetStoreIcon(window(), &largeList, &smallList, &chosen, &index, true);
    if (result == pf::S_FALSE)
        return;
    QImage large, small;
    if (result == pf::S_OK && index != -1) {
        if (largeList)
            large = static_cast<const pf::image::ImageList *>(largeList)->icon(index);
        if (smallList)
            small = static_cast<const pf::image::ImageList *>(smallList)->icon(index);
        m_guidIcon = chosen;
    }
    if (result == pf::S_OK && (large.isNull() || small.isNull())) {
        // Nothing chosen: back to the type's own icon.
        if (!before.isNull())
            SetModified();
        m_guidIcon = pf::Guid {};
        m_iconData.clear();
        ShowIcons();
        UpdateResetIconButton();
        return;
    }
    if (m_guidIcon == before)
        return;
    SetModified();
    int error = 0;
    m_iconData = BuildIconFile(small, large, 16, 16, 32, 32, &error);
    if (m_iconData.isEmpty()) {
        ShowErrorMessage(
            window(), -1, QStringLiteral("Cannot change icon because of error 0x%1").arg(error, 0, 16));
        m_guidIcon = pf::Guid {};
        ShowIcons();
    } else {
        m_largeIcon->setPixmap(QPixmap::fromImage(large));
        m_smallIcon->setPixmap(QPixmap::fromImage(small));
    }
    UpdateResetIconButton();
}

bool CPPF_GeneralCommon::SaveIconFile()
{
    if (m_iconData.isEmpty())
        return true;
    const QString folder = GetIconCacheFolder();
    if (folder.isEmpty() || !CreateDirectoryPath(folder))
        return false;
    const QString path = QDir(folder).filePath(iconFileName(m_guidIcon));
    if (const int err = pf::fs::replaceFile(path, m_iconData)) {
        ShowErrorMessage(window(), -1, QString::fromLocal8Bit(std::strerror(err)), 0);
        return false;
    }
    StoreIconFile(HostBrowser(), path);
    return true;
}

bool CPPF_GeneralCommon::ValidateFields()
{
    CPS_Folder_Common *sheet = m_pSheet;
    QWidget *owner = sheet ? static_cast<QWidget *>(sheet) : window();
    const auto activateAndFocus = [&](QLineEdit *box) {
        if (sheet && sheet->GetActivePage() != this
            && !(sheet->GetActivePage() == m_pAdditional && m_pAdditional))
            sheet->SetActivePage(this);
        QLineEdit *target = box;
        if (sheet && m_pAdditional && sheet->GetActivePage() == m_pAdditional)
            target = box == m_link ? m_pAdditional->linkBox()
                : box == m_script  ? m_pAdditional->scriptBox()
                                   : box;
        target->setFocus(Qt::OtherFocusReason);
    };
    // The fields (a query's link is the built one, not the box's text).
    readControls(m_wNodeType != 10 && m_wNodeType != 2);
    // The name.
    if (!CheckNodeName(owner, m_strName)) {
        if (sheet)
            sheet->SetActivePage(this);
        m_name->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A link is an address or an existing file.
    bool absolute = false;
    if (!m_strLink.isEmpty() && m_wNodeType != 10 && !isAcceptedLink(m_strLink, &absolute)) {
        ShowErrorMessage(owner, -1, LoadResString(kInvalidLink), kInvalidLink);
        activateAndFocus(m_link);
        return false;
    }
    // The script.
    if (m_wNodeType != 1 && m_wNodeType != 10 && !m_strScript.isEmpty()) {
        if (m_strLink.isEmpty() || absolute) {
            ShowErrorMessage(owner, -1, LoadResString(kScriptIgnored), kScriptIgnored);
            m_strScript.clear();
            const QSignalBlocker block(m_script);
            m_script->clear();
        } else if (!isJavascript(m_strScript)) {
            ShowErrorMessage(owner, -1, LoadResString(kInvalidScript), kInvalidScript);
            activateAndFocus(m_script);
            return false;
        }
    }
    // A new icon's file.
    if (!SaveIconFile())
        return false;
    return true;
}

CPPF_General::CPPF_General(QWidget *parent)
    : CPPF_GeneralCommon(parent)
{
}

bool CPPF_General::ApplyChanges()
{
    CPS_Folder_Common *sheet = m_pSheet;
    QWidget *owner = sheet ? static_cast<QWidget *>(sheet) : window();
    const bool newNode = sheet && sheet->m_bNewItem;
    // A container that becomes another type loses its headlines.
    if (!newNode && m_wLoadedType == 2 && m_wNodeType != 2) {
        if (SheetMessage(owner, IDS_CONFIRM_TYPE_CHANGE, IDS_CONTAINER_TYPE_CHANGE,
                pf::ui::MB_YESNO | pf::ui::MB_ICONWARNING | pf::ui::MB_DEFBUTTON2)
            != pf::ui::IDYES)
            return false;
        if (m_pAdditional)
            m_pAdditional->m_strFrames.clear();
    }
    if (!ValidateFields())
        return false;
    // A feed's new link drops its headlines.
    if (!newNode && sheet && sheet->m_pNode && m_wLoadedType == m_wNodeType
        && (m_wNodeType == 1 || m_wNodeType == 10)
        && m_strLink.compare(sheet->m_pNode->m_strLocation, Qt::CaseInsensitive) != 0) {
        if (SheetMessage(owner, IDS_CONFIRM_LINK_CHANGE, IDS_FEED_LINK_CHANGE,
                pf::ui::MB_YESNO | pf::ui::MB_ICONWARNING | pf::ui::MB_DEFBUTTON2)
            != pf::ui::IDYES)
            return false;
    }
    if (!sheet || !sheet->m_pNode)
        return true;
    // The node takes the values, or a new one is made.
    bool ok;
    if (!newNode) {
        ok = sheet->m_pNode->ApplyProperties(owner, sheet->Values()) != 0;
    } else if (sheet->m_pLocation && sheet->m_pLocation->HasChosenFolder()) {
        ok = sheet->m_pLocation->CreateNode();
    } else {
        ok = sheet->CreateChildFromSheet(sheet->m_pNode.get(), owner, sheet->GetNodeType()) == 0;
    }
    if (!ok) {
        sheet->SetActivePage(this);
        m_name->setFocus(Qt::OtherFocusReason);
    }
    return ok;
}

namespace {

void put16(QByteArray &b, int at, pf::u16 v)
{
    qToLittleEndian(v, b.data() + at);
}
void put32(QByteArray &b, int at, pf::u32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// One image of an icon file: the bitmap header (height doubled), the colour
// table, the colour rows bottom-up and the mask rows.
QByteArray iconImage(const QImage &source, int width, int height, pf::u16 *bits)
{
    QImage image = source.size() == QSize(width, height) ? source : source.scaled(width, height);
    if (source.format() == QImage::Format_Indexed8 && image.format() != QImage::Format_Indexed8)
        image = image.convertToFormat(QImage::Format_Indexed8, source.colorTable());
    // Up to 16 colours give 4 bits; more give 32 bits with alpha.
    int depth = 32;
    QList<QRgb> table;
    if (image.format() == QImage::Format_Indexed8 && image.colorCount() <= 16) {
        depth = 4;
        table = image.colorTable();
        while (table.size() < 16)
            table.append(0);
    } else {
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    const int colourRow = ((width * depth + 31) / 32) * 4;
    const int maskRow = ((width + 31) / 32) * 4;
    QByteArray out(40 + int(table.size()) * 4 + colourRow * height + maskRow * height, '\0');
    put32(out, 0, 40);
    put32(out, 4, pf::u32(width));
    put32(out, 8, pf::u32(height * 2));
    put16(out, 12, 1);
    put16(out, 14, pf::u16(depth));
    put32(out, 16, 0);
    put32(out, 20, pf::u32(colourRow * height + maskRow * height));
    int at = 40;
    for (QRgb c : table) {
        out[at++] = char(qBlue(c));
        out[at++] = char(qGreen(c));
        out[at++] = char(qRed(c));
        out[at++] = 0;
    }
    for (int y = height - 1; y >= 0; --y, at += colourRow) {
        for (int x = 0; x < width; ++x) {
            if (depth == 4) {
                const int index = image.pixelIndex(x, y) & 0xF;
                char &byte = out[at + x / 2];
                byte = char(x % 2 ? (uchar(byte) | index) : (index << 4));
            } else {
                const QRgb c = image.pixel(x, y);
                char *p = out.data() + at + x * 4;
                p[0] = char(qBlue(c));
                p[1] = char(qGreen(c));
                p[2] = char(qRed(c));
                p[3] = char(qAlpha(c));
            }
        }
    }
    // The mask: a set bit is transparent.
    for (int y = height - 1; y >= 0; --y, at += maskRow) {
        for (int x = 0; x < width; ++x) {
            // A 16-colour picture has no transparency of its own.
            const bool clear = depth != 4 && qAlpha(image.pixel(x, y)) == 0;
            if (clear)
                out[at + x / 8] = char(uchar(out[at + x / 8]) | (0x80 >> (x % 8)));
        }
    }
    *bits = pf::u16(depth);
    return out;
}

} // namespace

QByteArray BuildIconFile(const QImage &smallIcon, const QImage &largeIcon, int smallWidth, int smallHeight,
    int largeWidth, int largeHeight, int *error)
{
    if (smallIcon.isNull() || largeIcon.isNull()) {
        if (error)
            *error = 101;
        return {};
    }
    pf::u16 bits[2] = {};
    const QByteArray images[2] = { iconImage(largeIcon, largeWidth, largeHeight, &bits[0]),
        iconImage(smallIcon, smallWidth, smallHeight, &bits[1]) };
    const int sizes[2][2] = { { largeWidth, largeHeight }, { smallWidth, smallHeight } };
    QByteArray out(38, '\0');
    put16(out, 2, 1);
    put16(out, 4, 2);
    pf::u32 offset = 38;
    for (int i = 0; i < 2; ++i) {
        const int at = 6 + 16 * i;
        out[at] = char(sizes[i][0] >= 256 ? 0 : sizes[i][0]);
        out[at + 1] = char(sizes[i][1] >= 256 ? 0 : sizes[i][1]);
        out[at + 2] = char(bits[i] < 8 ? (1 << bits[i]) : 0);
        put16(out, at + 4, 1);
        put16(out, at + 6, bits[i]);
        put32(out, at + 8, pf::u32(images[i].size()));
        put32(out, at + 12, offset);
        offset += pf::u32(images[i].size());
    }
    return out + images[0] + images[1];
}
