/*
 * Shows the properties of one or more archive items and writes changed attribute boxes back to the
 * archive. SetSelection supplies the folder and items, OnInitDialog loads the folder, counts,
 * fills the texts and sets the boxes, and OnApply rewrites the archive's directory if a box was
 * clicked. Between them m_states holds one value per attribute: 0 for off, 1 for on, 2 for mixed,
 * meaning each file keeps its own. Two functions at the end open the sheets, sending the root
 * folder to the archive's own page.
 */
#include "archive/shell/ui/PP_ArchItemProperties.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/zip/ALPkArchive.h"
#include "archive/shell/ArchiveDocument.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveOperationHelpers_p.h"
#include "archive/shell/IArchiveUi.h"
#include "archive/shell/ui/PP_ArchiveProperties.h"
#include "platform/shell/FileTypes.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"
#include "strings/VrArchive.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

using namespace pf;
using pf::loadString;

CPP_ArchItemProperties::CPP_ArchItemProperties()
    : CArchivePage(loadString(IDS_PAGE_GENERAL))
{
    setObjectName(QStringLiteral("144"));
}

CPP_ArchItemProperties::~CPP_ArchItemProperties() = default;

// Must be called before the sheet runs, as OnInitDialog reads both values. With no folder or no
// items the page still opens, but with empty texts and locked boxes.
void CPP_ArchItemProperties::SetSelection(CArchiveFolder *folder, const QList<shell::IdList> &items)
{
    m_folder = pf::ComPtr<CArchiveFolder>(folder);
    m_items = items;
}

void CPP_ArchItemProperties::countBelow(const u8 *folderItem)
{
    CArchiveDocument *doc = m_folder->document();
    // The tree is searched by the item's path to reach the node whose children can be walked; if
    // no node is found, the folder adds nothing below itself.
    const QByteArray path = doc->GetItemPath(m_folder->node(), folderItem, false);
    const ArchiveNode *node = doc->FindNodeByPath(path);
    if (!node)
        return;
    // A stack of its own instead of recursion, so deeply nested folders do not use up the call
    // stack. The starting folder is not counted here; count() has already done that.
    std::vector<const ArchiveNode *> stack { node };
    while (!stack.empty()) {
        const ArchiveNode *n = stack.back();
        stack.pop_back();
        for (const auto &child : n->children()) {
            if (child->isFolder()) {
                ++m_nFolders;
                stack.push_back(child.get());
            } else {
                ++m_nFiles;
                m_nTotal += ArchiveItem::size(child->item());
            }
        }
    }
}

void CPP_ArchItemProperties::count()
{
    // Starting from zero lets the count be repeated without adding up. A selected folder holding
    // one subfolder and three files in all gives 2 folders and 3 files.
    m_nFiles = m_nFolders = 0;
    m_nTotal = 0;
    for (const shell::IdList &item : std::as_const(m_items)) {
        if (ArchiveItem::isFolder(item.data())) {
            ++m_nFolders;
            countBelow(item.data());
        } else {
            ++m_nFiles;
            m_nTotal += ArchiveItem::size(item.data());
        }
    }
}

void CPP_ArchItemProperties::OnInitDialog()
{
    // Loading comes first because the counts walk the document's nodes, and an unloaded archive
    // would have none to offer.
    if (m_folder)
        m_folder->EnsureLoaded(this);
    const bool ready = m_folder && m_folder->document() && !m_items.isEmpty();
    bool foldersOnly = true;
    if (ready) {
        count();
        CArchiveDocument *doc = m_folder->document();
        const u8 *first = m_items.first().data();
        const bool one = m_items.size() == 1;
        if (one) {
            m_strName = QString::fromUtf8(ArchiveItem::name(first));
            m_strType = ArchiveItem::isFolder(first) ? loadString(IDS_ITEM_FOLDER)
                                                     : shell::typeNameOfName(m_strName, false);
        } else {
            m_strName
                = loadString(IDS_ITEM_COUNTS, { QString::number(m_nFiles), QString::number(m_nFolders) });
            m_strType = loadString(IDS_ITEM_MULTIPLE_TYPES);
        }
        m_strLocation = doc->path().left(259);
        const QString grouped = GroupThousands(QString::number(m_nTotal));
        // Up to 1023 only the byte count is shown; from 1024 on the short size text is put in
        // front of it.
        m_strSize = m_nTotal > 1023 ? loadString(IDS_ITEM_SIZE_BYTES, { FormatSizeText(m_nTotal), grouped })
                                    : loadString(IDS_ITEM_BYTES, { grouped });
        m_strRatioLabel = loadString(IDS_ITEM_RATIO);
        if (one && ArchiveItem::isFolder(first)) {
            m_strRatioLabel = loadString(IDS_ITEM_CONTAINS);
            // The count includes the selected folder itself, so one is taken off: with 2
            // subfolders inside, m_nFolders is 3 and the line says 2.
            m_strRatio
                = loadString(IDS_ITEM_COUNTS, { QString::number(m_nFiles), QString::number(m_nFolders - 1) });
            m_strTime = m_folder->columnText(first, 3);
        } else if (one) {
            m_strRatio = m_folder->columnText(first, 4);
            m_strMethod = m_folder->columnText(first, 5);
            m_strTime = m_folder->columnText(first, 3);
        }
        // The states count the files only; folders have no bits of their own here.
        std::array<int, 4> set {};
        int files = 0;
        for (const shell::IdList &item : std::as_const(m_items)) {
            if (ArchiveItem::isFolder(item.data()))
                continue;
            ++files;
            const u32 a = ArchiveItem::attributes(item.data());
            for (size_t b = 0; b < kBits.size(); ++b)
                if (a & kBits[b])
                    ++set[b];
        }
        foldersOnly = files == 0;
        // Zero is tested first, so a selection without files gives 0 and not 1, although 0 equals
        // the number of files. With three files, of which two have the bit, the state is 2.
        for (size_t b = 0; b < kBits.size(); ++b)
            m_states[b] = set[b] == 0 ? 0 : (set[b] == files ? 1 : 2);
    }

    auto *grid = new QGridLayout(this);
    int row = 0;
    auto *icon = label(5028, QString());
    {
        shell::FileIcons &icons = shell::FileIcons::instance();
        QIcon picture;
        // The file's icon is asked for by name with USEFILEATTRIBUTES, so the file need not exist
        // on disk. Several items, or a page with nothing to show, get the general package icon.
        if (!ready || m_items.size() > 1)
            picture = icons.icon(icons.indexOfIconName(QStringLiteral("package-x-generic")));
        else if (ArchiveItem::isFolder(m_items.first().data()))
            picture = icons.icon(icons.closedFolderIndex());
        else if (shell::FileInfo info; icons.fileInfo(
                     m_strName, false, shell::shgfi::ICON | shell::shgfi::USEFILEATTRIBUTES, &info))
            picture = info.icon;
        icon->setPixmap(picture.pixmap(32, 32));
    }
    grid->addWidget(icon, row, 0);
    grid->addWidget(label(5021, m_strName), row++, 1, 1, 2);
    // Adds one row of label and value and moves row on, which it holds by reference, so the order
    // of the calls is the order on the page.
    auto line = [&](int labelId, const QString &labelText, int id, const QString &text) {
        grid->addWidget(label(labelId, labelText), row, 0);
        auto *l = label(id, text);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(l, row++, 1, 1, 2);
    };
    line(1181, QStringLiteral("Type :"), 5022, m_strType);
    line(1182, QStringLiteral("Location :"), 5023, m_strLocation);
    line(1183, QStringLiteral("Size :"), 5024, m_strSize);
    line(5030, m_strRatioLabel, 5026, m_strRatio);
    line(1184, QStringLiteral("Method :"), 5027, m_strMethod);
    line(1235, QStringLiteral("Modified :"), 5025, m_strTime);
    line(1236, QStringLiteral("Accessed :"), 5029, QString());
    grid->addWidget(label(1237, QStringLiteral("Attributes :")), row, 0);
    const char *const texts[4] = { "Archive", "Read-only", "Hidden", "System" };
    // The four boxes form a block of two by two: 0 and 1 on the first row, 2 and 3 on the next.
    // The texts are matched by position, so their order must be that of kBoxes and kBits.
    for (size_t b = 0; b < kBoxes.size(); ++b) {
        auto *box = new QCheckBox(QLatin1String(texts[b]), this);
        box->setObjectName(QString::number(kBoxes[b]));
        m_boxes[b] = box;
        grid->addWidget(box, row + int(b / 2), 1 + int(b % 2));
    }
    row += 2;
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);

    // The test of ready must stay first: it stops the evaluation before m_folder is used when
    // there is no folder or document.
    const bool locked = !ready || foldersOnly || !QFileInfo::exists(m_folder->document()->path())
        || m_folder->IsArchiveReadOnly() || m_folder->document()->state() != CArchiveDocument::Loaded;
    for (size_t b = 0; b < m_boxes.size(); ++b) {
        QCheckBox *box = m_boxes[b];
        box->setEnabled(!locked);
        // Also true when the page is not ready. These boxes stay unchecked and get no click
        // handler, so they can never mark the page as changed.
        if (foldersOnly) {
            m_states[b] = 0;
            continue;
        }
        if (m_states[b] == 2) {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        } else {
            box->setChecked(m_states[b] == 1);
        }
        // clicked is sent for the user's action and not for setChecked, so filling in the first
        // state does not count as a change.
        connect(box, &QCheckBox::clicked, this, [this, b, box] {
            // A mixed box becomes an ordinary one at the first click.
            if (m_states[b] == 2) {
                box->setTristate(false);
                if (box->checkState() == Qt::PartiallyChecked)
                    box->setCheckState(Qt::Checked);
            }
            // A clicked box ends up as 0 or 1 and never goes back to 2, so from then on its
            // attribute is written to the selected files. A mixed box left alone stays 2 and is
            // preserved.
            m_states[b] = box->isChecked() ? 1 : 0;
            m_bChanged = true;
            SetModified(true);
        });
    }
}

bool CPP_ArchItemProperties::OnApply(bool closing)
{
    // Without a click the archive is not opened at all.
    if (!m_bChanged || !m_folder || !m_folder->document())
        return CArchivePage::OnApply(closing);
    // Splits the states into two masks: keep for the mixed bits, set for those switched on. A bit
    // in neither is switched off.
    u32 keep = 0;
    u32 set = 0;
    for (size_t b = 0; b < kBits.size(); ++b) {
        if (m_states[b] == 2)
            keep |= kBits[b];
        else if (m_states[b] == 1)
            set |= kBits[b];
    }
    CArchiveDocument *doc = m_folder->document();
    // The directory is read anew from the file, so the changes go into its present entries and not
    // into a copy loaded earlier.
    ALPkArchive archive(QFile::encodeName(doc->path()).constData());
    ALEntryList list;
    int rc = archive.ReadDirectory(list);
    if (rc >= 0 && list.GetFirstEntry()) {
        // The items hold no pointer into this list, so the entries are found by path. A selected
        // folder contributes its own path only, not those of the files below it.
        QList<QByteArray> names;
        for (const shell::IdList &item : std::as_const(m_items))
            names << doc->GetItemPath(m_folder->node(), item.data(), false);
        for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
            for (const QByteArray &name : std::as_const(names)) {
                if (e->m_storage->m_name.Compare(ALName(name.constData())) != 0)
                    continue;
                ALFileAttributes &attributes = e->m_storage->m_attributes;
                const u32 old = u32(attributes.GetWinOSAttributes());
                // Bits outside 0x27 survive along with the mixed ones. With old 0x21, keep 0x20
                // and set 0x02, the first part leaves 0x20 and the result is 0x22: the mixed bit
                // stays, 0x01 goes and 0x02 comes.
                attributes.SetFromWinOSAttributes((old & (keep | ~0x27u)) | (set & ~keep));
            }
        }
        // One write after the loop covers all changed entries; a failed read skips it and reaches
        // the error message with its own code.
        rc = archive.WriteDirectory(list);
    }
    if (rc < 0) {
        // Not silently: the user's change did not reach the archive.
        m_folder->ui().prompts().messageBox({ .text = ArchiveOps::statusText(archive),
            .caption = loadString(IDS_TITLE_ERROR),
            .captionId = IDS_TITLE_ERROR,
            .style = ui::MB_OK | ui::MB_ICONERROR,
            .owner = this });
        // m_bChanged is still set on both ways out, so the next apply tries the write again.
        if (closing)
            return false;
        return true;
    }
    m_bChanged = false;
    // The write went through a separate archive object, so the document is refreshed before the
    // change of attributes is announced.
    m_folder->RefreshArchive(this);
    m_folder->ApplyAttributesChanged(nullptr);
    return CArchivePage::OnApply(closing);
}

int ShowArchiveItemProperties(QWidget *owner, CArchiveFolder *folder, const QList<shell::IdList> &items)
{
    ui::PropertySheet sheet(loadString(IDS_PROPERTIES_TITLE), owner, true);
    auto *page = new CPP_ArchItemProperties;
    page->SetSelection(folder, items);
    sheet.AddPage(page);
    return sheet.DoModal();
}

void ShowArchiveFolderProperties(QWidget *owner, CArchiveFolder *folder)
{
    if (!folder || !folder->document())
        return;
    // The root stands for the archive itself and is not an item in any folder, so it gets the page
    // about the archive file.
    if (folder->isRoot()) {
        const QString path = folder->document()->path();
        ui::PropertySheet sheet(
            loadString(IDS_PROP_VRARCHIVE_TITLE, { QFileInfo(path).fileName() }), owner, true);
        auto *page = new CPP_ArchiveProperties;
        page->m_strFileName = QFileInfo(path).fileName();
        page->m_strArchivePath = path;
        sheet.AddPage(page);
        sheet.DoModal();
        return;
    }
    // A subfolder is shown as an item of its parent, because item paths are built from the
    // containing folder's node. The item is copied into an IdList, so the page does not depend on
    // the node's own memory.
    if (folder->node() && folder->node()->item())
        ShowArchiveItemProperties(
            owner, folder->parentFolder(), { shell::IdList::copyOf(folder->node()->item()) });
}
