/*
 * Edits a bookmark's link, script, frames text and login beside the General page. The link and
 * script live in the General page's members: an edit here is written there at once, and into its
 * boxes while that page is initialized but hidden. The frames text and login id belong to this
 * page; SetLoginFromNode must load them before OnInitDialog shows them, and ApplyChanges reads
 * them back. The login choice also decides between node types 0 and 9, which the General page and
 * the sheet each keep.
 */
#include "links/views/sheets/PPF_Additional.h"

#include "interfaces/LoginInterfaces.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkUtilities.h"
#include "links/core/SF_Node.h"
#include "links/views/BrowseFileDialog.h"
#include "links/views/sheets/FolderSheet.h"
#include "links/views/sheets/GeneralPage.h"
#include "platform/ui/ControlId.h"
#include "strings/VrLink.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include <array>
#include <vector>

namespace {
constexpr int kNoLogin = IDS_LOGIN_NONE;
constexpr int kAllFilesFilter = IDS_ALL_FILES_FILTER;
} // namespace

CPPF_Additional::CPPF_Additional(QWidget *parent)
    : pf::ui::PropertyPage(QStringLiteral("Additional"), parent)
{
    auto *grid = new QGridLayout(this);
    const auto edit = [&](int row, const QString &label, int id) {
        grid->addWidget(new QLabel(label, this), row, 0);
        auto *e = new QLineEdit(this);
        pf::ui::setControlId(e, id);
        grid->addWidget(e, row, 1);
        return e;
    };
    m_link = edit(0, QStringLiteral("&Link:"), 1011);
    m_browse = new QToolButton(this);
    pf::ui::setControlId(m_browse, CPPF_GeneralCommon::ID_BROWSE_FILE);
    m_browse->setAutoRaise(true);
    m_browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_browse->setToolTip(QStringLiteral("Browse for File (Ctrl + B)"));
    grid->addWidget(m_browse, 0, 2);
    m_script = edit(1, QStringLiteral("&Script:"), 1013);
    m_frames = edit(2, QStringLiteral("&Frames:"), 1012);
    grid->addWidget(new QLabel(QStringLiteral("Use Lo&gin:"), this), 3, 0);
    m_login = new QComboBox(this);
    pf::ui::setControlId(m_login, 3044);
    grid->addWidget(m_login, 3, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
}

void CPPF_Additional::SetLoginFromNode(const CSF_Node *node)
{
    if (!node)
        return;
    m_strFrames = node->m_strFeedText;
    m_guidLogin = node->m_guidLogin;
    // The store's current id of that login, when it knows one.
    if (ILoginStore *store = m_guidLogin.isNull() ? nullptr : CreateLoginManager()) {
        // The store translates the id in place, so it gets a copy. If that fails, or there is no
        // store, the node's own id stays.
        std::array<pf::u8, 16> id = m_guidLogin.bytes();
        if (pf::succeeded(store->TranslateLoginId(id.data())))
            m_guidLogin = pf::Guid::fromBytes(id.data());
    }
}

void CPPF_Additional::OnInitDialog()
{
    m_link->setMaxLength(2083);
    m_frames->setMaxLength(4167);
    m_script->setMaxLength(2083);
    m_completion.Bind(m_link, false, 1);
    if (m_pGeneral) {
        m_link->setText(m_pGeneral->m_strLink);
        m_script->setText(m_pGeneral->m_strScript);
    }
    m_frames->setText(m_strFrames);
    FillLogins();
    // The boxes are filled before these connections are made and m_bInitialised is set last, so
    // loading the page neither writes back to the General page nor marks anything as modified.
    connect(m_link, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_bInitialised || !m_pGeneral)
            return;
        m_pGeneral->m_strLink = text;
        // A General page on screen is left alone, and a box that already holds the text is not set
        // again, so mirrored edits do not bounce between the two pages.
        if (m_pGeneral->isInitialized() && !m_pGeneral->isVisible() && m_pGeneral->linkBox()->text() != text)
            m_pGeneral->linkBox()->setText(text);
        // Only types 0 and 9 without an icon of their own refresh the icons when the link changes.
        if (m_pGeneral->m_guidIcon.isNull() && (m_pGeneral->m_wNodeType == 0 || m_pGeneral->m_wNodeType == 9))
            m_pGeneral->ShowIcons();
        SetModified();
    });
    connect(m_script, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_bInitialised || !m_pGeneral)
            return;
        m_pGeneral->m_strScript = text;
        if (m_pGeneral->isInitialized() && !m_pGeneral->isVisible()
            && m_pGeneral->scriptBox()->text() != text)
            m_pGeneral->scriptBox()->setText(text);
        SetModified();
    });
    connect(m_browse, &QToolButton::clicked, this, [this] { OnBrowseFile(); });
    m_link->installEventFilter(this);
    m_bInitialised = true;
}

bool CPPF_Additional::OnSetActive()
{
    // Feeds, containers and queries have no additional data.
    const pf::u16 t = m_pGeneral ? m_pGeneral->m_wNodeType : 0;
    // Returning false refuses the page. The type is read at each activation, so a type changed on
    // the General page counts at once; without a General page it is taken as 0 and the page opens.
    return t != 1 && t != 2 && t != 10;
}

bool CPPF_Additional::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_link) {
        // While the completion list is down, the focus may merely have moved into that list, so
        // the text is left as typed. Otherwise a file URL becomes a path and the aliases are
        // resolved; setting the result also passes it to the General page through textChanged.
        if (event->type() == QEvent::FocusOut && !m_completion.IsDropDownVisible()) {
            QString text = m_link->text();
            FileUrlToPath(text);
            ResolvePathAliasesInPlace(text);
            if (text != m_link->text())
                m_link->setText(text);
        } else if (event->type() == QEvent::KeyPress) {
            // The page translates the whole table of the link tools into its
            // browse command (Ctrl+B, Ctrl+T, Ctrl+G).
            auto *key = static_cast<QKeyEvent *>(event);
            // The modifiers must be exactly Ctrl, so Ctrl+Shift+B is not taken. Returning true
            // keeps the key from the edit box.
            if (key->modifiers() == Qt::ControlModifier
                && (key->key() == Qt::Key_B || key->key() == Qt::Key_T || key->key() == Qt::Key_G)) {
                OnBrowseFile();
                return true;
            }
        }
    }
    return pf::ui::PropertyPage::eventFilter(watched, event);
}

void CPPF_Additional::OnBrowseFile()
{
    CBrowseFileDialog dialog(LoadResString(kAllFilesFilter), {}, {}, this);
    if (dialog.DoModal() != 1)
        return;
    QString path = dialog.chosenPath();
    ResolvePathAliasesInPlace(path);
    // This fires textChanged, which carries the path to the General page and marks the page
    // modified.
    m_link->setText(path);
    m_link->selectAll();
    m_link->setFocus(Qt::OtherFocusReason);
}

void CPPF_Additional::FillLogins()
{
    m_login->clear();
    // "<none>" shows even in the disabled box of a desktop without logins.
    m_login->addItem(LoadResString(kNoLogin));
    ILoginStore *store = CreateLoginManager();
    m_login->setEnabled(store != nullptr);
    const std::vector<LoginStoreRecord> records = fetchLogins(store);
    int chosen = 0;
    for (const LoginStoreRecord &r : records) {
        // The length is bounded, so a name that fills its whole field without a closing zero is
        // still read correctly. The 16 id bytes are copied into the item's data and outlive the
        // records.
        m_login->addItem(QString::fromUtf8(r.name, int(qstrnlen(r.name, kLoginTextSize))),
            QByteArray(reinterpret_cast<const char *>(r.id), 16));
        if (pf::Guid::fromBytes(r.id) == m_guidLogin)
            chosen = m_login->count() - 1;
    }
    m_login->setCurrentIndex(chosen);
}

bool CPPF_Additional::ApplyChanges()
{
    m_strFrames = m_frames->text();
    const bool store = CreateLoginManager() != nullptr;
    if (store && m_login->currentIndex() > 0) {
        // A login chosen: the bookmark replays it (type 9).
        const QByteArray id = m_login->currentData().toByteArray();
        // An entry without a full 16-byte id leaves the login and the types as they were, and
        // still counts as applied.
        if (id.size() != 16)
            return true;
        m_guidLogin = pf::Guid::fromBytes(reinterpret_cast<const pf::u8 *>(id.constData()));
        // The page and the sheet each hold a copy of the type, and either may be absent.
        for (pf::u16 *type :
            { m_pGeneral ? &m_pGeneral->m_wNodeType : nullptr, m_pSheet ? &m_pSheet->m_wNodeType : nullptr })
            if (type)
                *type = 9;
        return true;
    }
    // Without a login only types 0 and 9 are set to 0: a 9 becomes 0, while a 2 stays 2. The two
    // copies are tested separately because each may hold a different type.
    m_guidLogin = pf::Guid {};
    if (m_pGeneral && (m_pGeneral->m_wNodeType == 0 || m_pGeneral->m_wNodeType == 9))
        m_pGeneral->m_wNodeType = 0;
    if (m_pSheet && (m_pSheet->m_wNodeType == 0 || m_pSheet->m_wNodeType == 9))
        m_pSheet->m_wNodeType = 0;
    return true;
}
