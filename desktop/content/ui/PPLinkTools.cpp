/*
 * The page lists the link tools in a tree, and a modal dialog edits one of them. Toolbar, keys and
 * double-click all end in Execute, which changes the tool list, rebuilds the tree from it and
 * reports a change through OnDataChanged. The dialog gives the tool a new link as soon as one is
 * typed or browsed, but writes the other fields only on OK. It therefore holds the link it opened
 * with, and finish either keeps the edits or puts that link back.
 */
#include "desktop/content/ui/PPLinkTools.h"

#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/content/ZR_LinkToolList.h"
#include "desktop/content/ui/ContentUi.h"
#include "platform/com/ComPtr.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using pf::StringTable;

namespace {

constexpr int toolRole = Qt::UserRole;

// The item carries the tool's address as an integer and does not own the tool. After a tool is
// removed the tree must be refilled before an address from it is used again.
CZR_LinkTool *toolOf(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<CZR_LinkTool *>(item->data(0, toolRole).value<quintptr>()) : nullptr;
}

// The tool takes the link the manager shares for it. The link it had is
// held meanwhile: sharing may delete a link whose last user left.
void retarget(CZR_LinkTool *tool, const std::function<CZR_Link *(CZR_Link *current)> &share)
{
    CZR_Link *current = tool->link();
    // This hold is handed to the smart pointer below, which gives it back when the function
    // returns, after SetLink has switched the tool over.
    if (current)
        current->AddHold();
    const pf::ComPtr<CZR_Link> hold = pf::ComPtr<CZR_Link>::adopt(current);
    tool->SetLink(share(current));
}

} // namespace

// ---- the page

CPPLinkTools::CPPLinkTools(CZRO_LinkManager *manager, CZR_LinkToolList *tools)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_manager(manager)
    , m_tools(tools)
{
}

bool CPPLinkTools::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(StringTable::text(IDS_LINK_TOOLS_LIST), this);
    m_toolbar = new QToolBar(this);
    m_toolbar->setIconSize(QSize(16, 15));
    const struct
    {
        unsigned id;
        const char *text;
    } buttons[] = { { New, "New (Ins)" }, { Delete, "Delete (Del)" }, { Properties, "Properties (Space)" },
        { MoveUp, "Move Up (Alt+Up Arrow)" }, { MoveDown, "Move Down (Alt+Down Arrow)" } };
    for (const auto &b : buttons) {
        QAction *a = m_toolbar->addAction(QString::fromLatin1(b.text));
        // The object name doubles as the command number: updateButtons reads it back to decide
        // which actions are enabled.
        a->setObjectName(QString::number(b.id));
        const unsigned id = b.id;
        connect(a, &QAction::triggered, this, [this, id] { Execute(id); });
    }
    top->addWidget(label, 1);
    top->addWidget(m_toolbar);
    layout->addLayout(top);
    m_list = new QTreeWidget(this);
    pf::ui::setControlId(m_list, 1233);
    label->setBuddy(m_list);
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({ StringTable::text(IDS_LINK_TOOLS_NAME), StringTable::text(IDS_LINK_TOOLS_LINK),
        StringTable::text(IDS_LINK_TOOLS_USAGE), StringTable::text(IDS_LINK_TOOLS_VALID) });
    const int widths[4] = { 135, 200, 50, 50 };
    for (int i = 0; i < 4; ++i)
        m_list->header()->resizeSection(i, widths[i]);
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { Execute(Properties); });
    FillList();
    m_bReady = true;
    return true;
}

void CPPLinkTools::FillList()
{
    // Safe to call before OnInitDialog has built the tree: nothing happens then.
    if (!m_list || !m_tools)
        return;
    // This pointer is only compared, never followed, because after a Delete it may refer to a tool
    // that is gone. In that case no row matches and nothing is selected again.
    CZR_LinkTool *selected = selectedTool();
    m_list->clear();
    for (const auto &tool : m_tools->tools()) {
        CZR_Link *link = tool->link();
        // Usage: the toolbar buttons with the tool's command.
        const auto &count = countButtons ? countButtons : m_tools->countButtons;
        // The page's own counter takes precedence over the one of the tool list. With neither set,
        // the usage shows as 0.
        const int usage = count ? count(tool->command) : 0;
        auto *item = new QTreeWidgetItem(m_list,
            { tool->name, link ? link->GetDisplayPath(false, false) : QString(), QString::number(usage),
                QString() });
        item->setTextAlignment(2, Qt::AlignCenter);
        item->setData(0, toolRole, QVariant::fromValue(quintptr(tool.get())));
        if (tool.get() == selected)
            m_list->setCurrentItem(item);
    }
    // Needed even though selecting a row updates the buttons by signal: when no row was selected
    // again, this call is what disables the commands that need a tool.
    updateButtons();
}

CZR_LinkTool *CPPLinkTools::selectedTool() const
{
    return m_list ? toolOf(m_list->currentItem()) : nullptr;
}

void CPPLinkTools::selectTool(CZR_LinkTool *tool)
{
    // A tool that is not in the tree leaves the selection unchanged.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (toolOf(m_list->topLevelItem(i)) == tool) {
            m_list->setCurrentItem(m_list->topLevelItem(i));
            m_list->scrollToItem(m_list->topLevelItem(i));
        }
    updateButtons();
}

void CPPLinkTools::updateButtons()
{
    if (!m_toolbar || !m_tools)
        return;
    CZR_LinkTool *tool = selectedTool();
    const auto &tools = m_tools->tools();
    // A single tool is both first and last, so both moves are disabled. With three tools the
    // middle one is neither, and all five actions are enabled. With no selection only New remains.
    const bool first = tool && !tools.empty() && tools.front().get() == tool;
    const bool last = tool && !tools.empty() && tools.back().get() == tool;
    for (QAction *a : m_toolbar->actions()) {
        const unsigned id = a->objectName().toUInt();
        a->setEnabled(id == New || (tool && (id == Delete || id == Properties))
            || (tool && id == MoveUp && !first) || (tool && id == MoveDown && !last));
    }
}

// The result is true only when the command went through and OnDataChanged was called. A refused or
// cancelled command returns false.
bool CPPLinkTools::Execute(unsigned command)
{
    if (!m_tools)
        return false;
    CZR_LinkTool *tool = selectedTool();
    switch (command) {
    case New: {
        CZR_LinkTool *made = m_tools->AddTool();
        if (!made) {
            // Both ends of the command range count, hence the + 1: commands 100 to 149 would give
            // 50 tools in the message.
            const int range = m_tools->lastCommand() - m_tools->firstCommand() + 1;
            pf::ui::messageBox(window(),
                StringTable::text(IDS_ALL_LINK_TOOLS_USED)
                    .replace(QLatin1String("%d"), QString::number(range)),
                StringTable::text(IDS_VELUNOR_DESKTOP_WARNING), pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
            return false;
        }
        // The tool is already in the list while its dialog is open, so a cancelled dialog has to
        // take it out again. The dialog outlives that removal, but DoModal has finished it by then
        // and its destructor no longer touches the tool.
        CDlgLinkToolProperties dialog(m_manager, made, window());
        if (dialog.DoModal() != QDialog::Accepted) {
            m_tools->RemoveTool(made);
            FillList();
            return false;
        }
        FillList();
        selectTool(made);
        OnDataChanged();
        return true;
    }
    case Delete:
        if (!tool || !m_tools->RemoveTool(tool))
            return false;
        FillList();
        OnDataChanged();
        return true;
    case Properties: {
        if (!tool)
            return false;
        CDlgLinkToolProperties dialog(m_manager, tool, window());
        const bool ok = dialog.DoModal() == QDialog::Accepted;
        // The tree is refilled after Cancel too, while the change is reported only after OK.
        FillList();
        if (ok)
            OnDataChanged();
        return ok;
    }
    case MoveUp:
    case MoveDown:
        // The tool moves one place, -1 for up and 1 for down. When MoveTool refuses, the tree and
        // the data state stay as they were.
        if (!tool || !m_tools->MoveTool(tool, command == MoveUp ? -1 : 1))
            return false;
        FillList();
        // FillList has already selected the tool again; this call also scrolls its new row into
        // view.
        selectTool(tool);
        OnDataChanged();
        return true;
    default:
        return false;
    }
}

bool CPPLinkTools::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Other modifier bits, such as the keypad one, are dropped so that they do not stop a key
        // from matching.
        const Qt::KeyboardModifiers mods
            = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        unsigned command = 0;
        if (mods == Qt::NoModifier && key->key() == Qt::Key_Insert)
            command = New;
        else if (mods == Qt::NoModifier && key->key() == Qt::Key_Delete)
            command = Delete;
        else if (mods == Qt::NoModifier && key->key() == Qt::Key_Space)
            command = Properties;
        else if (mods == Qt::AltModifier && key->key() == Qt::Key_Up)
            command = MoveUp;
        else if (mods == Qt::AltModifier && key->key() == Qt::Key_Down)
            command = MoveDown;
        // The result of Execute is ignored: a recognized key is swallowed even when the command
        // could not run, so the tree does not act on it as well. Alt+Up on the first tool is one
        // such case.
        if (command) {
            Execute(command);
            return true;
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}

// ---- the dialog

CDlgLinkToolProperties::CDlgLinkToolProperties(CZRO_LinkManager *manager, CZR_LinkTool *tool, QWidget *parent)
    : QDialog(parent)
    , m_manager(manager)
    , m_tool(tool)
    , m_opening(tool->link())
    , m_image(tool->image)
{
    // m_opening already holds the tool's link at this point, so the link survives even if an edit
    // makes the tool its last user to leave.
    setWindowTitle(StringTable::text(IDS_LINK_TOOL_PROPERTIES));
    auto *layout = new QVBoxLayout(this);
    auto group = [this, layout](int title) {
        auto *box = new QGroupBox(StringTable::text(title), this);
        QPalette p = box->palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
        box->setPalette(p);
        layout->addWidget(box);
        return new QFormLayout(box);
    };
    auto edit = [this](int id, const QString &text) {
        auto *e = new QLineEdit(text, this);
        pf::ui::setControlId(e, id);
        e->setMinimumWidth(260);
        return e;
    };
    QFormLayout *toolForm = group(IDS_LINK_TOOL_GROUP_TOOL);
    m_name = edit(4190, tool->name);
    toolForm->addRow(StringTable::text(IDS_LINK_TOOL_NAME), m_name);
    QFormLayout *linkForm = group(IDS_LINK_TOOL_GROUP_LINK);
    m_link = edit(4191, m_opening ? m_opening->GetDisplayPath(false, false) : QString());
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("4191_browse"));
    // Push buttons in a QDialog are auto-default, so Return could press this one. Switched off, it
    // leaves Return to the OK button.
    browse->setAutoDefault(false);
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(m_link, 1);
    linkRow->addWidget(browse);
    auto *linkLabel = new QLabel(StringTable::text(IDS_LINK_TOOL_LINK), this);
    linkLabel->setBuddy(m_link);
    linkForm->addRow(linkLabel, linkRow);
    m_arguments = edit(4192, tool->arguments);
    linkForm->addRow(StringTable::text(IDS_LINK_TOOL_ARGUMENTS), m_arguments);
    m_folder = edit(4193, tool->initialFolder);
    linkForm->addRow(StringTable::text(IDS_LINK_TOOL_FOLDER), m_folder);
    QFormLayout *imageForm = group(IDS_LINK_TOOL_GROUP_IMAGE);
    m_defaultImage = new QRadioButton(StringTable::text(IDS_LINK_TOOL_DEFAULT_IMAGE), this);
    pf::ui::setControlId(m_defaultImage, 4194);
    m_ownImage = new QRadioButton(StringTable::text(IDS_LINK_TOOL_OWN_IMAGE), this);
    pf::ui::setControlId(m_ownImage, 4195);
    auto *choose = new QPushButton(QStringLiteral("&..."), this);
    choose->setObjectName(QStringLiteral("4195_choose"));
    choose->setAutoDefault(false);
    (tool->image.IsKind(0) ? m_defaultImage : m_ownImage)->setChecked(true);
    auto *imageRow = new QHBoxLayout;
    imageRow->addWidget(m_ownImage);
    imageRow->addWidget(choose);
    imageRow->addStretch(1);
    imageForm->addRow(m_defaultImage);
    imageForm->addRow(imageRow);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pf::ui::setControlId(box->button(QDialogButtonBox::Ok), 1);
    pf::ui::setControlId(box->button(QDialogButtonBox::Cancel), 2);
    layout->addWidget(box);
    // Fires on Return and when the field loses the focus, so the tool's link changes while the
    // dialog is still open.
    connect(m_link, &QLineEdit::editingFinished, this, [this] { takeLink(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        // Browsing starts from the tool's link and not from the text field, so typed text has to
        // become the link first.
        takeLink();
        // The browse looks for files only when the current link has the File bit. A folder link,
        // or no link at all, leads to the folder kinds.
        const pf::u32 kind = m_tool->link() && (m_tool->link()->kind() & LinkKind::File)
            ? pf::u32(LinkKind::File)
            : pf::u32(LinkKind::FolderLikeMask);
        retarget(m_tool, [this, kind](CZR_Link *current) {
            CZR_Link *link = current;
            m_manager->BrowseLink(m_link, &link, m_tool, kind);
            return link;
        });
        m_link->setText(m_tool->link() ? m_tool->link()->GetDisplayPath(false, false) : QString());
    });
    connect(choose, &QPushButton::clicked, this, [this] {
        // The chooser works on a copy, so cancelling it leaves m_image and the radio buttons
        // alone.
        CGuid image = m_image;
        if (chooseIcon(this, StringTable::text(IDS_SELECT_IMAGE_TITLE), &image)) {
            m_image = image;
            m_ownImage->setChecked(true);
        }
    });
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CDlgLinkToolProperties::~CDlgLinkToolProperties()
{
    // A dialog destroyed without DoModal counts as cancelled. After DoModal the tool may have been
    // removed, so it must not be touched here.
    if (!m_done)
        finish(false);
}

int CDlgLinkToolProperties::DoModal()
{
    const int result = pf::ui::execModal(this);
    finish(result == QDialog::Accepted);
    return result;
}

void CDlgLinkToolProperties::takeLink()
{
    const QString text = m_link->text().trimmed();
    CZR_Link *current = m_tool->link();
    // Text that still equals the shown path, apart from spaces around it, does not go through
    // sharing. This is also why finish can call takeLink again after the field has already been
    // taken.
    if (text == (current ? current->GetDisplayPath(false, false) : QString()))
        return;
    // An emptied text is not shared: the tool keeps its link.
    if (text.isEmpty()) {
        m_link->setText(current ? current->GetDisplayPath(false, false) : QString());
        return;
    }
    retarget(m_tool, [this, &text](CZR_Link *link) {
        return m_manager->ShareLinkFromText(text, link, m_tool, 0, QString(), QString(), CGuid());
    });
    // The field then shows the path as the link reports it. If sharing gave no link, the typed
    // text stays for the user to correct.
    m_link->setText(m_tool->link() ? m_tool->link()->GetDisplayPath(false, false) : text);
}

void CDlgLinkToolProperties::finish(bool ok)
{
    // The outcome is settled once: a later call, such as one from the destructor, changes nothing.
    if (m_done)
        return;
    m_done = true;
    if (ok) {
        // Return can close the dialog with text still in the link field, so it is taken here
        // before the other fields are stored.
        takeLink();
        m_tool->name = m_name->text();
        m_tool->arguments = m_arguments->text();
        m_tool->initialFolder = m_folder->text();
        // With the default image selected an empty CGuid is stored, and an image chosen earlier in
        // the dialog is dropped.
        m_tool->image = m_ownImage->isChecked() ? m_image : CGuid();
    } else {
        // Only the link needs undoing, because name, arguments, folder and image are not written
        // before OK.
        m_tool->SetLink(m_opening.get());
    }
    // The opening link is released last, after SetLink has had the chance to give it back to the
    // tool.
    m_opening = nullptr;
}
