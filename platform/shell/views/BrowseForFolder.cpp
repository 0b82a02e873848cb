/*
 * Runs a modal dialog over a tree whose items carry their absolute list as bytes and read their
 * children when first expanded or searched. A move of the current item goes to selectionChanged,
 * which sets the buttons and then tells the callback, so the callback has the last word on OK. A
 * change of an item's text is taken as the end of an in-place rename, which is why code that
 * changes items itself blocks the tree's signals first. The result is the current item's list when
 * OK is pressed.
 */
#include "platform/shell/views/BrowseForFolder.h"

#include "platform/com/ComPtr.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace pf::shell {

namespace {

constexpr int ListRole = Qt::UserRole + 1; // absolute list bytes
constexpr int FilledRole = Qt::UserRole + 2; // children read
// True for the items that fill may open; the root has it whatever its attributes say.
constexpr int BrowsableRole = Qt::UserRole + 3;

// Parsed anew from the bytes on each call, so after a rename it is enough to replace this one
// role.
IdList listOf(const QTreeWidgetItem *item)
{
    const QByteArray b = item->data(0, ListRole).toByteArray();
    return IdList::parse(b);
}

// An empty list is the desktop itself, which is returned without a bind. A null result means that
// the folder could not be opened.
ComPtr<IShellFolder> bindFolder(const IdList &absolute)
{
    auto desktop = ComPtr<IShellFolder>::adopt(desktopFolder());
    if (absolute.isEmpty())
        return desktop;
    IShellFolder *raw = nullptr;
    if (failed(desktop->BindToObject(absolute.data(), IID_IShellFolder, reinterpret_cast<void **>(&raw)))
        || !raw)
        return {};
    return ComPtr<IShellFolder>::adopt(raw);
}

// Passes itself to the callback as the control, so the callback acts on the live widgets. It lives
// on the stack of browseForFolder, so the callback must not keep the reference after the dialog
// has ended.
class BrowseDialog final : public QDialog, public IBrowseControl
{
public:
    explicit BrowseDialog(const BrowseInfo &info)
        : QDialog(info.owner)
        , m_info(info)
    {
        setWindowTitle(QStringLiteral("Browse for Folder"));
        auto *layout = new QVBoxLayout(this);
        m_title = new QLabel(info.title, this);
        pf::ui::setControlId(m_title, browseid::TITLE);
        m_title->setWordWrap(true);
        layout->addWidget(m_title);
        m_status = new QLabel(this);
        pf::ui::setControlId(m_status, browseid::STATUS);
        // Without the flag setStatusText still sets the text, but the label stays hidden.
        m_status->setVisible(info.flags & bif::STATUSTEXT);
        layout->addWidget(m_status);
        m_tree = new QTreeWidget(this);
        pf::ui::setControlId(m_tree, browseid::TREE);
        m_tree->setHeaderHidden(true);
        // The user cannot start an edit by click or key; startRename opens the editor by a direct
        // call, which these triggers do not affect.
        m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        layout->addWidget(m_tree, 1);
        auto *buttons = new QHBoxLayout;
        m_newFolder = new QPushButton(QStringLiteral("&Make New Folder"), this);
        pf::ui::setControlId(m_newFolder, browseid::NEW_FOLDER);
        m_newFolder->setVisible(!(info.flags & bif::NONEWFOLDERBUTTON));
        // Push buttons in a dialog are auto-default, so with the focus here this one would take
        // the Enter key from OK.
        m_newFolder->setAutoDefault(false);
        buttons->addWidget(m_newFolder);
        buttons->addStretch();
        m_ok = new QPushButton(QStringLiteral("OK"), this);
        pf::ui::setControlId(m_ok, 1);
        m_ok->setDefault(true);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
        pf::ui::setControlId(cancel, 2);
        buttons->addWidget(m_ok);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        resize(360, 420);

        connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_newFolder, &QPushButton::clicked, this, [this] { makeNewFolder(); });
        connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *i) { fill(i); });
        connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { selectionChanged(); });
        connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *i, int) { renamed(i); });

        const IdList root = info.root.isNull() ? IdList::empty() : info.root;
        auto *top = makeItem(root, nullptr, nullptr);
        m_tree->addTopLevelItem(top);
        // Done after the connections are made, so that the expansion reaches fill and the first
        // level is read before the dialog appears.
        top->setExpanded(true);
        m_tree->setCurrentItem(top);
        if (m_info.callback)
            m_info.callback(*this, bffm::INITIALIZED, nullptr);
        // Gives the callback a SELCHANGED after INITIALIZED even when it left the root selected.
        // OK is set anew here, so an enableOk meant to last belongs in the SELCHANGED call.
        selectionChanged();
    }

    // Gives a null list, and leaves the name alone, when the tree has no current item.
    IdList chosen(QString *name) const
    {
        QTreeWidgetItem *cur = m_tree->currentItem();
        if (!cur)
            return {};
        if (name)
            *name = cur->text(0);
        return listOf(cur);
    }

    // Walks down one level at a time. With a root of 1 item and a list of 3, it looks for the
    // child with the first 2 items, then below that for the one with all 3. On failure the
    // selection stays as it was, but the levels already opened stay open. The root's own list
    // needs no step and selects the top item.
    bool setSelection(const u8 *absolute) override
    {
        QTreeWidgetItem *top = m_tree->topLevelItem(0);
        const IdList root = listOf(top);
        if (!absolute || !IdList::copyOf(absolute).startsWith(root.data()))
            return false;
        QTreeWidgetItem *at = top;
        const int want = listCount(absolute);
        for (int depth = root.count(); depth < want; ++depth) {
            // The children must exist before they can be searched, and a branch that was never
            // expanded has none yet.
            fill(at);
            const IdList head = IdList::copyFirst(absolute, depth + 1);
            QTreeWidgetItem *next = nullptr;
            for (int c = 0; c < at->childCount() && !next; ++c)
                if (listOf(at->child(c)) == head)
                    next = at->child(c);
            if (!next)
                return false;
            at->setExpanded(true);
            at = next;
        }
        m_tree->setCurrentItem(at);
        m_tree->scrollToItem(at);
        return true;
    }

    // A path that gives no list returns false before the tree is touched.
    bool setSelectionPath(const QString &path) override
    {
        const IdList l = listFromPath(QFile::encodeName(path));
        return !l.isNull() && setSelection(l.data());
    }

    void setStatusText(const QString &text) override { m_status->setText(text); }
    void enableOk(bool enable) override { m_ok->setEnabled(enable); }
    QWidget *window() override { return this; }

private:
    // Without a parent this makes the root item, which is named "Desktop", can be browsed and
    // shows an expander. Otherwise the parent folder is asked for the name and attributes of the
    // relative list, while the absolute one is stored.
    QTreeWidgetItem *makeItem(const IdList &absolute, IShellFolder *parent, const u8 *relative)
    {
        auto *item = new QTreeWidgetItem;
        item->setData(0, ListRole, absolute.toByteArray());
        // GetAttributesOf takes this as the set of bits asked about and overwrites it with the
        // answer. A failed call must therefore clear it, or the item would seem to have all of
        // them.
        u32 attrs = sfgao::HASSUBFOLDER | sfgao::FOLDER | sfgao::FILESYSTEM | sfgao::STREAM;
        QString name = QStringLiteral("Desktop");
        if (parent && relative) {
            StrRet s;
            if (succeeded(parent->GetDisplayNameOf(relative, shgdn::INFOLDER, &s)))
                name = strRetToString(s, relative);
            const u8 *lists[] = { relative };
            if (failed(parent->GetAttributesOf(1, lists, &attrs)))
                attrs = 0;
        }
        item->setText(0, name);
        FileInfo fi;
        if (FileIcons::instance().fileInfo(absolute.data(), shgfi::ICON | shgfi::SMALLICON, &fi))
            item->setIcon(0, fi.icon);
        // An item that is both folder and stream, such as an archive, is treated as a file and
        // cannot be opened in the tree.
        const bool folder = (attrs & sfgao::FOLDER) && !(attrs & sfgao::STREAM);
        item->setData(0, BrowsableRole, folder || !parent);
        // A folder without sub-folders gets no expander in a tree of folders, but does get one
        // when files are included, as it may hold some. This is a guess ahead of the reading; fill
        // takes the expander away when nothing was found.
        const bool more = !parent
            || (folder && ((attrs & sfgao::HASSUBFOLDER) || (m_info.flags & bif::BROWSEINCLUDEFILES)));
        item->setChildIndicatorPolicy(
            more ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
        return item;
    }

    // Reads the children once. Later calls return at once, so callers may use it freely to make
    // sure that a branch is there.
    void fill(QTreeWidgetItem *item)
    {
        if (!item || item->data(0, FilledRole).toBool() || !item->data(0, BrowsableRole).toBool())
            return;
        // Marked before the folder is opened, so that one that cannot be opened is not tried again
        // at each expansion.
        item->setData(0, FilledRole, true);
        const IdList absolute = listOf(item);
        auto folder = bindFolder(absolute);
        if (!folder) {
            item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
            return;
        }
        // Either flag asks for all non-folders, since the enumeration cannot tell URLs from files;
        // the loop below sorts them out.
        u32 what = shcontf::FOLDERS;
        if (m_info.flags & (bif::BROWSEINCLUDEFILES | bif::BROWSEINCLUDEURLS))
            what |= shcontf::NONFOLDERS;
        IEnumIDList *raw = nullptr;
        std::vector<IdList> items;
        if (succeeded(folder->EnumObjects(this, what, &raw)) && raw) {
            auto en = ComPtr<IEnumIDList>::adopt(raw);
            IdList one;
            while (en->Next(&one) == S_OK && !one.isNull())
                items.push_back(std::move(one));
        }
        // The folder decides the order of its own items. CompareIDs packs it into a result code,
        // which compareOrder turns into a number with a sign.
        std::sort(items.begin(), items.end(), [&](const IdList &a, const IdList &b) {
            return compareOrder(folder->CompareIDs(0, a.data(), b.data())) < 0;
        });
        // Keeps the rename and selection handlers from running while the branch is half filled.
        const QSignalBlocker block(m_tree);
        for (const IdList &rel : items) {
            if (!(m_info.flags & bif::BROWSEINCLUDEFILES)) {
                // URLs pass with their flag; other files do not.
                const auto d = fsItemData(rel.data());
                const bool url = d && d->kind == ItemKind::Url;
                // Items without file-system data, such as virtual folders, pass both tests.
                if (d && d->kind == ItemKind::File)
                    continue;
                if (url && !(m_info.flags & bif::BROWSEINCLUDEURLS))
                    continue;
            }
            item->addChild(makeItem(absolute.concat(rel), folder.get(), rel.data()));
        }
        if (!item->childCount())
            item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }

    void selectionChanged()
    {
        QTreeWidgetItem *cur = m_tree->currentItem();
        if (!cur)
            return;
        const IdList l = listOf(cur);
        bool ok = true;
        // Virtual folders (no path) cannot be chosen when only file-system
        // folders are wanted.
        if (m_info.flags & bif::RETURNONLYFSDIRS)
            ok = pathOfList(l.data()).has_value();
        m_ok->setEnabled(ok);
        const auto path = pathOfList(l.data());
        // A folder can be made only where there is a real directory that the user may write to.
        m_newFolder->setEnabled(path && QFileInfo(QFile::decodeName(*path)).isDir()
            && QFileInfo(QFile::decodeName(*path)).isWritable());
        // Called after both buttons are set, so that an enableOk in the callback stands. The list
        // belongs to this call; the callback must copy it to keep it.
        if (m_info.callback)
            m_info.callback(*this, bffm::SELCHANGED, l.data());
    }

    // Makes the folder on disk first, then finds or adds its item, selects it and opens the editor
    // on the name.
    void makeNewFolder()
    {
        QTreeWidgetItem *cur = m_tree->currentItem();
        if (!cur)
            return;
        const IdList parentList = listOf(cur);
        const auto base = pathOfList(parentList.data());
        if (!base)
            return;
        // With "New Folder" and "New Folder (2)" taken, the loop ends at "New Folder (3)". A name
        // taken between this test and mkdir makes mkdir fail, which is reported below.
        QByteArray name = "New Folder";
        for (int n = 2; QFileInfo::exists(QFile::decodeName(*base + '/' + name)); ++n)
            name = "New Folder (" + QByteArray::number(n) + ')';
        const QByteArray path = *base + '/' + name;
        if (::mkdir(path.constData(), 0777) != 0) {
            pf::ui::messageBox(this,
                QStringLiteral("Cannot create the folder \"%1\".").arg(QFile::decodeName(name)),
                QStringLiteral("Error Creating Folder"), pf::ui::MB_OK | pf::ui::MB_ICONERROR);
            return;
        }
        const IdList absolute = listFromPath(path);
        ChangeBus::instance().notify(shcne::MKDIR, absolute.data(), nullptr, 0);
        // If the branch was not read before, this reads it now and finds the new folder with the
        // rest. If it was, the call does nothing and the item is added by hand below, at the end
        // and not in sorted order.
        fill(cur);
        cur->setExpanded(true);
        QTreeWidgetItem *made = nullptr;
        for (int c = 0; c < cur->childCount() && !made; ++c)
            if (listOf(cur->child(c)) == absolute)
                made = cur->child(c);
        if (!made) {
            auto folder = bindFolder(parentList);
            const IdList rel = absolute.last();
            made = makeItem(absolute, folder.get(), rel.data());
            cur->addChild(made);
        }
        m_tree->setCurrentItem(made);
        startRename(made);
    }

    // Items are editable only from here until the rename succeeds. The signals are blocked because
    // setFlags alone already reports a changed item, which renamed would take for an edit.
    void startRename(QTreeWidgetItem *item)
    {
        const QSignalBlocker block(m_tree);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        m_renaming = item;
        m_renameFrom = item->text(0);
        m_tree->editItem(item, 0);
    }

    // Runs for a change of any item, so all but the one being renamed are ignored. An unchanged
    // name needs no call to the folder.
    void renamed(QTreeWidgetItem *item)
    {
        if (item != m_renaming)
            return;
        const QString name = item->text(0);
        if (name == m_renameFrom)
            return;
        const IdList absolute = listOf(item);
        auto parentFolder = bindFolder(absolute.parent());
        const IdList rel = absolute.last();
        IdList renamedItem;
        const bool bad = name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
            || name.contains(QLatin1Char('/'));
        if (bad || !parentFolder
            || failed(parentFolder->SetNameOf(this, rel.data(), name, shgdn::INFOLDER, &renamedItem))) {
            {
                // Putting the old text back is a change too and would call this method again from
                // within.
                const QSignalBlocker block(m_tree);
                item->setText(0, m_renameFrom);
            }
            // A name that cannot be valid just reopens the editor; only a rename that the folder
            // refused gets a message.
            if (!bad)
                pf::ui::messageBox(this, QStringLiteral("Cannot rename %1.").arg(m_renameFrom),
                    QStringLiteral("Error Renaming File"), pf::ui::MB_OK | pf::ui::MB_ICONERROR);
            // The editor that delivered this change is still closing, so the next one is opened
            // from the event loop.
            QTimer::singleShot(0, this, [this, item] { startRename(item); });
            return;
        }
        // The folder returns the item's new relative list, which takes the place of the last one
        // in the absolute list.
        const IdList now = absolute.parent().concat(renamedItem);
        const QSignalBlocker block(m_tree);
        item->setData(0, ListRole, now.toByteArray());
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_renaming = nullptr;
        // The current item is the same but its path is not, so no signal would tell the callback
        // about the new list.
        selectionChanged();
    }

    BrowseInfo m_info;
    QLabel *m_title = nullptr;
    QLabel *m_status = nullptr;
    QTreeWidget *m_tree = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_newFolder = nullptr;
    // The item whose name is being edited, or null; tells renamed which changes to heed.
    QTreeWidgetItem *m_renaming = nullptr;
    // The name before the edit, used to spot an unchanged text and to go back after a failure.
    QString m_renameFrom;
};

} // namespace

// On cancel the display name is left untouched.
IdList browseForFolder(const BrowseInfo &info, QString *displayName)
{
    BrowseDialog dialog(info);
    if (pf::ui::execModal(&dialog) != QDialog::Accepted)
        return {};
    return dialog.chosen(displayName);
}

} // namespace pf::shell
