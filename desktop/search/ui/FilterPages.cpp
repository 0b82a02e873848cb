#include "desktop/search/ui/FilterPages.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "strings/Filters.h"
#include "strings/VrDesktop.h"
#include "strings/VrLooks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

using pf::StringTable;

// ---- one mask list

CFilterMaskList::CFilterMaskList(QWidget *parent)
    : CCtrlListEditorView(parent)
{
    CreateToolbar();
}

void CFilterMaskList::Fill(const QStringList &masks)
{
    m_filling = true;
    while (GetItemCount() > 0)
        CCtrlListEditorView::DeleteItem(0);
    for (const QString &mask : masks)
        InsertItem(mask, 0);
    if (GetItemCount() > 0)
        SelectItem(0);
    m_filling = false;
    UpdateButtons();
}

QStringList CFilterMaskList::Masks() const
{
    QStringList masks;
    for (int i = 0; i < GetItemCount(); ++i)
        if (!GetItemText(i).isEmpty())
            masks << GetItemText(i);
    return masks;
}

void CFilterMaskList::OnEndEdit(std::optional<QString> text)
{
    if (text && !text->isEmpty()) {
        QString cleaned = *text;
        if (const unsigned refused = CZRO_Filter::CheckFilterText(cleaned, true)) {
            const QString message = StringTable::text(int(refused));
            if (refuse)
                refuse(message);
            else
                pf::ui::messageBox(this, message, StringTable::text(IDS_VELUNOR_DESKTOP_WARNING), 0x30);
            // The row goes back into editing with what was typed.
            const int row = GetSelectedItem();
            QTimer::singleShot(0, this, [this, row] {
                if (row >= 0 && row < GetItemCount())
                    EditItem(row);
            });
            return;
        }
        text = cleaned;
    }
    CCtrlListEditorView::OnEndEdit(text);
    if (!m_filling)
        emit masksChanged();
}

bool CFilterMaskList::DeleteItem(int index)
{
    // The answer tells whether the selection moved, not whether a row went.
    const int before = GetItemCount();
    const bool answer = CCtrlListEditorView::DeleteItem(index);
    if (GetItemCount() < before && !m_filling)
        emit masksChanged();
    return answer;
}

// ---- File Options and Folder Options

CDP_FilterOptions::CDP_FilterOptions(bool folders, QWidget *parent)
    : CCtrlTab2DDlgPage(folders ? IDD_FOLDERS : IDD_FILES, parent)
    , m_folders(folders)
{
    auto *grid = new QGridLayout(this);
    m_check = new QCheckBox(
        folders ? QStringLiteral("&Show folders") : QStringLiteral("&Filter Shortcut targets"), this);
    pf::ui::setControlId(m_check, folders ? IDC_SHOW_FOLDERS : IDC_SHORTCUT_TARGETS);
    AddToolTip(m_check, folders ? IDC_SHOW_FOLDERS : IDC_SHORTCUT_TARGETS);
    grid->addWidget(m_check, 0, 0, 1, 2);
    m_include = new CFilterMaskList(this);
    m_include->SetCaption(folders ? QStringLiteral(" Include folders") : QStringLiteral(" Include files"));
    pf::ui::setControlId(m_include, folders ? IDC_FOLDER_INCLUDE : IDC_FILE_INCLUDE);
    AddToolTip(m_include, folders ? IDC_FOLDER_INCLUDE : IDC_FILE_INCLUDE);
    m_exclude = new CFilterMaskList(this);
    m_exclude->SetCaption(folders ? QStringLiteral(" Exclude folders") : QStringLiteral(" Exclude files"));
    pf::ui::setControlId(m_exclude, folders ? IDC_FOLDER_EXCLUDE : IDC_FILE_EXCLUDE);
    AddToolTip(m_exclude, folders ? IDC_FOLDER_EXCLUDE : IDC_FILE_EXCLUDE);
    grid->addWidget(m_include, 1, 0);
    grid->addWidget(m_exclude, 1, 1);
    grid->setRowStretch(1, 1);
    connect(m_check, &QCheckBox::clicked, this, &CDP_FilterOptions::OnCheck);
    connect(m_include, &CFilterMaskList::masksChanged, this, &CDP_FilterOptions::OnMasksChanged);
    connect(m_exclude, &CFilterMaskList::masksChanged, this, &CDP_FilterOptions::OnMasksChanged);
}

void CDP_FilterOptions::SetFilter(CZRO_Filter *filter)
{
    m_filter = filter;
    Refresh();
}

void CDP_FilterOptions::Refresh()
{
    if (!m_filter)
        return;
    m_check->setChecked(m_folders ? m_filter->showFolders() : m_filter->filterShortcutTargets());
    m_include->Fill(m_folders ? m_filter->folderIncludes() : m_filter->fileIncludes());
    m_exclude->Fill(m_folders ? m_filter->folderExcludes() : m_filter->fileExcludes());
    ApplyEnabledState();
    m_bReady = true;
}

void CDP_FilterOptions::ApplyEnabledState()
{
    const bool writable = m_filter && !m_filter->isAllFilter();
    m_check->setEnabled(writable);
    const bool lists = writable && (!m_folders || m_check->isChecked());
    m_include->setEnabled(lists);
    m_exclude->setEnabled(lists);
    m_include->EnableAllButtons(lists);
    m_exclude->EnableAllButtons(lists);
    if (lists) {
        m_include->UpdateButtons();
        m_exclude->UpdateButtons();
    }
}

void CDP_FilterOptions::OnCheck()
{
    if (!m_filter)
        return;
    if (m_folders)
        m_filter->setShowFolders(m_check->isChecked());
    else
        m_filter->setFilterShortcutTargets(m_check->isChecked());
    m_filter->SetModified();
    ApplyEnabledState();
    OnDataChanged();
}

void CDP_FilterOptions::OnMasksChanged()
{
    if (!m_filter || m_filter->isAllFilter())
        return;
    (m_folders ? m_filter->folderIncludes() : m_filter->fileIncludes()) = m_include->Masks();
    (m_folders ? m_filter->folderExcludes() : m_filter->fileExcludes()) = m_exclude->Masks();
    m_filter->SetModified();
    OnDataChanged();
}

// ---- the groups that use the filter

CDP_FilterReferences::CDP_FilterReferences(QWidget *parent)
    : CCtrlTab2DDlgPage(IDD, parent)
{
    auto *grid = new QGridLayout(this);
    grid->addWidget(
        new QLabel(QStringLiteral("This &Filter is used in the following Filter Groups"), this), 0, 0);
    m_list = new QTreeWidget(this);
    pf::ui::setControlId(m_list, IDC_LIST);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        { StringTable::text(IDS_SKIN_CABINETS_POS), StringTable::text(IDS_FILTER_GROUP_NAME_COLUMN) });
    m_list->header()->resizeSection(0, 30);
    m_list->header()->setStretchLastSection(true);
    grid->addWidget(m_list, 1, 0);
}

void CDP_FilterReferences::SetFilter(CZRO_Filter *filter)
{
    m_filter = filter;
    Refresh();
}

void CDP_FilterReferences::Refresh()
{
    m_list->clear();
    if (!m_filter)
        return;
    int position = 0;
    for (const CZRO_FilterGroup *group : m_filter->groupRefs()) {
        auto *row = new QTreeWidgetItem(m_list);
        row->setText(0, QString::asprintf("%5d", ++position));
        row->setText(1, group->GetDisplayName());
    }
    m_bReady = true;
}

// ---- the set of pages

CFilterPages::CFilterPages(CZRO_Filter *filter, CCtrlTab2DDlg *dialog)
{
    m_files = new CDP_FilterOptions(false);
    m_folders = new CDP_FilterOptions(true);
    if (!filter->isTemplate())
        m_references = new CDP_FilterReferences;
    refresh(filter);
    if (!dialog)
        return;
    m_inDialog = true;
    int row = dialog->rowCount();
    dialog->InsertRow(row, QStringLiteral("Settings"), QStringLiteral("Filter Setup"));
    dialog->InsertPage(
        row, 0, QStringLiteral("File Options"), QStringLiteral("Filter setup for files"), m_files);
    dialog->InsertPage(
        row, 1, QStringLiteral("Folder Options"), QStringLiteral("Filter setup for folders"), m_folders);
    if (m_references) {
        ++row;
        dialog->InsertRow(row, QStringLiteral("References"), QStringLiteral("Usage listing"));
        dialog->InsertPage(
            row, 0, QStringLiteral("Filter Groups"), QStringLiteral("Filter Group listing"), m_references);
    }
}

CFilterPages::~CFilterPages()
{
    if (!m_inDialog) {
        delete m_files;
        delete m_folders;
        delete m_references;
    }
}

void CFilterPages::refresh(CZRO_Filter *filter)
{
    m_files->SetFilter(filter);
    m_folders->SetFilter(filter);
    if (m_references)
        m_references->SetFilter(filter);
}

void CFilterPages::refreshReferences()
{
    if (m_references)
        m_references->Refresh();
}

void CFilterPages::removeFromDialog(CCtrlTab2DDlg *dialog)
{
    if (!dialog || !m_inDialog)
        return;
    // The dialog holds one object's pages at a time.
    dialog->RemoveAllPages(true);
    m_files = m_folders = nullptr;
    m_references = nullptr;
    m_inDialog = false;
}

void RegisterFilterPages()
{
    CZRO_Filter::setPagesFactory([](CZRO_Filter *filter, CCtrlTab2DDlg *dialog) {
        return std::unique_ptr<IFilterPages>(std::make_unique<CFilterPages>(filter, dialog));
    });
}
