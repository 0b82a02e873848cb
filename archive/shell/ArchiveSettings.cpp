/*
 * Moves the user's archive preferences between a per-user registry key and the record's fields.
 * The constructor calls Load, the setters raise the changed flag, and Save writes the whole set
 * only while that flag is up. The destructor does not save, so whoever changes a value has to call
 * Save. Each value that cannot be read falls back to its own default without failing the load.
 */
#include "archive/shell/ArchiveSettings.h"

#include "archive/shell/ArchiveModule.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryValue.h"

using namespace pf;

namespace {
// Loaded and saved in this order.
const char *const kColourNames[8] = { "Bkg Color ZIP", "Bkg Color ARJ", "Bkg Color RAR", "Bkg Color TAR",
    "Bkg Color LZH", "Bkg Color JAR", "Bkg Color EAR", "Bkg Color WAR" };
// Entry i goes with name i above and with m_colours[i], and colourSlot relies on the same order,
// so all of them have to be changed together.
const u32 kColourDefaults[8]
    = { 0xE0FFFF, 0xF2FFD9, 0xFBECEC, 0xF5DFF0, 0xF5F0DF, 0xE0FFF0, 0xE0FFE6, 0xE0FFDC };

// Load and Save both go through createKey, so reading asks for the key to be made too. The
// registry's success code 0 becomes true here.
bool openKey(RegistryKey *key)
{
    return Registry::program().createKey(RegistryRoot::CurrentUser, CArchiveSettings::keyPath(), key) == 0;
}

u32 readDword(const RegistryKey &key, const char *name, u32 fallback)
{
    u32 v = 0;
    return key.readDword(QLatin1String(name), &v) == 0 ? v : fallback;
}
} // namespace

QString CArchiveSettings::keyPath()
{
    return ArchiveModule::productKey() + QStringLiteral("Settings");
}

CArchiveSettings::CArchiveSettings()
{
    Load();
}

CArchiveSettings::~CArchiveSettings() = default;

bool CArchiveSettings::Load()
{
    RegistryKey key;
    if (!openKey(&key))
        return false;
    // The flag drops only once the key is open, so a failed reload keeps unsaved edits and their
    // flag.
    m_changed = false;
    m_defaultAction = readDword(key, "Default Action", 0x10000001);
    m_compressionMethod = readDword(key, "Compression Method", 0);
    m_saveFullPath = readDword(key, "Save Full Path", 0);
    m_deleteSource = readDword(key, "Delete Source", 0);
    m_selfExtracting = readDword(key, "Self Extracting", 0);
    m_multivolume = readDword(key, "Multivolume", 0);
    m_multivolumeSize = readDword(key, "Multivolume Size", 1440);
    m_previewOnDblClk = readDword(key, "Preview on DblClk", 0);
    QString path;
    m_tempPath = key.readString(QStringLiteral("Preview Temp Path"), &path) == 0 ? path : QString();
    m_viewDefaultActionPreview = readDword(key, "View Default Action Preview", 1);
    // Colours are stored unsigned and held signed: a stored 0xFFFFFFFF comes back as -1.
    for (int i = 0; i < 8; ++i)
        m_colours[i] = i32(readDword(key, kColourNames[i], kColourDefaults[i]));
    return true;
}

bool CArchiveSettings::Save()
{
    // Without a change the key is not opened at all, and that counts as success.
    if (!m_changed)
        return true;
    RegistryKey key;
    if (!openKey(&key))
        return false;
    key.setDword(QStringLiteral("Default Action"), m_defaultAction);
    key.setDword(QStringLiteral("Compression Method"), m_compressionMethod);
    key.setDword(QStringLiteral("Save Full Path"), m_saveFullPath);
    key.setDword(QStringLiteral("Delete Source"), m_deleteSource);
    key.setDword(QStringLiteral("Self Extracting"), m_selfExtracting);
    key.setDword(QStringLiteral("Multivolume"), m_multivolume);
    key.setDword(QStringLiteral("Multivolume Size"), m_multivolumeSize);
    key.setDword(QStringLiteral("Preview on DblClk"), m_previewOnDblClk);
    key.setString(QStringLiteral("Preview Temp Path"), m_tempPath);
    key.setDword(QStringLiteral("View Default Action Preview"), m_viewDefaultActionPreview);
    for (int i = 0; i < 8; ++i)
        key.setDword(QLatin1String(kColourNames[i]), u32(m_colours[i]));
    m_changed = false;
    return true;
}

void CArchiveSettings::SetPreviewTempPath(const QString &path)
{
    // Setting the same path again leaves the flag alone and so causes no write.
    if (path.toUtf8() != m_tempPath.toUtf8()) {
        m_tempPath = path;
        m_changed = true;
    }
}

// Maps a type code, a single bit, to its place in the colour array: 16 gives place 4 and 64 gives
// place 5, as 32 has no colour. Codes are matched whole, so a combination such as 3 gives null.
i32 *CArchiveSettings::colourSlot(int type)
{
    switch (type) {
    case 1:
        return &m_colours[0];
    case 2:
        return &m_colours[1];
    case 4:
        return &m_colours[2];
    case 8:
        return &m_colours[3];
    case 16:
        return &m_colours[4];
    case 64:
        return &m_colours[5];
    case 128:
        return &m_colours[6];
    case 256:
        return &m_colours[7];
    default:
        return nullptr;
    }
}

i32 CArchiveSettings::GetBkColor(int type) const
{
    // The cast lets the const getter share the setter's mapping; the slot is only read here.
    const i32 *slot = const_cast<CArchiveSettings *>(this)->colourSlot(type);
    return slot ? *slot : -1;
}

void CArchiveSettings::SetBkColor(int type, i32 colour)
{
    if (i32 *slot = colourSlot(type))
        *slot = colour;
    m_changed = true;
}
