/*
 * Two opposite paths keep the page and the section's shared link in step: Refresh copies the link
 * into the widgets, and CommitAddress turns the widgets into a new link through ShareText. A
 * successful change ends in linkChanged, which renames the section, reports the change and fills
 * the page again. m_busy is set while Refresh fills the widgets, so that their signals do not
 * write back to the section. m_opening holds a copy of the link that RestoreOpeningLink can share
 * again. The widgets are null until OnInitDialog has run, so the methods that may be called
 * earlier test for that.
 */
#include "desktop/content/ui/PPSectionLink.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/content/ui/ContentEditors.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using pf::StringTable;

namespace {

pf::ComPtr<CZR_Link> heldCopy(const CZR_Link *link)
{
    // adopt takes over the reference that Clone hands out, so the caller holds the only one to
    // release. No link gives an empty pointer, which LinkChangedSinceOpening reads as "there was
    // none".
    return pf::ComPtr<CZR_Link>::adopt(link ? link->Clone(1) : nullptr);
}

} // namespace

CPPSectionLink::CPPSectionLink(CZRO_Section *section)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_section(section)
{
    // Taken before any widget exists, so the page can compare and restore even when it is never
    // shown.
    SaveOpeningLink();
}

CPPSectionLink::~CPPSectionLink() = default;

// The result doubles as the row in the type list. For example, kind 128 gives File (1) and kind
// 1024 gives Folder (0). A kind not listed gives -1, which Refresh shows as an empty selection.
int CPPSectionLink::typeIndexOf(pf::u32 kind, bool hasLink)
{
    // Without a link the kind has no meaning, so this test comes first; Refresh passes 0 for it
    // then.
    if (!hasLink)
        return Folder;
    switch (kind) {
    case 1:
    case 2:
    case 32:
    case 64:
    case 1024:
    case 2048:
    case 4096:
    case 8192:
        return Folder;
    case 8:
    case 128:
        return File;
    case LinkKind::Web:
        return Web;
    case LinkKind::RssFeed:
        return Feed;
    case LinkKind::RssContainer:
        return Container;
    case LinkKind::NewsQuery:
        return Query;
    default:
        return -1;
    }
}

bool CPPSectionLink::OnInitDialog()
{
    auto *grid = new QGridLayout(this);
    m_type = new QComboBox(this);
    pf::ui::setControlId(m_type, 4101);
    // The order must stay that of TypeIndex, because the row number is used as the type: the
    // fourth text is row 3, Feed.
    for (int text : { IDS_LINK_TYPE_FOLDER, IDS_LINK_TYPE_FILE, IDS_LINK_TYPE_WEB, IDS_LINK_TYPE_FEED,
             IDS_LINK_TYPE_CONTAINER, IDS_LINK_TYPE_QUERY })
        m_type->addItem(StringTable::text(text));
    // A template offers Folder, File and Web only. Each removal moves the next row up to 3, so the
    // same index is removed until three rows are left. Rows 3 to 5 may therefore be missing, and
    // code that selects a row has to compare with count() first.
    if (m_section->isTemplate())
        while (m_type->count() > 3)
            m_type->removeItem(3);
    m_address = new QLineEdit(this);
    pf::ui::setControlId(m_address, 4104);
    m_address->installEventFilter(this);
    m_drop = new QToolButton(this);
    m_drop->setObjectName(QStringLiteral("4104_drop"));
    m_drop->setText(StringTable::text(IDS_LINK_BROWSE));
    m_menu = new QToolButton(this);
    pf::ui::setControlId(m_menu, 4111);
    m_menu->setText(StringTable::text(IDS_LINK_BROWSE));
    m_test = new QToolButton(this);
    pf::ui::setControlId(m_test, 4105);
    m_test->setText(StringTable::text(IDS_LINK_BROWSE));
    m_script = new QLineEdit(this);
    pf::ui::setControlId(m_script, 4102);
    m_frames = new QLineEdit(this);
    pf::ui::setControlId(m_frames, 4112);
    auto box = [this](int id, const QString &text) {
        auto *b = new QCheckBox(text, this);
        pf::ui::setControlId(b, id);
        return b;
    };
    m_autoName = box(4108, StringTable::text(IDS_LINK_AUTO_NAME));
    m_autoCaption = box(4109, StringTable::text(IDS_LINK_AUTO_CAPTION));
    m_autoTooltip = box(4110, StringTable::text(IDS_LINK_AUTO_TOOLTIP));
    // A label shows its "&" as an access key only when it has a buddy.
    auto label = [this](int text, QWidget *field) {
        auto *l = new QLabel(StringTable::text(text), this);
        l->setBuddy(field);
        return l;
    };
    grid->addWidget(label(IDS_LINK_TYPE, m_type), 0, 0);
    grid->addWidget(m_type, 0, 1, 1, 2);
    grid->addWidget(label(IDS_LINK_ADDRESS, m_address), 1, 0);
    grid->addWidget(m_address, 1, 1);
    grid->addWidget(m_drop, 1, 2);
    grid->addWidget(m_menu, 1, 3);
    grid->addWidget(m_test, 0, 3);
    grid->addWidget(label(IDS_LINK_SCRIPT, m_script), 2, 0);
    grid->addWidget(m_script, 2, 1, 1, 2);
    grid->addWidget(label(IDS_LINK_FRAMES, m_frames), 3, 0);
    grid->addWidget(m_frames, 3, 1, 1, 2);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(m_autoName);
    boxes->addWidget(m_autoCaption);
    boxes->addWidget(m_autoTooltip);
    grid->addLayout(boxes, 4, 1, 1, 2);
    grid->setRowStretch(5, 1);
    // activated comes only from the user's choice, not from setCurrentIndex, so Refresh can set
    // the type without running onTypeChosen.
    connect(m_type, &QComboBox::activated, this, [this](int index) { onTypeChosen(index); });
    connect(m_drop, &QToolButton::clicked, this, [this] { onDrop(); });
    connect(m_menu, &QToolButton::clicked, this, [this] { onMenuButton(); });
    connect(m_test, &QToolButton::clicked, this, [this] { onTestOrWizard(); });
    for (QLineEdit *e : { m_script, m_frames })
        e->installEventFilter(this);
    for (QCheckBox *b : { m_autoName, m_autoCaption, m_autoTooltip })
        connect(b, &QCheckBox::toggled, this, [this] {
            // toggled also fires for setChecked. Without this test the first box set by Refresh
            // would store the old states of the other two in the section.
            if (m_busy)
                return;
            m_section->setAutoFlags(
                m_autoCaption->isChecked(), m_autoName->isChecked(), m_autoTooltip->isChecked());
            autoRename();
            OnDataChanged();
        });
    Refresh();
    // Set last: from here on eventFilter commits the address when the field loses the focus.
    m_bReady = true;
    return true;
}

int CPPSectionLink::typeIndex() const
{
    return m_type ? m_type->currentIndex() : -1;
}

void CPPSectionLink::Refresh()
{
    if (!m_type)
        return;
    // A plain flag, not a counter: it is cleared at the end, so nothing in between may call
    // Refresh again.
    m_busy = true;
    CZR_Link *link = m_section->sharedLink();
    const pf::u32 kind = link ? link->resolvedKind() : 0;
    const int index = typeIndexOf(kind, link != nullptr);
    // With a link, the type follows it. Without one, the list is set only while m_lastIndex is
    // negative, so a type the user has just chosen survives a Refresh. A row the list lacks
    // becomes -1: index 4 in a template's three rows selects nothing.
    if (m_lastIndex < 0 || link)
        m_type->setCurrentIndex(index < m_type->count() ? index : -1);
    m_lastIndex = m_type->currentIndex();
    QString text;
    if (link) {
        switch (m_type->currentIndex()) {
        case Folder:
            text = link->GetDisplayPath(false, false);
            break;
        case File:
            if (kind == 8 || kind == 128)
                text = link->GetDisplayPath(false, false);
            break;
        case Web:
        case Feed:
        case Query:
            text = link->address().isEmpty() ? link->GetDisplayPath(false, false) : link->address();
            break;
        default:
            break;
        }
        // Script and frames belong to web links and are emptied for other kinds. Without a link
        // both fields keep their text, while the address is emptied.
        m_script->setText(kind == LinkKind::Web ? link->script() : QString());
        m_frames->setText(kind == LinkKind::Web ? link->frames() : QString());
    }
    m_address->setText(text);
    const bool home = m_section->isHome();
    const bool web = m_type->currentIndex() == Web;
    m_script->setEnabled(web && !home);
    m_frames->setEnabled(web && !home);
    const int i = m_type->currentIndex();
    m_address->setEnabled(i != Container && i != Query && !home);
    m_type->setEnabled(!home);
    m_drop->setEnabled(i == Folder || i == File || i == Web);
    m_menu->setToolTip(StringTable::text(libraryIndex(i) ? IDS_LINK_PROPERTIES_TIP : IDS_LINK_MENU_TIP));
    // One button serves two purposes, as in onMenuButton. For the library types it needs a section
    // that is registered under its guid and no longer being created; for a folder or file it needs
    // a link with a context menu.
    if (libraryIndex(i))
        m_menu->setEnabled(isValid() && !isBeingCreated(m_section)
            && contentOf(m_section).linkLibrary->IsRegistered(m_section->objectGuid()));
    else
        m_menu->setEnabled(isValid() && (i == Folder || i == File) && link && link->HasContextMenu());
    showTestButtonFor(i);
    m_autoName->setChecked(m_section->autoName());
    m_autoCaption->setChecked(m_section->autoCaption());
    m_autoTooltip->setChecked(m_section->autoTooltip());
    m_busy = false;
}

// The chosen type must match the link's own kind, so choosing File while the link is still a web
// link gives false until a file is committed. Only a container may lack an address.
bool CPPSectionLink::isValid() const
{
    CZR_Link *link = m_section->sharedLink();
    const int index = typeIndex();
    if (index < 0 || !link || index != typeIndexOf(link->resolvedKind(), true))
        return false;
    return index == Container || !link->GetAddressOrPath().isEmpty();
}

void CPPSectionLink::autoRename()
{
    m_section->AutoRenameName(false);
    m_section->AutoRenameCaption(false);
    m_section->AutoRenameTooltip(false);
    // The title is taken after the renames so that it shows their result; a page without a dialog
    // skips it.
    if (CCtrlTab2DDlg *d = m_pDlg)
        d->SetTitle(m_section->GetTitle());
}

// The rename comes first so that the pages refreshed next read the new names. The closing Refresh
// shows the link as it was really made, which can be of another type than the one chosen.
void CPPSectionLink::linkChanged()
{
    autoRename();
    if (CZR_ObjectManager *om = m_section->GetObjectManager())
        om->RefreshSelectionPages(m_section);
    OnDataChanged();
    Refresh();
}

bool CPPSectionLink::CommitAddress()
{
    if (!m_address || m_busy)
        return false;
    CZR_Link *link = m_section->sharedLink();
    const QString address = m_address->text().trimmed();
    const int index = typeIndex();
    const bool web = index == Web;
    const QString script = web ? m_script->text() : QString();
    const QString frames = web ? m_frames->text() : QString();
    const bool sameType = link && index == typeIndexOf(link->resolvedKind(), true);
    // Nothing to share, so no rename and no change report. This also makes a second commit
    // harmless, as when Return is followed by the loss of focus. The text is compared trimmed, and
    // Refresh removes the extra spaces from the field.
    if (sameType && link->GetAddressOrPath() == address && link->script() == script
        && link->frames() == frames) {
        Refresh();
        return false;
    }
    if (address.isEmpty()) {
        // Never shared: the section keeps its link, shown again unless
        // another type was just chosen (Apply then tells it is unfinished).
        if (sameType)
            Refresh();
        return false;
    }
    pf::u32 kind = 0;
    switch (index) {
    case Web:
        kind = LinkKind::Web;
        break;
    case Feed:
        kind = LinkKind::RssFeed;
        break;
    case Query:
        kind = LinkKind::NewsQuery;
        break;
    case File:
        // An existing file is shared with kind 0 and is not classified. Other text falls through,
        // so a web address typed under File can still become a web link.
        if (QFileInfo::exists(address))
            break;
        [[fallthrough]];
    default: {
        const int answer = contentOf(m_section).linkLibrary->ClassifyAddress(address);
        // Answers other than 1 and 2 leave the kind at 0. With answer 1 the link becomes a web
        // link even under Folder, and the Refresh in linkChanged then moves the type list to Web.
        kind = answer == 1 ? pf::u32(LinkKind::Web) : answer == 2 ? pf::u32(LinkKind::RssFeed) : 0u;
        break;
    }
    }
    // Copied before ShareText, which may replace the link that the pointer refers to; the new link
    // keeps the login of the old one.
    const CGuid login = link ? link->loginId() : CGuid();
    if (!m_section->ShareText(address, kind, script, frames, login)) {
        Refresh();
        return false;
    }
    // The link is fetched again, and the history gets the address from it rather than the typed
    // text.
    if (CZR_Link *now = m_section->sharedLink()) {
        const pf::u32 made = now->resolvedKind();
        const ContentUiHooks &ui = contentOf(m_section).ui;
        if ((made == LinkKind::Web || made == LinkKind::RssFeed) && ui.addToUrlHistory)
            ui.addToUrlHistory(now->address());
    }
    linkChanged();
    return true;
}

void CPPSectionLink::onTypeChosen(int index, bool forced)
{
    if (m_busy)
        return;
    // The earlier type is read before it is overwritten, since the Web and Feed case depends on
    // it.
    const int previous = m_lastIndex;
    m_lastIndex = index;
    switch (index) {
    case Folder:
    case File:
        // Only the field is emptied. The section keeps its link until an address is committed, and
        // isValid is false if that link is of another type.
        m_address->clear();
        break;
    case Web:
    case Feed:
        // The address stays when it came from the other of the two, a
        // query, or the type test that found it.
        if (forced || previous == Web || previous == Feed || previous == Query)
            CommitAddress();
        else
            m_address->clear();
        break;
    case Container:
        m_address->clear();
        m_script->clear();
        m_frames->clear();
        // A container has no address to wait for, so choosing the type shares the link at once.
        if (m_section->ShareText(QString(), LinkKind::RssContainer, {}, {}, {}))
            linkChanged();
        break;
    case Query:
        runQueryWizardFor(nullptr, QString());
        break;
    default:
        break;
    }
    // Read again instead of using the parameter, because a commit or the wizard may have moved the
    // list. After a cancelled query on a web link, Refresh has put it back to Web.
    const int i = typeIndex();
    m_script->setEnabled(i == Web && !m_section->isHome());
    m_frames->setEnabled(i == Web && !m_section->isHome());
    m_address->setEnabled(i != Container && i != Query && !m_section->isHome());
    showTestButtonFor(i);
}

void CPPSectionLink::showTestButtonFor(int index)
{
    m_test->setVisible(index == File || index == Web || index == Feed || index == Query);
    m_test->setToolTip(StringTable::text(index == Query ? IDS_LINK_OPEN_QUERY_WIZARD : IDS_LINK_CHECK_TYPE));
    m_test->setEnabled(!m_section->isHome());
}

// The query comes from the links library's wizard; a cancel changes nothing.
void CPPSectionLink::runQueryWizardFor(const CGuid *section, QString query)
{
    // The query goes in as the start text and comes back as the result. A link is shared only if
    // the wizard returns 0 and the text is not empty.
    if (contentOf(m_section).linkLibrary->RunQueryWizard(window(), section, &query) == 0 && !query.isEmpty()
        && m_section->ShareText(query, LinkKind::NewsQuery, {}, {}, {})) {
        linkChanged();
    } else {
        // If the section has a link, this puts the type list back to that link's type.
        Refresh();
    }
}

void CPPSectionLink::onTestOrWizard()
{
    const int index = typeIndex();
    if (index == Query) {
        const CGuid guid = m_section->objectGuid();
        CZR_Link *link = m_section->sharedLink();
        const QString start
            = link && link->resolvedKind() == LinkKind::NewsQuery ? link->address() : QString();
        // A section still being created is passed as null instead of by its guid.
        runQueryWizardFor(isBeingCreated(m_section) ? nullptr : &guid, start);
    } else if (index == File || index == Web || index == Feed) {
        testLinkType();
    }
}

void CPPSectionLink::testLinkType()
{
    const QString address = m_address->text().trimmed();
    int answer = 0;
    {
        // The classification blocks this thread, hence the wait cursor. It is restored before the
        // message box appears; each set needs its own restore.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        answer = contentOf(m_section).linkLibrary->ClassifyAddress(address);
        QApplication::restoreOverrideCursor();
    }
    int text = IDS_LINK_TEST_UNKNOWN;
    int chosen = -1;
    switch (answer) {
    case 1:
        text = IDS_LINK_TEST_WEB;
        chosen = Web;
        break;
    case 2:
        text = IDS_LINK_TEST_FEED;
        chosen = Feed;
        break;
    case 3:
        // Whether the file exists changes only the message; the type found is File either way.
        text = PathExistsResolved(address) ? IDS_LINK_TEST_FILE : IDS_LINK_TEST_FILE_MISSING;
        chosen = File;
        break;
    case -19:
        text = IDS_LINK_TEST_NO_SERVER;
        break;
    case -7:
        text = IDS_LINK_TEST_OFFLINE;
        break;
    default:
        break;
    }
    pf::ui::messageBox(window(), StringTable::text(text), StringTable::text(IDS_LINK_TEST_RESULT),
        pf::ui::MB_OK | (chosen < 0 ? pf::ui::MB_ICONEXCLAMATION : pf::ui::MB_ICONINFORMATION));
    // The type found may have no row: Feed is 3, and a template's list has three rows, so the
    // choice stays as it is.
    if (chosen >= 0 && chosen != typeIndex() && chosen < m_type->count()) {
        m_type->setCurrentIndex(chosen);
        // setCurrentIndex does not emit activated, so the handler is called here. The forced flag
        // makes it commit the tested address for Web and Feed instead of clearing it.
        onTypeChosen(chosen, true);
    }
}

void CPPSectionLink::onMenuButton()
{
    if (libraryIndex(typeIndex())) {
        contentOf(m_section).linkLibrary->ShowProperties(window(), m_section->objectGuid());
        return;
    }
    if (CZR_Link *l = m_section->sharedLink()) {
        // The button's lower left corner in screen coordinates, so the menu opens right below it.
        const QPoint at = m_menu->mapToGlobal(QPoint(0, m_menu->height()));
        l->ShowContextMenu(window(), at.x(), at.y());
    }
}

void CPPSectionLink::onDrop()
{
    CZRO_LinkManager *links = sectionLinkManager(m_section);
    const int index = typeIndex();
    if (index == Folder) {
        CZR_Link *now
            = links->ModifyLink(m_section->sharedLink(), m_section, LinkKind::FolderLikeMask, m_drop);
        // The same pointer coming back means there is nothing to adopt, and the section is neither
        // renamed nor reported as changed.
        if (now != m_section->sharedLink()) {
            m_section->AdoptSharedLink(now);
            linkChanged();
        }
    } else if (index == File) {
        const ContentUiHooks &ui = contentOf(m_section).ui;
        // A missing hook and a cancelled chooser both give an empty string, which changes nothing.
        // A chosen file takes the same path as typed text.
        const QString file = ui.openFile ? ui.openFile(this, m_address->text()) : QString();
        if (!file.isEmpty()) {
            m_address->setText(file);
            CommitAddress();
        }
    } else if (index == Web) {
        const ContentUiHooks &ui = contentOf(m_section).ui;
        const QString chosen = ui.urlHistory ? ui.urlHistory(m_address) : QString();
        if (!chosen.isEmpty()) {
            m_address->setText(chosen);
            CommitAddress();
        }
    }
}

bool CPPSectionLink::Commit()
{
    // A page that was never built has no pending input and must not hold up the Apply.
    if (!m_address)
        return true;
    // While the address still has the focus, no FocusOut has committed its text, so it is taken
    // here before the check.
    if (m_address->hasFocus())
        CommitAddress();
    if (!isValid()) {
        // The Apply goes on with the link of the last Apply back in place.
        pf::ui::messageBox(window(), StringTable::text(IDS_LINK_SETTINGS_INVALID),
            StringTable::text(IDS_VELUNOR_DESKTOP_WARNING), pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        RestoreOpeningLink();
        return false;
    }
    // Reached only with a valid link. m_opening is not renewed here; that takes a separate call of
    // SaveOpeningLink.
    if (m_section->libraryKind())
        m_section->RegisterWithLinkLibrary();
    return true;
}

void CPPSectionLink::SaveOpeningLink()
{
    m_opening = heldCopy(m_section->sharedLink());
}

bool CPPSectionLink::LinkChangedSinceOpening() const
{
    const CZR_Link *now = m_section->sharedLink();
    // If either link is missing, the pointers decide: both null means unchanged, one null means
    // changed. Two links are compared by content, because the held copy is a different object.
    if (!m_opening || !now)
        return m_opening.get() != now;
    return !now->Equals(*m_opening);
}

void CPPSectionLink::RestoreOpeningLink()
{
    if (m_opening && LinkChangedSinceOpening()) {
        // The held copy stays in m_opening, so it can be restored more than once. linkChanged is
        // not used here, so putting the link back is not reported as a new edit.
        m_section->ShareFrom(m_opening.get());
        autoRename();
    }
    Refresh();
}

bool CPPSectionLink::takesReturn() const
{
    // The fields are null before OnInitDialog and are skipped then. The casts give the list one
    // element type.
    for (const QWidget *w : { static_cast<QWidget *>(m_address), static_cast<QWidget *>(m_script),
             static_cast<QWidget *>(m_frames) })
        // The window's focus child, also while another window is active.
        if (w && w->window()->focusWidget() == w)
            return true;
    return false;
}

bool CPPSectionLink::eventFilter(QObject *watched, QEvent *event)
{
    const bool edit = watched == m_address || watched == m_script || watched == m_frames;
    if (edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            CommitAddress();
            // The key is swallowed so that it commits the field and does not reach the dialog as
            // well. With Shift or Ctrl held it passes on as usual.
            return true;
        }
    }
    // The event is not swallowed, as the field needs it for its own focus handling.
    if (watched == m_address && event->type() == QEvent::FocusOut && m_bReady)
        CommitAddress();
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}
