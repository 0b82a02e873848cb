/*
 * Edits the general defaults for archives (temporary folder, action on adding, compression and
 * volumes) and opens the preferences sheet that holds this page. Settings are loaded into members
 * and from there into the controls; user input travels back through readValues, and updateControls
 * then enables or fills the dependent boxes. The temporary path is checked in OnKillActive, while
 * OnApply stores the values and the path history. The history is kept in the registry, apart from
 * the other settings.
 */
#include "archive/shell/ui/PP_Preferences.h"

#include "archive/shell/ArchiveSettings.h"
#include "archive/shell/ui/PP_About.h"
#include "archive/shell/ui/PP_ArchiveViewProperty.h"
#include "archive/shell/ui/PP_Extensions.h"
#include "archive/shell/ui/ZipDecompressPage.h"
#include "platform/fs/Folders.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryValue.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"
#include "strings/VrArchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace pf;
using pf::loadString;

namespace {
// The history lives under the normal product key in portable mode too.
const QString kTempPathHistory = QStringLiteral("Software\\Corvana\\Velunor Archive\\History\\TempPath");
} // namespace

CPP_Preferences::CPP_Preferences()
    : CArchivePage(loadString(IDS_PAGE_GENERAL))
{
    setObjectName(QStringLiteral("221"));
}

// Falls back to Qt's temporary folder when the platform layer names none.
QString CPP_Preferences::SystemTempPath()
{
    QString dir = fs::tempFolder();
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

// Replaces the box's items with the stored paths and returns how many there are. If the key cannot
// be opened the box is left without items and the result is 0, which OnInitDialog uses to add the
// current path instead.
int CPP_Preferences::LoadTempPathHistory(QComboBox *box)
{
    box->clear();
    RegistryKey key;
    if (Registry::program().openKey(RegistryRoot::CurrentUser, kTempPathHistory, RegistryAccess::Read, &key)
        != 0)
        return 0;
    // The names are numbered from 1 without gaps: if Path_3 is missing or not a string, reading
    // stops there and a Path_4 is not seen.
    for (int i = 1;; ++i) {
        const QString name = QStringLiteral("Path_%1").arg(i);
        RegistryValue value;
        if (key.queryValue(name, &value) != 0 || value.type != REG_SZ)
            break;
        box->addItem(value.text());
    }
    return box->count();
}

// Writes the shown path first and the box's other items after it. The items are read from the box
// itself, so this must run before the list is reloaded. An empty path leaves the stored history
// alone.
void CPP_Preferences::SaveTempPathHistory(QComboBox *box)
{
    const QString text = comboText(box);
    if (text.isEmpty())
        return;
    RegistryKey key;
    if (Registry::program().createKey(RegistryRoot::CurrentUser, kTempPathHistory, &key) != 0)
        return;
    key.setString(QStringLiteral("Path_1"), text);
    int n = 2;
    // At most ten paths are written. Items equal to the first path, ignoring case, are skipped:
    // with the items C, A, B and the text A, the result is Path_1 = A, Path_2 = C, Path_3 = B.
    for (int i = 0; i < box->count() && n <= 10; ++i) {
        const QString item = box->itemText(i);
        if (item.compare(text, Qt::CaseInsensitive) == 0)
            continue;
        key.setString(QStringLiteral("Path_%1").arg(n++), item);
    }
}

void CPP_Preferences::OnInitDialog()
{
    CArchiveSettings s;
    const u32 action = s.GetDefaultAction();
    // The stored action packs two values: the low byte is the index in the action list and bit 28
    // is the confirmation box. 0x10000002 means "Add new files only" with confirmation. An index
    // past 4 falls back to the first entry.
    m_nAction = int(action & 0xFF);
    if (m_nAction > 4)
        m_nAction = 0;
    m_nConfirm = (action >> 28) & 1;
    m_nMethod = int(s.GetCompressionMethod());
    // A stored value too large for an int turns negative in the cast, so both ends are tested
    // before it is used as a list index.
    if (m_nMethod < 0 || m_nMethod > 2)
        m_nMethod = 0;
    m_nFullPath = s.GetSaveFullPath() != 0;
    m_nSelfExtracting = s.GetSelfExtracting() != 0;
    m_nMultiVolume = s.GetMultivolume() != 0;
    m_nVolumeSize = int(s.GetMultivolumeSize());
    // This setting has no control on the page; it is kept so that OnApply writes back the value
    // read here.
    m_nDeleteSource = s.GetDeleteSource();
    m_nUseSystemTemp = 0;
    m_strTempPath = s.GetPreviewTempPath();
    if (m_strTempPath.isEmpty())
        m_strTempPath = SystemTempPath();
    m_strVolumeSize = QString::number(m_nVolumeSize);

    auto *grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(heading(4017, QStringLiteral("Temporary File Path")), row++, 0, 1, 3);
    m_useSystem = new QCheckBox(QStringLiteral("&Use System Temporary Path"), this);
    m_useSystem->setObjectName(QStringLiteral("4018"));
    grid->addWidget(m_useSystem, row++, 1, 1, 2);
    auto *pathLabel = label(0, QStringLiteral("&Path:"));
    grid->addWidget(pathLabel, row, 1);
    auto *line = new QHBoxLayout;
    m_path = new QComboBox(this);
    m_path->setObjectName(QStringLiteral("4003"));
    makeEditable(m_path);
    // Pressing Enter in the box must not add an item, because SaveTempPathHistory would store it
    // with the history.
    m_path->setInsertPolicy(QComboBox::NoInsert);
    fitPathBox(m_path);
    pathLabel->setBuddy(m_path);
    line->addWidget(m_path, 1);
    line->addWidget(browseButton());
    grid->addLayout(line, row++, 2);

    grid->addWidget(
        heading(4019, QStringLiteral("Default &Action by adding files to existing archive")), row++, 0, 1, 3);
    m_action = new QComboBox(this);
    m_action->setObjectName(QStringLiteral("1216"));
    // The position in this list is the number that is saved, so reordering or inserting entries
    // would change the meaning of settings already stored.
    m_action->addItems(
        { QStringLiteral("Create new archive file"), QStringLiteral("Add new and replace existing files"),
            QStringLiteral("Add new files only"), QStringLiteral("Add new and refresh existing files"),
            QStringLiteral("Replace existing files only") });
    grid->addWidget(m_action, row++, 1, 1, 2);
    m_confirm = new QCheckBox(QStringLiteral("&Confirm replacement"), this);
    m_confirm->setObjectName(QStringLiteral("1264"));
    grid->addWidget(m_confirm, row++, 1, 1, 2);

    grid->addWidget(heading(4016, QStringLiteral("Default Property Settings")), row++, 0, 1, 3);
    auto *methodLabel = label(0, QStringLiteral("Compression &method:"));
    grid->addWidget(methodLabel, row, 1);
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("4005"));
    // Saved by position as well: 0 is "Normal", 1 "Best Speed" and 2 "Best Compression".
    m_method->addItems(
        { QStringLiteral("Normal"), QStringLiteral("Best Speed"), QStringLiteral("Best Compression") });
    methodLabel->setBuddy(m_method);
    grid->addWidget(m_method, row++, 2);
    m_fullPath
        = new QCheckBox(QStringLiteral("Store &full path (without drive letter in archive file)"), this);
    m_fullPath->setObjectName(QStringLiteral("4012"));
    grid->addWidget(m_fullPath, row++, 1, 1, 2);
    m_sfx = new QCheckBox(QStringLiteral("Create &self extracting archive file"), this);
    m_sfx->setObjectName(QStringLiteral("4007"));
    grid->addWidget(m_sfx, row++, 1, 1, 2);
    m_multi = new QCheckBox(QStringLiteral("Create multiple &Volumes"), this);
    m_multi->setObjectName(QStringLiteral("4008"));
    grid->addWidget(m_multi, row++, 1, 1, 2);
    auto *volumeLabel = label(0, QStringLiteral("Volume Si&ze (KBytes):"));
    grid->addWidget(volumeLabel, row, 1);
    m_volume = new QComboBox(this);
    m_volume->setObjectName(QStringLiteral("4009"));
    makeEditable(m_volume);
    m_volume->setInsertPolicy(QComboBox::NoInsert);
    m_volume->addItems({ QStringLiteral("2048"), QStringLiteral("1440"), QStringLiteral("1200"),
        QStringLiteral("1024"), QStringLiteral("720"), QStringLiteral("360"), QStringLiteral("100") });
    volumeLabel->setBuddy(m_volume);
    grid->addWidget(m_volume, row++, 2);
    grid->setColumnMinimumWidth(0, 12);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);

    // Into the controls.
    m_useSystem->setChecked(m_nUseSystemTemp);
    m_action->setCurrentIndex(m_nAction);
    m_confirm->setChecked(m_nConfirm);
    m_method->setCurrentIndex(m_nMethod);
    m_fullPath->setChecked(m_nFullPath);
    m_sfx->setChecked(m_nSelfExtracting);
    m_multi->setChecked(m_nMultiVolume);
    m_volume->setEditText(m_strVolumeSize);
    // Without a history the current path becomes the only item. The edit text is set afterwards,
    // because adding items can change it and the saved path need not be the first in the history.
    if (LoadTempPathHistory(m_path) == 0)
        m_path->addItem(m_strTempPath);
    m_path->setEditText(m_strTempPath);
    updateControls();

    // The signals are connected once the controls are filled. In the handlers readValues must come
    // before updateControls, which decides by the members and not by the controls.
    for (QCheckBox *box : { m_useSystem, m_confirm, m_fullPath, m_sfx, m_multi })
        connect(box, &QCheckBox::clicked, this, [this] {
            readValues();
            updateControls();
            changed();
        });
    for (QComboBox *box : { m_method, m_action, m_volume, m_path })
        connect(box, &QComboBox::activated, this, [this] {
            readValues();
            updateControls();
            changed();
        });
    // Typing only marks the page; the text itself is picked up by the next readValues.
    connect(m_path->lineEdit(), &QLineEdit::textEdited, this, [this] { changed(); });
    // Checked when the field is left or Enter is pressed, not at each key, so a half typed number
    // is not replaced under the user's hands.
    connect(m_volume->lineEdit(), &QLineEdit::editingFinished, this, [this] { onVolumeSizeEdited(); });
    addToolTips({ 4018, 4003, 1216, 1264, 4005, 4012, 4007, 4008, 4009 });
}

void CPP_Preferences::changed()
{
    m_bChanged = true;
    SetModified(true);
}

// Takes the controls' state into the members. OnInitDialog creates all the controls together, so
// the test of one pointer tells whether any of them exist.
void CPP_Preferences::readValues()
{
    if (!m_useSystem)
        return;
    m_nUseSystemTemp = m_useSystem->isChecked();
    m_nAction = m_action->currentIndex();
    m_nConfirm = m_confirm->isChecked();
    m_nMethod = m_method->currentIndex();
    m_nFullPath = m_fullPath->isChecked();
    m_nSelfExtracting = m_sfx->isChecked();
    m_nMultiVolume = m_multi->isChecked();
    m_strVolumeSize = comboText(m_volume);
    m_strTempPath = comboText(m_path);
}

void CPP_Preferences::updateControls()
{
    m_path->setEnabled(!m_nUseSystemTemp);
    // The typed path is overwritten by the system folder, and turning the option off again leaves
    // that folder in the box for the user to edit.
    if (m_nUseSystemTemp)
        m_path->setEditText(SystemTempPath());
    m_volume->setEnabled(m_nMultiVolume);
}

// Turns the typed text into a usable size or puts the last good one back. With 1440 in force,
// "abc", "0" or a number too large for an int shows 1440 again, while " 720 " becomes 720 and
// marks the page changed.
void CPP_Preferences::onVolumeSizeEdited()
{
    bool ok = false;
    const int n = comboText(m_volume).trimmed().toInt(&ok, 10);
    // A negative size counts as no number, like 0.
    const int size = ok && n > 0 ? n : m_nVolumeSize;
    m_strVolumeSize = QString::number(size);
    m_volume->setEditText(m_strVolumeSize);
    if (size != m_nVolumeSize) {
        m_nVolumeSize = size;
        changed();
    }
}

void CPP_Preferences::OnBrowse()
{
    // Read first so that browsing starts from the path now in the box, including text just typed.
    readValues();
    const QString dir = BrowseArchiveTarget(this, m_strTempPath);
    if (dir.isEmpty())
        return;
    m_strTempPath = dir;
    m_path->setEditText(dir);
    // Needed here because setting the text in code does not send textEdited.
    changed();
}

// Settles the path in order: the home folder is expanded, an empty path is replaced by the system
// folder, and anything else must be an existing folder. Only a path that is not a folder gives
// false; a page whose controls were not built gives true.
bool CPP_Preferences::OnKillActive()
{
    if (!m_path)
        return true;
    readValues();
    // "~" and "~/..." are the home folder; the box shows (and Apply stores) the full path.
    const QString text = ExpandHomeFolder(comboText(m_path));
    if (text != comboText(m_path)) {
        m_path->setEditText(text);
        m_strTempPath = text;
    }
    if (text.isEmpty()) {
        prompts().messageBox({ .text = loadString(IDS_PREF_TEMP_EMPTY),
            .textId = IDS_PREF_TEMP_EMPTY,
            .caption = loadString(IDS_TITLE_WARNING),
            .captionId = IDS_TITLE_WARNING,
            .style = ui::MB_OK | ui::MB_ICONWARNING,
            .owner = this });
        m_nUseSystemTemp = 1;
        m_useSystem->setChecked(true);
        updateControls();
        // updateControls fills the box but not the member, so the path is read back to keep the
        // two alike.
        m_strTempPath = comboText(m_path);
        return true;
    }
    // This also refuses a path that names a file. The text is selected and the focus set on the
    // box so that the user can correct it at once.
    if (!QFileInfo(text).isDir()) {
        prompts().messageBox({ .text = loadString(IDS_PREF_TEMP_MISSING),
            .textId = IDS_PREF_TEMP_MISSING,
            .caption = loadString(IDS_TITLE_WARNING),
            .captionId = IDS_TITLE_WARNING,
            .style = ui::MB_OK | ui::MB_ICONWARNING,
            .owner = this });
        m_path->lineEdit()->selectAll();
        m_path->setFocus();
        setFocusControl(m_path);
        return false;
    }
    return true;
}

bool CPP_Preferences::OnApply(bool closing)
{
    if (!m_bChanged || !m_path)
        return CArchivePage::OnApply(closing);
    readValues();
    SaveTempPathHistory(m_path);
    // Reloading clears and refills the list, which can change the edit text, so the path is kept
    // and put back. The same text is then saved as the setting.
    const QString shown = comboText(m_path);
    LoadTempPathHistory(m_path);
    m_path->setEditText(shown);
    CArchiveSettings s;
    // Packs the pair as OnInitDialog unpacks it: index 2 with confirmation gives 0x10000002.
    s.SetDefaultAction(u32(m_nAction & 0xFF) | (m_nConfirm ? 0x10000000u : 0u));
    s.SetCompressionMethod(u32(m_nMethod));
    s.SetSaveFullPath(u32(m_nFullPath));
    s.SetDeleteSource(m_nDeleteSource);
    s.SetSelfExtracting(u32(m_nSelfExtracting));
    s.SetMultivolume(u32(m_nMultiVolume));
    s.SetMultivolumeSize(u32(m_nVolumeSize));
    s.SetUseSystemTemp(u32(m_nUseSystemTemp));
    s.SetPreviewTempPath(shown);
    s.Save();
    // Cleared after saving, so that another Apply writes nothing and OnQueryCancel does not ask
    // about changes already stored.
    m_bChanged = false;
    return CArchivePage::OnApply(closing);
}

// An unchanged page agrees without a question. Otherwise only Yes gives true, and any other answer
// keeps the changes.
bool CPP_Preferences::OnQueryCancel()
{
    if (!m_bChanged)
        return true;
    return prompts().messageBox({ .text = loadString(IDS_PREF_DISCARD),
               .textId = IDS_PREF_DISCARD,
               .caption = loadString(IDS_TITLE_WARNING),
               .captionId = IDS_TITLE_WARNING,
               .style = ui::MB_YESNO | ui::MB_ICONWARNING,
               .owner = this })
        == ui::IDYES;
}

// Builds the sheet anew for each call, so the pages start from the stored settings. The order of
// the AddPage calls is the order of the pages, and the result is what DoModal returns.
int ShowArchivePreferences(QWidget *owner)
{
    ui::PropertySheet sheet(loadString(IDS_PREFERENCES_TITLE), owner, true);
    sheet.AddPage(new CPP_Preferences);
    sheet.AddPage(new CPP_Extensions);
    sheet.AddPage(new CPP_ArchiveViewProperty(false));
    sheet.AddPage(new CPP_About);
    return sheet.DoModal();
}
