/*
 * Lets the user point a holder's link at another target by typing a path, browsing, or picking
 * from the link pool. CDlgModifyLink keeps the holder's current link in m_link and replaces it as
 * soon as a choice is made, so closing with Cancel does not undo the change here. Typed text is
 * pending while m_edited is set; takeText turns it into a link, and the check, select and browse
 * actions call it first so that they work on what the user sees. After a change refresh brings the
 * icon and the path back in line with m_link. CDlgSelectLink changes no links: it reports the
 * chosen one, and the first dialog does the release and the registration.
 */
#include "desktop/content/ui/DlgModifyLink.h"

#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/looks/BuiltInPictures.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QBitmap>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using pf::StringTable;

namespace {

// No link reads as an empty path, so takeText treats an empty edit as unchanged when there is no
// link yet.
QString pathOf(const CZR_Link *link)
{
    return link ? link->GetDisplayPath(false, false) : QString();
}

// The kinds the browse button chooses among: the link's own, folders when
// it has none or is not a file-system target.
pf::u32 browseKind(const CZR_Link *link)
{
    // A kind with both a file bit and a folder bit is browsed as a file, since File is tested
    // first.
    if (link && (link->kind() & (LinkKind::FolderLikeMask | LinkKind::File)))
        return link->kind() & LinkKind::File ? pf::u32(LinkKind::File) : pf::u32(LinkKind::FolderLikeMask);
    return LinkKind::FolderLikeMask;
}

// The link's small icon as the Link Manager gives it: the system's, or
// one of the manager's own (feeds, queries), magenta masked.
QIcon iconOf(const CZRO_LinkManager *manager, CZR_Link *link)
{
    CZRO_LinkManager::IconList list = CZRO_LinkManager::IconList::System;
    // The call also sets which list the index counts in; the same number means different pictures
    // in the two lists, so the list must be checked before the index is used.
    const int index = manager->GetLinkIcon(link, &list);
    if (index < 0)
        return {};
    if (list == CZRO_LinkManager::IconList::System)
        return pf::shell::FileIcons::instance().icon(index);
    if (index >= BuiltInPictures::linkManagerIconCount)
        return {};
    // The manager's icons lie side by side in one strip of 16-pixel squares: index 3 is cut from x
    // = 48 to 63.
    QPixmap own = QPixmap::fromImage(
        BuiltInPictures::Bitmap(BuiltInPictures::linkManagerIconsId).copy(index * 16, 0, 16, 16));
    own.setMask(own.createMaskFromColor(QColor(255, 0, 255)));
    return QIcon(own);
}

QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    pf::ui::setControlId(box->button(QDialogButtonBox::Ok), 1);
    pf::ui::setControlId(box->button(QDialogButtonBox::Cancel), 2);
    return box;
}

} // namespace

// ---- Modify Link

CDlgModifyLink::CDlgModifyLink(CZRO_LinkManager *manager, CZR_Link *link, ILinkUser *user, QWidget *parent)
    : QDialog(parent)
    , m_manager(manager)
    , m_link(link)
    , m_user(user)
{
    setWindowTitle(StringTable::text(IDS_MODIFY_LINK_TITLE));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(StringTable::text(IDS_MODIFY_LINK_PATH), this);
    m_path = new QLineEdit(this);
    pf::ui::setControlId(m_path, 4181);
    m_path->setToolTip(StringTable::text(IDS_TIP_4181));
    m_path->setMinimumWidth(320);
    // The filter sees the path losing the focus, which is when typed text is taken over.
    m_path->installEventFilter(this);
    label->setBuddy(m_path);
    auto *drop = new QToolButton(this);
    drop->setObjectName(QStringLiteral("4181_drop"));
    drop->setArrowType(Qt::DownArrow);
    row->addWidget(label);
    row->addWidget(m_path, 1);
    row->addWidget(drop);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    auto *checkButton = new QPushButton(StringTable::text(IDS_MODIFY_LINK_CHECK), this);
    pf::ui::setControlId(checkButton, 4182);
    checkButton->setToolTip(StringTable::text(IDS_TIP_4182));
    // Push buttons in a QDialog are auto-default; switching that off here and on Select keeps
    // Enter in the path from pressing them instead of OK.
    checkButton->setAutoDefault(false);
    auto *selectButton = new QPushButton(StringTable::text(IDS_MODIFY_LINK_SELECT), this);
    pf::ui::setControlId(selectButton, 4183);
    selectButton->setToolTip(StringTable::text(IDS_TIP_4183));
    selectButton->setAutoDefault(false);
    buttons->addWidget(checkButton);
    buttons->addWidget(selectButton);
    buttons->addStretch(1);
    QDialogButtonBox *box = okCancel(this);
    buttons->addWidget(box);
    layout->addLayout(buttons);
    m_icon = new QAction(this);
    m_path->addAction(m_icon, QLineEdit::LeadingPosition);
    // textEdited comes from the user's typing and not from setText. The first change marks the
    // text as pending, and later keystrokes return early until refresh or takeText clears the
    // mark.
    connect(m_path, &QLineEdit::textEdited, this, [this] {
        if (m_refreshing || m_edited)
            return;
        // The icon belongs to the link, not to the typed text.
        m_icon->setIcon(QIcon());
        m_icon->setVisible(false);
        m_edited = true;
    });
    connect(drop, &QToolButton::clicked, this, [this] { browse(); });
    connect(checkButton, &QPushButton::clicked, this, [this] { check(); });
    connect(selectButton, &QPushButton::clicked, this, [this] { select(); });
    connect(box, &QDialogButtonBox::accepted, this, [this] { tryAccept(); });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    refresh();
}

int CDlgModifyLink::DoModal()
{
    return pf::ui::execModal(this);
}

// Shows m_link and drops whatever was typed, so pending text must be taken over before this is
// called if it is to count.
void CDlgModifyLink::refresh()
{
    m_refreshing = true;
    const QIcon icon = m_link ? iconOf(m_manager, m_link) : QIcon();
    m_icon->setIcon(icon);
    m_icon->setVisible(!icon.isNull());
    m_path->setText(pathOf(m_link));
    m_path->selectAll();
    m_refreshing = false;
    m_edited = false;
}

bool CDlgModifyLink::takeText()
{
    if (!m_edited)
        return true;
    const QString text = m_path->text().trimmed();
    // This test precedes the one for empty text. Typing "abc" and then restoring the old path
    // shares nothing, and spaces around the path do not count as a change.
    if (text == pathOf(m_link)) {
        m_edited = false;
        return true;
    }
    // An emptied path would match any text-less link of the pool (an RSS
    // container) or leave the holder without a target: it keeps its link.
    if (text.isEmpty()) {
        refresh();
        return false;
    }
    // The old link and the user go along with the text, and the returned link takes the old one's
    // place. refresh then shows the path as the link gives it, which may differ from what was
    // typed.
    m_link = m_manager->ShareLinkFromText(text, m_link, m_user, 0, QString(), QString(), CGuid());
    refresh();
    return true;
}

void CDlgModifyLink::check()
{
    // The result is not needed: for an emptied path takeText has put the old link back, and that
    // one is tested.
    takeText();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool reachable = m_link && m_link->GetState(this) != 0;
    QGuiApplication::restoreOverrideCursor();
    if (!reachable)
        pf::ui::messageBox(this, StringTable::text(IDS_LINK_UNREACHABLE),
            StringTable::text(IDS_VELUNOR_DESKTOP_WARNING), pf::ui::MB_OK | pf::ui::MB_ICONHAND);
    m_path->setFocus();
}

void CDlgModifyLink::select()
{
    takeText();
    CDlgSelectLink dialog(m_manager, m_link, this);
    // Picking the link already held ends here too; going on would release the holder's own link
    // before adding the holder to it again.
    if (dialog.DoModal() != QDialog::Accepted || !dialog.selected() || dialog.selected() == m_link)
        return;
    if (m_link)
        m_manager->ReleaseLink(m_link, m_user);
    m_link = dialog.selected();
    // The pool's link is taken as it is, so the holder has to be entered as its user here; the old
    // link lost that user just above.
    m_link->AddUser(m_user);
    refresh();
}

void CDlgModifyLink::browse()
{
    // A tool button does not take the focus on a mouse click, so the path may still hold pending
    // text that no focus change has taken over.
    takeText();
    CZR_Link *link = m_link;
    // The chooser works on a local copy of the pointer, and m_link follows it only when the call
    // reports success.
    if (m_manager->BrowseLink(m_path, &link, m_user, browseKind(m_link)))
        m_link = link;
    refresh();
}

void CDlgModifyLink::tryAccept()
{
    // Text can still be pending here when Enter is pressed with the focus in the path. The dialog
    // then stays open instead of closing with a link that does not match the text.
    if (m_edited) {
        pf::ui::messageBox(this, StringTable::text(IDS_LINK_UNREACHABLE),
            StringTable::text(IDS_VELUNOR_DESKTOP_WARNING), pf::ui::MB_OK | pf::ui::MB_ICONHAND);
        m_path->setFocus();
        return;
    }
    accept();
}

bool CDlgModifyLink::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on after the takeover, since the edit needs it for its own focus
    // handling.
    if (watched == m_path && event->type() == QEvent::FocusOut)
        takeText();
    return QDialog::eventFilter(watched, event);
}

bool runModifyLink(CZRO_LinkManager *manager, CZR_Link *current, ILinkUser *user, CZR_Link **result)
{
    // The link is handed out on Cancel as well, because it may have been replaced by then and the
    // caller needs it to restore the earlier one.
    CDlgModifyLink dialog(manager, current, user, nullptr);
    const bool ok = dialog.DoModal() == QDialog::Accepted;
    *result = dialog.link();
    return ok;
}

// ---- Select Link

CDlgSelectLink::CDlgSelectLink(CZRO_LinkManager *manager, CZR_Link *link, QWidget *parent)
    : QDialog(parent)
    , m_manager(manager)
    , m_selected(nullptr)
{
    setWindowTitle(StringTable::text(IDS_SELECT_LINK_TITLE));
    auto *layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    pf::ui::setControlId(m_list, 1232);
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({ StringTable::text(IDS_SELECT_LINK_COLUMN) });
    m_list->setRootIsDecorated(false);
    m_list->header()->setStretchLastSection(true);
    m_list->setMinimumSize(360, 240);
    layout->addWidget(m_list, 1);
    QDialogButtonBox *box = okCancel(this);
    m_ok = box->button(QDialogButtonBox::Ok);
    layout->addWidget(box);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QTreeWidgetItem *current = nullptr;
    for (CZR_Link *l : manager->pool()) {
        // A link without a target text reads in quotes.
        const bool quoted = l->targetText().isEmpty();
        auto *item = new QTreeWidgetItem(m_list, { l->GetDisplayPath(false, quoted) });
        item->setIcon(0, iconOf(manager, l));
        // The row carries the bare pointer as a number and owns nothing, so the links must stay
        // alive while the dialog is open.
        item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(l)));
        if (l == link)
            current = item;
    }
    // When the given link is null or not in the pool, the first row is preselected; with an empty
    // pool nothing is, and OK stays disabled.
    if (!current && m_list->topLevelItemCount())
        current = m_list->topLevelItem(0);
    if (current) {
        m_list->setCurrentItem(current);
        // The selection handler is connected further down, so the preselected link has to be
        // stored by hand.
        m_selected = reinterpret_cast<CZR_Link *>(current->data(0, Qt::UserRole).value<quintptr>());
    }
    m_ok->setEnabled(current != nullptr);
    QGuiApplication::restoreOverrideCursor();
    m_initialising = false;
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (m_initialising)
            return;
        m_selected
            = item ? reinterpret_cast<CZR_Link *>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
        m_ok->setEnabled(m_selected != nullptr);
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_selected)
            accept();
    });
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CDlgSelectLink::DoModal()
{
    return pf::ui::execModal(this);
}
