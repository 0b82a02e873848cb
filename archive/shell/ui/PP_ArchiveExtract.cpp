/*
 * Collects the target directory and password for an extraction; the extraction itself is done
 * elsewhere. OnInitDialog proposes a target and enables the password controls if needed,
 * OnKillActive copies the controls into the public members, and OnApply checks the target when the
 * sheet closes with OK. Callers set the directory, archive name and entries before the page is
 * shown and read the results afterwards.
 */
#include "archive/shell/ui/PP_ArchiveExtract.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/shell/ui/ArchiveShellExt.h"
#include "archive/shell/ui/ZipDecompressPage.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"
#include "strings/VrArchive.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using pf::loadString;

CPP_ArchiveExtract::CPP_ArchiveExtract()
    : CArchivePage(loadString(IDS_PAGE_GENERAL))
{
    setObjectName(QStringLiteral("227"));
}

void CPP_ArchiveExtract::OnInitDialog()
{
    // Equal values mean that the target is still empty or still the last proposal, so a new one is
    // made; a target preset by the caller or changed by the user is kept. Directory "/data" with
    // "set.zip" gives "/data/set", and "a.tar.gz" loses only ".gz". A name such as ".zip", whose
    // only dot comes first, stays whole.
    if (m_strTargetDirectory == m_strLastAutoTarget) {
        QString name = m_strArchiveName;
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            name.truncate(dot);
        m_strTargetDirectory = m_strLastAutoTarget
            = (m_strDirectory.endsWith(QLatin1Char('/')) ? m_strDirectory : m_strDirectory + QLatin1Char('/'))
            + name;
    }
    auto *grid = new QGridLayout(this);
    int row = 0;
    auto *icon = label(5061, QString());
    icon->setPixmap(ArchiveTypePixmap(m_strArchiveName));
    grid->addWidget(icon, row, 0, 2, 1);
    grid->addWidget(
        heading(5062, m_nMultiVolume ? loadString(IDS_MULTIVOLUME_HEADING) : QStringLiteral("Archive File")),
        row++, 1, 1, 2);
    grid->addWidget(label(1182, QStringLiteral("Directory:")), row, 1);
    grid->addWidget(pathLabel(5063, m_strDirectory), row++, 2);
    grid->addWidget(label(1183, QStringLiteral("Archive Name:")), row, 1);
    grid->addWidget(pathLabel(5064, m_strArchiveName), row++, 2);
    grid->addWidget(heading(5065, QStringLiteral("Password")), row++, 0, 1, 3);
    auto *info = label(5066,
        QStringLiteral(
            "Some files in the archive are encrypted. To extract this files the password is required."));
    info->setWordWrap(true);
    grid->addWidget(info, row++, 1, 1, 2);
    grid->addWidget(label(5067, QStringLiteral("Enter &Password:")), row, 1);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("5068"));
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_password, row++, 2);
    m_target = addTargetRow(grid, row, 5069, 5070, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);

    // Only the marked run at the start counts: an unmarked entry ends the walk.
    m_bHasEncrypted = false;
    if (m_pEntries)
        for (ALEntry *e = m_pEntries->GetFirstEntry(); e && e->GetMark(); e = e->GetNextEntry())
            if (e->GetEncrypted()) {
                m_bHasEncrypted = true;
                break;
            }
    FillTargetBox(m_target, m_strTargetDirectory);
    // The lookups are used without a null test, so these three widgets must keep their ids as
    // object names.
    for (int id : { 5066, 5067, 5068 })
        findChild<QWidget *>(QString::number(id))->setEnabled(m_bHasEncrypted);
    if (sheet())
        sheet()->SetTitle(loadString(IDS_TITLE_EXTRACT_FILES));
    addToolTips({ 5063, 5064, 5068, 5070 });
}

void CPP_ArchiveExtract::OnBrowse()
{
    // An empty answer leaves the present target as it is.
    const QString dir = BrowseArchiveTarget(this, comboText(m_target));
    if (dir.isEmpty())
        return;
    m_strTargetDirectory = dir;
    m_target->setEditText(dir);
    SetModified(true);
}

bool CPP_ArchiveExtract::OnKillActive()
{
    // The target box is created after the password field, so testing it covers both. Before
    // initialisation the members keep the caller's values.
    if (m_target) {
        m_strTargetDirectory = comboText(m_target);
        m_strPassword = m_password->text();
    }
    return true;
}

bool CPP_ArchiveExtract::OnApply(bool closing)
{
    // Only OK checks the target; a plain Apply goes straight to the base class.
    if (!closing)
        return CArchivePage::OnApply(closing);
    OnKillActive();
    // The check works on a copy, so the member takes the resulting path only once it has been
    // accepted. On refusal the sheet stays open with the text selected for retyping.
    QString target = m_strTargetDirectory;
    if (!CheckArchiveTarget(prompts(), this, m_strDirectory, target)) {
        if (m_target) {
            m_target->lineEdit()->selectAll();
            setFocusControl(m_target);
        }
        return false;
    }
    m_strTargetDirectory = target;
    if (m_target) {
        m_target->setEditText(target);
        // Reached only after the check, so refused paths do not enter the history.
        CArchiveShellExt::SavePathHistory(m_target, 2);
    }
    return CArchivePage::OnApply(closing);
}
