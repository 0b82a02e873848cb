#include "desktop/web/ZRO_RSSManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/core/CodePage.h"
#include "platform/serial/Archive.h"

#include <QtEndian>

#include <cstring>

using namespace rss;

namespace {
constexpr int treeImage = 37;
constexpr pf::u32 rgb(int r, int g, int b)
{
    return pf::u32(r) | (pf::u32(g) << 8) | (pf::u32(b) << 16);
}
} // namespace

QString RssSettings::folder() const
{
    const QByteArray raw = bytes().mid(FolderText * 4, folderBytes);
    return pf::cp::fromSystem(raw.left(raw.indexOf('\0') < 0 ? folderBytes - 1 : raw.indexOf('\0')));
}

void RssSettings::setFolder(const QString &text, int maxChars)
{
    QByteArray all = bytes();
    QByteArray folder = pf::cp::toSystem(text.left(maxChars)).left(folderBytes - 1);
    folder.append(QByteArray(folderBytes - folder.size(), '\0'));
    all.replace(FolderText * 4, folderBytes, folder);
    *this = fromBytes(all);
}

QByteArray RssSettings::bytes() const
{
    QByteArray out(WordCount * 4, '\0');
    for (int i = 0; i < WordCount; ++i)
        qToLittleEndian(words[size_t(i)], out.data() + i * 4);
    return out;
}

RssSettings RssSettings::fromBytes(const QByteArray &bytes)
{
    RssSettings s;
    for (int i = 0; i < WordCount && (i + 1) * 4 <= bytes.size(); ++i)
        s.words[size_t(i)] = qFromLittleEndian<pf::u32>(bytes.constData() + i * 4);
    return s;
}

CZRO_RSSManager::CZRO_RSSManager(const DesktopServices *services)
    : CManagerObject(ObjectType::RssManager, services)
{
    SetDefaults();
}

RssSettings CZRO_RSSManager::defaultSettings()
{
    RssSettings s;
    s.setWord(AutoUpdate, 1);
    s.setWord(Interval, 4);
    s.setWord(AutoRemove, 1);
    s.setWord(StoragePeriod, 3);
    s.setWord(ColourCurrent, rgb(0, 0, 0));
    s.setWord(ColourOld, rgb(128, 128, 128));
    s.setWord(ColourNew, rgb(0, 0, 255));
    s.setWord(ColourImportant, rgb(255, 0, 0));
    s.setWord(EngineSetting73, 1);
    s.setWord(EngineSetting74, 1);
    s.setWord(ShowNotify, 1);
    s.setWord(PlaySound, 1);
    s.setWord(AutoHideSeconds, 25);
    s.setWord(EngineSeconds, 180);
    s.setWord(UnreadDisplay, 0);
    return s;
}

void CZRO_RSSManager::SetDefaults()
{
    m_settings = defaultSettings();
    m_useDefaultFolder = true;
}

int CZRO_RSSManager::ResetSettings(CProgressSink *progress)
{
    CManagerObject::ResetSettings(progress);
    SetDefaults();
    return 1;
}

int CZRO_RSSManager::GetImageIndex(bool) const
{
    return treeImage;
}

void CZRO_RSSManager::setSettings(const RssSettings &settings, bool useDefaultFolder)
{
    if (m_settings == settings && m_useDefaultFolder == useDefaultFolder)
        return;
    m_settings = settings;
    m_useDefaultFolder = useDefaultFolder;
    SetModified();
}

QString CZRO_RSSManager::defaultFolderText() const
{
    return m_portable ? QStringLiteral("%EXEDIR%\\RSS") : QStringLiteral("%APPDATA%\\Velunor Data\\RSS");
}

void CZRO_RSSManager::PullLinkSettings()
{
    if (!m_links.read)
        return;
    RssSettings theirs;
    if (!m_links.read(theirs.words.data()) || theirs == m_settings)
        return;
    m_settings = theirs;
    SetModified();
}

void CZRO_RSSManager::PushLinkSettings()
{
    if (m_links.write)
        m_links.write(m_settings.words.data());
}

void CZRO_RSSManager::Serialize(pf::Archive &ar)
{
    auto &w = m_settings.words;
    if (ar.IsStoring()) {
        ar << recordVersion;
        for (int i : { Interval, StoragePeriod, ColourCurrent, ColourOld, ColourNew, ColourImportant,
                 EngineSetting73, EngineSetting74 })
            ar << w[size_t(i)];
        ar.WriteStringBytes(pf::cp::toSystem(m_settings.folder()));
        ar << pf::i32(m_useDefaultFolder);
        for (int i :
            { AutoUpdate, AutoRemove, ShowNotify, PlaySound, AutoHideSeconds, EngineSeconds, UnreadDisplay })
            ar << w[size_t(i)];
        ClearModified(false);
        return;
    }
    // Taken once the whole record is read: one that ends early changes
    // nothing.
    RssSettings s = m_settings;
    bool useDefault = m_useDefaultFolder;
    pf::u8 version = 0;
    ar >> version;
    if (version >= 1)
        for (int i : { Interval, StoragePeriod, ColourCurrent, ColourOld, ColourNew, ColourImportant,
                 EngineSetting73, EngineSetting74 })
            ar >> s.words[size_t(i)];
    if (version >= 2) {
        const QByteArray folder = ar.ReadStringBytes();
        pf::i32 flag = 0;
        ar >> flag;
        useDefault = flag != 0;
        s.setFolder(pf::cp::fromSystem(folder));
        for (int i : { AutoUpdate, AutoRemove, ShowNotify, PlaySound, AutoHideSeconds, EngineSeconds })
            ar >> s.words[size_t(i)];
    }
    if (version >= 3)
        ar >> s.words[size_t(UnreadDisplay)];
    m_settings = s;
    m_useDefaultFolder = useDefault;
    ClearModified(false);
}
