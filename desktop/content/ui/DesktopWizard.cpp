#include "desktop/content/ui/DesktopWizard.h"

#include "desktop/states/ui/CtrlObjectListCtrl.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/content/ui/PlaceLists.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/ImageStatic.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/VrLooks.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using pf::StringTable;

namespace {

constexpr int StartPage = 27149;
constexpr int NewSectionPage = 27150;
constexpr int NewDrawerPage = 27151;
constexpr int NextStepPage = 27152;
// The section list's tool buttons.
constexpr int kPropertiesTool = 51318, kDeleteTool = 51319;

// The page's own header: a bold first line over the page's width.
QLabel *header(QWidget *page, int id, int textId, QVBoxLayout *layout)
{
    auto *label = new QLabel(StringTable::text(textId), page);
    pf::ui::setControlId(label, id);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 2);
    label->setFont(font);
    layout->addWidget(label);
    return label;
}

void showBox(QWidget *window, int textId, int titleId, unsigned icon)
{
    pf::ui::messageBox(window, StringTable::text(textId), StringTable::text(titleId), pf::ui::MB_OK | icon);
}

} // namespace

CDRWP_Common::CDRWP_Common(int templateId, CZRO_CabinetManager *cabinets)
    : WizardPage(StringTable::text(IDS_WIZ_TITLE))
    , m_cabinets(cabinets)
{
    pf::ui::setControlId(this, templateId);
}

CZRO_Cabinet *CDRWP_Common::cabinet() const
{
    return dynamic_cast<CZRO_Cabinet *>(m_cabinets->FindChildByGuid(m_cabinets->wizardCabinet()));
}

CZRO_Drawer *CDRWP_Common::drawer() const
{
    CZRO_Cabinet *c = cabinet();
    return c ? dynamic_cast<CZRO_Drawer *>(c->FindChildByGuid(m_cabinets->wizardDrawer())) : nullptr;
}

void CDRWP_Common::tip(QWidget *control, int textId)
{
    control->setToolTip(StringTable::text(textId));
}

CDRWP_01_Start::CDRWP_01_Start(CZRO_CabinetManager *cabinets)
    : CDRWP_Common(StartPage, cabinets)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(StringTable::text(IDS_WIZ_START_TITLE), this);
    pf::ui::setControlId(title, 2565);
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(25);
    title->setFont(big);
    title->setStyleSheet(QStringLiteral("color: #0000c0"));
    layout->addWidget(title);
    layout->addStretch();
    auto *next = new QLabel(StringTable::text(IDS_WIZ_START_NEXT), this);
    pf::ui::setControlId(next, 2568);
    QFont bold(QStringLiteral("Arial"));
    bold.setWeight(QFont::DemiBold);
    bold.setPixelSize(QFontInfo(font()).pixelSize() + 2);
    next->setFont(bold);
    next->setStyleSheet(QStringLiteral("color: #0000c0"));
    layout->addWidget(next);
}

bool CDRWP_01_Start::OnSetActive()
{
    sheet()->SetWizButtons(CWP_PropertySheetEx::PSWIZB_NEXT);
    return true;
}

CDRWP_02_NewDrawer::CDRWP_02_NewDrawer(CZRO_CabinetManager *cabinets)
    : CDRWP_Common(NewDrawerPage, cabinets)
{
    auto *layout = new QVBoxLayout(this);
    header(this, 2569, IDS_WIZ_DRAWER_HEADER, layout);
    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    pf::ui::setControlId(m_name, 2570);
    tip(m_name, IDS_WIZ_TIP_NAME);
    m_tooltip = new QLineEdit(this);
    pf::ui::setControlId(m_tooltip, 2571);
    tip(m_tooltip, IDS_WIZ_TIP_TOOLTIP);
    m_comment = new QPlainTextEdit(this);
    pf::ui::setControlId(m_comment, 2572);
    m_comment->setTabChangesFocus(true);
    tip(m_comment, IDS_WIZ_TIP_COMMENT);
    form->addRow(StringTable::text(IDS_WIZ_NAME), m_name);
    form->addRow(StringTable::text(IDS_WIZ_TOOLTIP), m_tooltip);
    form->addRow(StringTable::text(IDS_WIZ_COMMENT), m_comment);
    layout->addLayout(form);
    auto *icons = new QHBoxLayout;
    m_useDefault = new QCheckBox(StringTable::text(IDS_WIZ_DEFAULT_ICON), this);
    pf::ui::setControlId(m_useDefault, 2305);
    tip(m_useDefault, IDS_WIZ_TIP_DEFAULT_ICON);
    auto *store = dynamic_cast<CZR_Images *>(CZRO_BaseObject::iconStore());
    m_small = new CImageStatic(true, this);
    pf::ui::setControlId(m_small, 2573);
    m_large = new CImageStatic(false, this);
    pf::ui::setControlId(m_large, 2574);
    tip(m_small, IDS_WIZ_TIP_SMALL_ICON);
    tip(m_large, IDS_WIZ_TIP_LARGE_ICON);
    for (CImageStatic *icon : { m_small, m_large }) {
        icon->m_pStore = store;
        icon->setFixedSize(icon == m_small ? QSize(20, 20) : QSize(36, 36));
    }
    m_iconButton = new QPushButton(StringTable::text(IDS_WIZ_ICON), this);
    pf::ui::setControlId(m_iconButton, 2575);
    icons->addWidget(m_useDefault);
    icons->addStretch();
    icons->addWidget(m_small);
    icons->addWidget(m_large);
    icons->addWidget(m_iconButton);
    layout->addLayout(icons);
    connect(m_useDefault, &QCheckBox::toggled, this, [this] { showIcons(); });
    connect(m_iconButton, &QPushButton::clicked, this, [this] { chooseIcon(); });
}

CGuid CDRWP_02_NewDrawer::templateIcon() const
{
    CZRO_TemplateManager *templates = contentOf(m_cabinets).templates;
    CZRO_Drawer *model = templates ? templates->GetNewObjectTemplateChild() : nullptr;
    return model ? model->GetIconGuid() : CGuid();
}

void CDRWP_02_NewDrawer::OnInitDialog()
{
    CZRO_TemplateManager *templates = contentOf(m_cabinets).templates;
    CZRO_Drawer *model = templates ? templates->GetNewObjectTemplateChild() : nullptr;
    m_useDefault->setChecked(!model || model->GetUseDefaultIcon());
    if (!m_useDefault->isChecked())
        m_icon = templateIcon();
    showIcons();
}

bool CDRWP_02_NewDrawer::OnSetActive()
{
    sheet()->SetWizButtons(CWP_PropertySheetEx::PSWIZB_NEXT);
    m_name->setFocus();
    return true;
}

void CDRWP_02_NewDrawer::showIcons()
{
    const bool useDefault = m_useDefault->isChecked();
    m_iconButton->setEnabled(!useDefault);
    CGuid shown = m_icon;
    if (useDefault) {
        CZRO_TemplateManager *templates = contentOf(m_cabinets).templates;
        CZRO_Drawer *model = templates ? templates->GetNewObjectTemplateChild() : nullptr;
        shown = model ? model->GetDefaultIconGuid() : CGuid();
    }
    m_small->SetImage(shown, false);
    m_large->SetImage(shown, false);
}

void CDRWP_02_NewDrawer::chooseIcon()
{
    QWidget *focus = focusWidget();
    if (::chooseIcon(this, StringTable::text(IDS_SELECT_IMAGE_TITLE), &m_icon))
        showIcons();
    if (focus)
        focus->setFocus();
}

int CDRWP_02_NewDrawer::OnWizardNext()
{
    m_forward = true;
    return 0;
}

int CDRWP_02_NewDrawer::OnWizardBack()
{
    m_forward = false;
    return 0;
}

bool CDRWP_02_NewDrawer::OnKillActive()
{
    if (!m_forward)
        return true;
    m_forward = false;
    CZRO_Cabinet *target = cabinet();
    const QString name = m_name->text().trimmed();
    int problem = 0;
    if (name.isEmpty())
        problem = IDS_WIZ_NAME_EMPTY;
    else if (target && target->FindChildByName(name))
        problem = IDS_WIZ_NAME_TAKEN;
    if (problem) {
        showBox(window(), problem, IDS_WIZ_ERROR_TITLE, pf::ui::MB_ICONERROR);
        m_name->setFocus();
        return false;
    }
    // A cabinet at its drawer limit has told the user; the page stays.
    const bool useDefault = m_useDefault->isChecked();
    CZRO_Drawer *made = target ? target->AddNewDrawer(INSERT_LAST, name, name, m_tooltip->text(),
                            m_comment->toPlainText(), useDefault ? CGuid() : m_icon, window())
                               : nullptr;
    if (!made) {
        m_name->setFocus();
        return false;
    }
    made->SetUseDefaultIcon(useDefault);
    m_cabinets->setWizardDrawer(made->objectGuid());
    m_cabinets->setWizardSection(CGuid());
    m_name->clear();
    m_tooltip->clear();
    m_comment->clear();
    m_icon = templateIcon();
    showIcons();
    return true;
}

CDRWP_03_NewSection::CDRWP_03_NewSection(CZRO_CabinetManager *cabinets)
    : CDRWP_Common(NewSectionPage, cabinets)
{
    auto *layout = new QVBoxLayout(this);
    header(this, 2576, IDS_WIZ_SECTION_HEADER, layout);
    auto *row = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *tree = new QLabel(StringTable::text(IDS_WIZ_TREE_GROUP), this);
    pf::ui::setControlId(tree, 2577);
    left->addWidget(tree);
    if (const auto &make = contentOf(m_cabinets).ui.folderPicker) {
        m_picker = make(this, nullptr, [this](const pf::u8 *list) {
            if (m_add)
                m_add->setEnabled(list != nullptr);
        });
    }
    if (QWidget *frame = m_picker ? m_picker->frame() : nullptr) {
        frame->setMinimumWidth(200);
        left->addWidget(frame, 1);
    } else {
        left->addStretch();
    }
    row->addLayout(left, 1);
    auto *arrows = new QVBoxLayout;
    arrows->addStretch();
    m_add = new QPushButton(QStringLiteral(">>"), this);
    pf::ui::setControlId(m_add, 2580);
    m_remove = new QPushButton(QStringLiteral("<<"), this);
    pf::ui::setControlId(m_remove, 2581);
    arrows->addWidget(m_add);
    arrows->addWidget(m_remove);
    arrows->addStretch();
    row->addLayout(arrows);
    auto *right = new QVBoxLayout;
    auto *caption = new QHBoxLayout;
    auto *sections = new QLabel(StringTable::text(IDS_WIZ_SECTIONS_GROUP), this);
    pf::ui::setControlId(sections, 2578);
    caption->addWidget(sections, 1);
    m_properties = new QToolButton(this);
    pf::ui::setControlId(m_properties, kPropertiesTool);
    m_properties->setText(QStringLiteral("P"));
    m_properties->setToolTip(StringTable::text(IDS_WIZ_PROPERTIES));
    m_properties->setAutoRaise(true);
    m_delete = new QToolButton(this);
    pf::ui::setControlId(m_delete, kDeleteTool);
    m_delete->setText(QStringLiteral("X"));
    m_delete->setToolTip(StringTable::text(IDS_WIZ_DELETE));
    m_delete->setAutoRaise(true);
    caption->addWidget(m_properties);
    caption->addWidget(m_delete);
    right->addLayout(caption);
    m_list = new CCtrlObjectListCtrl(this);
    pf::ui::setControlId(m_list, 2582);
    m_list->setHeaderLabels(
        { StringTable::text(IDS_SKIN_CABINETS_POS), StringTable::text(IDS_WIZ_SECTION_COLUMN) });
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    right->addWidget(m_list, 1);
    row->addLayout(right, 1);
    layout->addLayout(row, 1);
    auto *note = new QLabel(StringTable::text(IDS_WIZ_SECTION_NOTE), this);
    pf::ui::setControlId(note, 2583);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #ff0000"));
    layout->addWidget(note);

    connect(m_add, &QPushButton::clicked, this, [this] { addFolder(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(m_delete, &QToolButton::clicked, this, [this] { removeSelected(); });
    connect(m_properties, &QToolButton::clicked, this, [this] { showProperties(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { showProperties(); });
}

bool CDRWP_03_NewSection::OnSetActive()
{
    sheet()->SetWizButtons(CWP_PropertySheetEx::PSWIZB_NEXT);
    fillList();
    m_list->setFocus();
    return true;
}

bool CDRWP_03_NewSection::OnKillActive()
{
    CZRO_Section *s = selectedSection();
    m_cabinets->setWizardSection(s ? s->objectGuid() : CGuid());
    return true;
}

void CDRWP_03_NewSection::fillList()
{
    m_list->clear();
    CZRO_Drawer *d = drawer();
    m_list->setParentObject(d);
    if (!d)
        return;
    QTreeWidgetItem *chosen = nullptr;
    for (CZRO_BaseObject *child : d->children()) {
        QTreeWidgetItem *item = addRow(child);
        if (child->objectGuid() == m_cabinets->wizardSection())
            chosen = item;
    }
    if (!chosen)
        chosen = m_list->topLevelItem(0);
    m_list->setCurrentItem(chosen);
    m_list->resizeColumnToContents(1);
}

QTreeWidgetItem *CDRWP_03_NewSection::addRow(CZRO_BaseObject *section)
{
    const int position = m_list->parentObject() ? m_list->parentObject()->IndexOfChild(section) + 1 : 0;
    QTreeWidgetItem *item
        = m_list->addObject(section, { QString::number(position), section->GetDisplayName() });
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    item->setIcon(1, placelist::objectIcon(section));
    item->setData(0, Qt::UserRole, section->objectGuid().Format());
    return item;
}

CZRO_Section *CDRWP_03_NewSection::selectedSection() const
{
    CZRO_Drawer *d = drawer();
    QTreeWidgetItem *item = m_list->currentItem();
    if (!d || !item)
        return nullptr;
    return dynamic_cast<CZRO_Section *>(
        d->FindChildByGuid(CGuid::ParseText(item->data(0, Qt::UserRole).toString()).value_or(CGuid())));
}

void CDRWP_03_NewSection::addFolder()
{
    CZRO_Drawer *d = drawer();
    CZRO_TemplateManager *templates = contentOf(m_cabinets).templates;
    CZRO_Section *model = templates ? templates->GetSectionTemplate(false) : nullptr;
    if (!d || !model || (!m_picker && !contentOf(m_cabinets).ui.chooseItem))
        return;
    // The picker beside the list gives the folder; without one the chooser asks.
    const pf::shell::IdList folder
        = m_picker ? m_picker->chosenFolder() : contentOf(m_cabinets).ui.chooseItem(this, nullptr, false);
    if (folder.isNull())
        return;
    std::unique_ptr<CZRO_BaseObject> cloned(model->Clone());
    auto *clone = dynamic_cast<CZRO_Section *>(cloned.get());
    if (!clone)
        return;
    clone->SetLinkFromPidl(folder.data(), false);
    CZRO_BaseObject *last = d->children().empty() ? nullptr : d->children().back();
    // A drawer at its section limit has told the user; nothing is added.
    CZRO_Section *made = d->InsertSection(INSERT_LAST, clone, nullptr, CZRO_Drawer::noNotify, window());
    if (!made)
        return;
    made->AutoRenameCaption(true);
    made->AutoRenameName(true);
    made->AutoRenameTooltip(true);
    d->NotifyViews(12, qintptr(made), last ? qintptr(last) : qintptr(INSERT_FIRST));
    m_list->setCurrentItem(addRow(made));
    m_list->resizeColumnToContents(1);
}

void CDRWP_03_NewSection::removeSelected()
{
    CZRO_Drawer *d = drawer();
    if (!d)
        return;
    if (m_list->topLevelItemCount() == 1) {
        showBox(window(), IDS_WIZ_LAST_SECTION, IDS_WIZ_WARNING_TITLE, pf::ui::MB_ICONINFORMATION);
        return;
    }
    CZRO_Section *s = selectedSection();
    if (!s)
        return;
    if (s->isHome()) {
        showBox(window(), IDS_WIZ_HOME_SECTION, IDS_WIZ_WARNING_TITLE, pf::ui::MB_ICONINFORMATION);
        return;
    }
    // The drawer asks "Delete %s?" and refuses its last section.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (!d->DeleteChild(s))
        return;
    delete m_list->takeTopLevelItem(row);
    // The sections after it moved up one place.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *item = m_list->topLevelItem(i))
            item->setText(0, QString::number(d->IndexOfChild(CCtrlObjectListCtrl::objectOf(item)) + 1));
    m_list->setCurrentItem(m_list->topLevelItem(qMax(0, row - 1)));
    m_list->resizeColumnToContents(1);
}

void CDRWP_03_NewSection::showProperties()
{
    CZRO_Section *s = selectedSection();
    if (!s || !contentOf(m_cabinets).ui.showObjectManager)
        return;
    contentOf(m_cabinets)
        .ui.showObjectManager(window(), m_cabinets, s, -1, -1, StringTable::text(IDS_CUSTOMIZE_SECTION),
            omflag::TreeShown | omflag::Modal);
    if (QTreeWidgetItem *item = m_list->currentItem()) {
        item->setText(1, s->GetDisplayName());
        item->setIcon(1, placelist::objectIcon(s));
    }
    m_list->setFocus();
}

void CDRWP_03_NewSection::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
        removeSelected();
        return;
    }
    if (event->key() == Qt::Key_P && mods == Qt::ControlModifier) {
        showProperties();
        return;
    }
    CDRWP_Common::keyPressEvent(event);
}

CDRWP_04_NextStep::CDRWP_04_NextStep(CZRO_CabinetManager *cabinets)
    : CDRWP_Common(NextStepPage, cabinets)
{
    auto *layout = new QVBoxLayout(this);
    header(this, 2589, IDS_WIZ_NEXT_HEADER, layout);
    m_goBack = new QRadioButton(StringTable::text(IDS_WIZ_GO_BACK), this);
    pf::ui::setControlId(m_goBack, 2590);
    tip(m_goBack, IDS_WIZ_TIP_GO_BACK);
    m_exit = new QRadioButton(StringTable::text(IDS_WIZ_EXIT), this);
    pf::ui::setControlId(m_exit, 2591);
    tip(m_exit, IDS_WIZ_TIP_EXIT);
    layout->addWidget(m_goBack);
    layout->addWidget(m_exit);
    layout->addStretch();
    m_exit->setChecked(true);
    for (QRadioButton *r : { m_goBack, m_exit })
        connect(r, &QRadioButton::toggled, this, [this] { choiceChanged(); });
}

bool CDRWP_04_NextStep::OnSetActive()
{
    m_exit->setChecked(true);
    choiceChanged();
    return true;
}

void CDRWP_04_NextStep::choiceChanged()
{
    if (sheet())
        sheet()->SetWizButtons(
            m_goBack->isChecked() ? CWP_PropertySheetEx::PSWIZB_NEXT : CWP_PropertySheetEx::PSWIZB_FINISH);
}

int CDRWP_04_NextStep::OnWizardNext()
{
    // Back to the New Drawer page for another drawer.
    return 1;
}

void runDesktopWizard(CZRO_CabinetManager *cabinets, QWidget *parent)
{
    CWP_PropertySheetEx sheet(StringTable::text(IDS_WIZ_TITLE), parent);
    sheet.AddPage(new CDRWP_01_Start(cabinets));
    sheet.AddPage(new CDRWP_02_NewDrawer(cabinets));
    sheet.AddPage(new CDRWP_03_NewSection(cabinets));
    sheet.AddPage(new CDRWP_04_NextStep(cabinets));
    sheet.DoModal();
}
