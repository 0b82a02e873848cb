#include "desktop/exchange/ui/ExportWizardPages.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "platform/ui/ControlId.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK;
constexpr unsigned kNext = CWP_PropertySheetEx::PSWIZB_NEXT;

// The layout of an ordinary page: the header band, then a padded body.
QVBoxLayout *headedBody(CWP_E_Common *page, CCtrlCaptionStatic *header)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 10);
    layout->addLayout(body, 1);
    return body;
}

QLabel *wrapped(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QRadioButton *radio(QWidget *parent, int id, const QString &text, const QString &tip)
{
    auto *button = new QRadioButton(text, parent);
    pf::ui::setControlId(button, id);
    button->setToolTip(tip);
    return button;
}

class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---- the welcome page

CWP_E_01_Start::CWP_E_01_Start()
    : CWP_E_Common(ExportPage::Start)
{
}

void CWP_E_01_Start::OnInitDialog()
{
    QWidget *area = whitePage();
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(16, 20, 16, 16);
    column->addWidget(makeWhiteTitle(5401, QStringLiteral("Welcome to the Export Wizard")));
    column->addSpacing(16);
    QLabel *text = wrapped(area,
        QStringLiteral(
            "Export Wizard helps you export all objects embedded in an Velunor Desktop desktop so you can "
            "either archive and/or share these Cabinets with other users."));
    pf::ui::setControlId(text, 5402);
    column->addWidget(text);
    column->addStretch(1);
    QLabel *hint = wrapped(area, QStringLiteral("Click Next to continue or Cancel to exit the wizard.?"));
    pf::ui::setControlId(hint, 5404);
    column->addWidget(hint);
}

bool CWP_E_01_Start::OnSetActive()
{
    setButtons(kNext);
    return true;
}

bool CWP_E_01_Start::OnKillActive()
{
    setButtons(kBack | kNext);
    return true;
}

// ---- the export file type

CWP_E_01a_SelFileType::CWP_E_01a_SelFileType()
    : CWP_E_Common(ExportPage::SelFileType)
{
}

void CWP_E_01a_SelFileType::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral("Select Export File Type\nYou can select one of specified bellow export file "
                           "types.")));
    body->addWidget(makeSectionLabel(IDC_LIST_LABEL, QStringLiteral("Select Export File Format:")));
    m_list = new QListWidget(this);
    pf::ui::setControlId(m_list, IDC_LIST);
    body->addWidget(m_list, 1);
    body->addWidget(makeSectionLabel(IDC_DESCRIPTION_LABEL, QStringLiteral("Description")));
    m_description = wrapped(this, QString());
    pf::ui::setControlId(m_description, IDC_DESCRIPTION);
    m_description->setMinimumHeight(3 * m_description->fontMetrics().lineSpacing());
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body->addWidget(m_description);
    const struct
    {
        const char *text;
        const char *description;
    } rows[] = {
        { "Desktop Export File", "Export selected desktop objects to Velunor Desktop Export File" },
        { "Tamrix Library File", "Export selected Cabinets, Drawers and Sections to Tamrix export File" },
        { "RSS Feed File", "Export selected Cabinets, Drawers and Sections to RSS Feed XML File" },
        { "OPML File", "Export selected Cabinets, Drawers and Sections to OPML File" },
    };
    for (int code = 0; code < 4; ++code) {
        auto *item = new QListWidgetItem(QString::fromLatin1(rows[code].text), m_list);
        item->setData(Qt::UserRole, code);
        m_descriptions << QString::fromLatin1(rows[code].description);
    }
    const int stored = m_pManager ? m_pManager->exportFileType() : 0;
    m_list->setCurrentRow(stored >= 0 && stored < 4 ? stored : 0);
    m_type = -1;
    OnSelChange();
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelChange(); });
}

void CWP_E_01a_SelFileType::OnSelChange()
{
    const QListWidgetItem *item = m_list->currentItem();
    const int type = item ? item->data(Qt::UserRole).toInt() : 0;
    if (type == m_type)
        return;
    m_type = type;
    m_description->setText(m_descriptions.value(type));
}

int CWP_E_01a_SelFileType::OnWizardNext()
{
    const int type = m_type < 0 ? 0 : m_type;
    if (m_pManager)
        m_pManager->SetExportFileType(type);
    return type == 0 ? ExportPage::SelWizardMode : ExportPage::SelCabinetsURL;
}

// ---- novice or expert

CWP_E_02_SelWizardMode::CWP_E_02_SelWizardMode()
    : CWP_E_Common(ExportPage::SelWizardMode)
{
}

void CWP_E_02_SelWizardMode::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral("Select Wizard Mode\nIf you are a first time user, select the Novice Mode , "
                           "if you have done this before select the expert mode.")));
    m_group = new QButtonGroup(this);
    QRadioButton *novice = radio(this, IDC_NOVICE, QStringLiteral("&Novice Mode"),
        QStringLiteral("Select this mode if you need help by preparing export tasks"));
    QRadioButton *expert = radio(this, IDC_EXPERT, QStringLiteral("&Expert Mode"),
        QStringLiteral("Select this mode if you are an experienced user and don't need extra help"));
    m_group->addButton(novice, 0);
    m_group->addButton(expert, 1);
    body->addWidget(novice);
    body->addWidget(wrapped(this,
        QStringLiteral(
            "Each step of the export is explained on its own page; the wizard leads you from the choice "
            "of objects to the export file.")));
    body->addSpacing(10);
    body->addWidget(expert);
    body->addWidget(wrapped(this,
        QStringLiteral("All choices on one tabbed page, where you can also build and keep templates of your "
                       "exports.")));
    body->addStretch(1);
    (m_pManager && m_pManager->exportWizardMode() != 0 ? expert : novice)->setChecked(true);
}

bool CWP_E_02_SelWizardMode::OnSetActive()
{
    setButtons(kNext);
    m_shown = m_group ? m_group->checkedId() : 0;
    return true;
}

int CWP_E_02_SelWizardMode::OnWizardNext()
{
    const int mode = m_group->checkedId();
    if (mode != m_shown && m_pManager)
        m_pManager->SetExportWizardMode(mode == 1 ? 1 : 0);
    return mode == 1 ? ExportPage::Expert : ExportPage::SelTemplate;
}

// ---- the template to start from

CWP_E_03_SelTemplate::CWP_E_03_SelTemplate()
    : CWP_E_Common(ExportPage::SelTemplate)
{
}

void CWP_E_03_SelTemplate::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral("Export/Novice Mode -  Template Selection\nPlease select a template from "
                           "the list below.")));
    body->addWidget(wrapped(this,
        QStringLiteral(
            "To streamline export tasks, a template manager pre-defines actions and stores them in "
            "template files.")));
    m_list = new CCtrlOXTreeEx(this);
    pf::ui::setControlId(m_list, IDC_LIST);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    body->addWidget(m_list, 1);
    body->addWidget(wrapped(
        this, QStringLiteral("If no other template is available, the default template will be chosen.")));
}

bool CWP_E_03_SelTemplate::OnSetActive()
{
    m_index = m_pManager ? m_pManager->selectedExportTemplate() : -1;
    FillList();
    return true;
}

void CWP_E_03_SelTemplate::FillList()
{
    if (m_list->columnCount() < 2) {
        m_list->setColumnCount(2);
        m_list->setHeaderLabels({ QStringLiteral("Template Name"), QStringLiteral("Description") });
        m_list->setColumnWidth(0, 200);
    }
    m_list->clear();
    auto addRow = [this](const QString &name, const QString &comment, int data, bool blue) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, name);
        item->setText(1, comment);
        item->setData(0, Qt::UserRole, data);
        item->setSizeHint(0, QSize(0, 17));
        if (blue)
            for (int c = 0; c < 2; ++c)
                item->setForeground(c, QColor(0, 0, 255));
        if ((data < 0 && m_index < 0) || (data >= 0 && data == m_index))
            m_list->setCurrentItem(item);
    };
    addRow(QStringLiteral("Default Template"),
        QStringLiteral("Select this item if you want use default import settings"), -1, true);
    const int count = m_pManager ? m_pManager->exportTemplateCount() : 0;
    for (int i = 0; i < count; ++i)
        addRow(m_pManager->exportTemplateAt(i)->GetName(), m_pManager->exportTemplateAt(i)->GetComment(), i,
            false);
    if (!m_list->currentItem())
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

int CWP_E_03_SelTemplate::OnWizardNext()
{
    WaitCursor wait;
    const QTreeWidgetItem *item = m_list->currentItem();
    const int chosen = item ? item->data(0, Qt::UserRole).toInt() : -1;
    if (chosen != m_index) {
        m_index = chosen;
        if (m_pManager)
            m_pManager->SelectExportTemplate(chosen);
    }
    if (m_index < 0 || !m_pManager || !m_pManager->workingExportTemplate().HasAnySelection()) {
        if (m_pManager)
            m_pManager->SetInstantExportMode(false);
        return ExportPage::SelCabinets;
    }
    return ExportPage::SelInstantExport;
}

// ---- export at once or go on

CWP_E_04_SelInstantExport::CWP_E_04_SelInstantExport()
    : CWP_E_Common(ExportPage::SelInstantExport)
{
}

void CWP_E_04_SelInstantExport::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral("Export - Step by step - Instant Export Selection\nYou can here immediately "
                           "start export or manually select objects for export.")));
    body->addWidget(wrapped(this,
        QStringLiteral(
            "By instant export objects to export will be selected automatically using settings from "
            "selected template. ")));
    m_group = new QButtonGroup(this);
    QRadioButton *start = radio(this, IDC_START, QStringLiteral("&Start export and exit Wizard"),
        QStringLiteral("Select this options if you will immediately start export"));
    QRadioButton *goOn = radio(this, IDC_GO_ON, QStringLiteral("&Go on with Wizard"),
        QStringLiteral(
            "Select this options if you will review objects selected for export in selected template "
            "or manually select objects for export"));
    m_group->addButton(start, 0);
    m_group->addButton(goOn, 1);
    body->addWidget(start);
    body->addWidget(goOn);
    body->addWidget(wrapped(this,
        QStringLiteral("If automatic object selection using selected template does not satisfy you, you can "
                       "continue the export wizard and modify selection manually.")));
    body->addStretch(1);
    (m_pManager && m_pManager->instantExportMode() ? start : goOn)->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (m_pManager)
            m_pManager->SetInstantExportMode(id == 0);
    });
}

int CWP_E_04_SelInstantExport::value() const
{
    return m_group ? m_group->checkedId() : 1;
}

bool CWP_E_04_SelInstantExport::OnSetActive()
{
    // The manager takes the page's choice when the two disagree.
    if (m_pManager && m_pManager->instantExportMode() != (value() == 0))
        m_pManager->SetInstantExportMode(value() == 0);
    return true;
}

int CWP_E_04_SelInstantExport::OnWizardNext()
{
    return m_pManager && m_pManager->instantExportMode() ? ExportPage::DestFile : ExportPage::SelCabinets;
}

int CWP_E_04_SelInstantExport::OnWizardBack()
{
    return ExportPage::SelTemplate;
}
