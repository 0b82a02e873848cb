/*
 * Shows which of seven archive types are registered to this program and which verb a double click
 * runs, and changes the registration on Apply. Two arrays carry the state: m_found is what was
 * registered at opening or at the last Apply, m_checked is what the boxes say now. Clicks only
 * update members and mark the page; the registration is touched when the page is applied, and only
 * where the two arrays differ.
 */
#include "archive/shell/ui/PP_Extensions.h"

#include "archive/shell/ArchiveRegistration.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

using namespace pf;
using pf::loadString;

namespace {
// Matched to typeRows by index, so a change of order must be made in both.
const char *const kBoxTexts[7] = { "&ZIP", "&ARJ", "&RAR", "&TAR", "&JAR", "&EAR", "&WAR" };
} // namespace

const std::array<CPP_Extensions::TypeRow, 7> &CPP_Extensions::typeRows()
{
    static const std::array<TypeRow, 7> rows { {
        { 1270, ".zip", "VelunorArchive.ZIP", 0x1 },
        { 1271, ".arj", "VelunorArchive.ARJ", 0x2 },
        { 1272, ".rar", "VelunorArchive.RAR", 0x4 },
        { 1273, ".tar", "VelunorArchive.TAR", 0x8 },
        { 1278, ".jar", "VelunorArchive.JAR", 0x40 },
        { 1279, ".ear", "VelunorArchive.EAR", 0x80 },
        { 1280, ".war", "VelunorArchive.WAR", 0x100 },
    } };
    return rows;
}

bool CPP_Extensions::IsAssociated(const TypeRow &row)
{
    return ArchiveRegistration::isExtensionOurs(QLatin1String(row.extension));
}

CPP_Extensions::CPP_Extensions()
    : CArchivePage(loadString(IDS_PAGE_FILE_ASSOCIATIONS))
{
    setObjectName(QStringLiteral("241"));
}

void CPP_Extensions::OnInitDialog()
{
    const auto &rows = typeRows();
    // Both arrays start equal, so a type the user leaves alone is neither registered nor released
    // later.
    for (size_t i = 0; i < rows.size(); ++i)
        m_checked[i] = m_found[i] = IsAssociated(rows[i]);
    // Only "explore", in any case, selects the viewer. Any other verb shows as the Extract dialog,
    // and an Apply that leaves that choice standing writes "open".
    m_nDoubleClick
        = ArchiveRegistration::defaultVerb().compare(QLatin1String("explore"), Qt::CaseInsensitive) == 0 ? 0
                                                                                                         : 1;

    auto *grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(heading(1274, QStringLiteral("Archive file types")), row++, 0, 1, 5);
    auto *intro = label(0,
        QStringLiteral(
            "Associate the following archive file types to make Velunor Archive the default application"));
    intro->setWordWrap(true);
    grid->addWidget(intro, row++, 1, 1, 4);
    // Two rows of boxes in the order of the dialog: ARJ RAR TAR / ZIP JAR EAR WAR.
    const int order[7] = { 1, 2, 3, 0, 4, 5, 6 };
    // Here k is the place on the page and i the row of the type table: k = 3 gives i = 0, so ZIP
    // starts the second row at column 1, and k = 4 puts JAR at column 2.
    for (int k = 0; k < 7; ++k) {
        const int i = order[k];
        auto *box = new QCheckBox(QLatin1String(kBoxTexts[i]), this);
        box->setObjectName(QString::number(rows[size_t(i)].control));
        box->setChecked(m_checked[size_t(i)]);
        // Stored by type, not by place, so that readValues and OnApply can use one index for
        // boxes, states and bits.
        m_boxes[size_t(i)] = box;
        grid->addWidget(box, row + (k < 3 ? 0 : 1), 1 + (k < 3 ? k : k - 3));
        // The clicked signal comes from the user and not from setChecked, so setting the boxes up
        // does not mark the page.
        connect(box, &QCheckBox::clicked, this, [this] {
            readValues();
            m_bChanged = true;
            SetModified(true);
        });
    }
    row += 2;
    grid->addWidget(
        heading(1277, QStringLiteral("Default action by double-clicking on a archive file")), row++, 0, 1, 5);
    auto *note = label(0,
        QStringLiteral("The following options become available if any kind of archive type is associated "
                       "with Velunor Archive"));
    note->setWordWrap(true);
    grid->addWidget(note, row++, 1, 1, 4);
    m_view = new QRadioButton(QStringLiteral("View compressed files within Velunor Archive Viewer"), this);
    m_view->setObjectName(QStringLiteral("1275"));
    m_extract = new QRadioButton(QStringLiteral("Open \"Extract\" Dialog to extract files"), this);
    m_extract->setObjectName(QStringLiteral("1276"));
    auto *group = new QButtonGroup(this);
    group->addButton(m_view, 0);
    group->addButton(m_extract, 1);
    (m_nDoubleClick == 0 ? m_view : m_extract)->setChecked(true);
    grid->addWidget(m_view, row++, 1, 1, 4);
    grid->addWidget(m_extract, row++, 1, 1, 4);
    for (QRadioButton *b : { m_view, m_extract })
        connect(b, &QRadioButton::clicked, this, [this] {
            readValues();
            m_bChanged = true;
            SetModified(true);
        });
    grid->setColumnMinimumWidth(0, 12);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);
    addToolTips({ 1271, 1272, 1273, 1270, 1278, 1279, 1280, 1275, 1276 });
}

// Before OnInitDialog has built the controls the pointers are null and the members keep their
// values.
void CPP_Extensions::readValues()
{
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i])
            m_checked[i] = m_boxes[i]->isChecked();
    if (m_extract)
        m_nDoubleClick = m_extract->isChecked() ? 1 : 0;
}

bool CPP_Extensions::OnApply(bool closing)
{
    if (!m_bChanged)
        return CArchivePage::OnApply(closing);
    readValues();
    // The verb is written on any change to the page, even if only a box was clicked.
    ArchiveRegistration::setDefaultVerb(
        m_nDoubleClick == 1 ? QStringLiteral("open") : QStringLiteral("explore"));
    u32 add = 0;
    u32 remove = 0;
    const auto &rows = typeRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // A box that was ticked and unticked again lands in neither mask. With ZIP released and
        // RAR and TAR newly ticked, remove is 0x1 and add is 0x4 | 0x8 = 0xC.
        if (m_checked[i] && !m_found[i])
            add |= rows[i].bit;
        else if (!m_checked[i] && m_found[i])
            remove |= rows[i].bit;
    }
    // Every user registers per user here; the calls tell the change bus themselves.
    if (add)
        ArchiveRegistration::registerFileExtensions(add, false, true);
    if (remove)
        ArchiveRegistration::unregisterFileExtensions(remove, true);
    // The applied state becomes the new baseline. Without this, a type ticked, applied and then
    // unticked would match the old state and stay registered.
    m_found = m_checked;
    m_bChanged = false;
    return CArchivePage::OnApply(closing);
}
