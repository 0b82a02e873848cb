/*
 * Keeps the feed settings as an array of 32-bit words plus a flag for the default folder, and
 * carries them between the stored record, the callbacks in m_links and the property pages. Page
 * edits enter through SaveEditState, which lets ChangeFeedFolder accept or refuse the folder
 * before it takes the other values and pushes them through the callbacks. PullLinkSettings brings
 * values the other way. The folder text lives inside the word array as a zero-padded byte field,
 * so comparing or copying the words includes it.
 */
#include "desktop/web/ZRO_RSSManager.h"

#include "commands/CommandIds.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/helpers/PathHelpers.h"
#include "desktop/helpers/TextHelpers.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/core/CodePage.h"
#include "platform/core/IUserPrompts.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QDir>
#include <QFileInfo>

#include <QtEndian>

#include <cstring>

using namespace rss;

namespace {
constexpr int treeImage = 37;

// The static is built on first use, so a factory can be set at any time during start-up. It is
// empty until then, which CreatePropertyPages tests.
CZRO_RSSManager::PagesFactory &pagesFactory()
{
    static CZRO_RSSManager::PagesFactory factory;
    return factory;
}
// Red sits in the lowest byte: rgb(255, 0, 0) gives 0x0000FF and rgb(0, 0, 255) gives 0xFF0000.
// Parts are not masked, so each must be 0 to 255.
constexpr pf::u32 rgb(int r, int g, int b)
{
    return pf::u32(r) | (pf::u32(g) << 8) | (pf::u32(b) << 16);
}
} // namespace

// FolderText is a word index, hence the factor of 4 for the byte offset. The last byte of the
// field is left out, so a field without a NUL still gives a bounded text.
QByteArray RssSettings::folderField() const
{
    const QByteArray raw = bytes().mid(FolderText * 4, folderBytes - 1);
    const qsizetype end = raw.indexOf('\0');
    return end < 0 ? raw : raw.left(end);
}

QString RssSettings::folder() const
{
    return pf::cp::fromSystem(folderField());
}

void RssSettings::setFolderField(const QByteArray &text)
{
    // Up to the first NUL and at most 259 bytes, the rest of the field zero:
    // what is stored reads back the same.
    QByteArray folder
        = text.left(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0')).left(folderBytes - 1);
    // The padding makes the text exactly folderBytes long, so the replace below keeps the array's
    // length and the words behind the folder stay in place. A 6-byte path gets 254 zero bytes.
    folder.append(QByteArray(folderBytes - folder.size(), '\0'));
    QByteArray all = bytes();
    all.replace(FolderText * 4, folderBytes, folder);
    *this = fromBytes(all);
}

// maxChars limits the characters before conversion; the byte limit of setFolderField applies
// afterwards, to the converted text.
void RssSettings::setFolder(const QString &text, int maxChars)
{
    setFolderField(pf::cp::toSystem(text.left(maxChars)));
}

// The byte order is fixed as little-endian, so the byte offsets of the folder field hold on any
// host.
QByteArray RssSettings::bytes() const
{
    QByteArray out(WordCount * 4, '\0');
    for (int i = 0; i < WordCount; ++i)
        qToLittleEndian(words[size_t(i)], out.data() + i * 4);
    return out;
}

// Takes complete words only: 10 bytes fill words 0 and 1, and the last two bytes are ignored.
// Words without input keep their initial value, and bytes beyond WordCount words are dropped.
RssSettings RssSettings::fromBytes(const QByteArray &bytes)
{
    RssSettings s;
    for (int i = 0; i < WordCount && (i + 1) * 4 <= bytes.size(); ++i)
        s.words[size_t(i)] = qFromLittleEndian<pf::u32>(bytes.constData() + i * 4);
    return s;
}

CZRO_RSSManager::CZRO_RSSManager(const DesktopServices &services)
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

// Leaves the modified mark alone, since the constructor calls it too.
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

// Equal values return early, so an unchanged object is not marked as modified.
void CZRO_RSSManager::setSettings(const RssSettings &settings, bool useDefaultFolder)
{
    if (m_settings == settings && m_useDefaultFolder == useDefaultFolder)
        return;
    m_settings = settings;
    m_useDefaultFolder = useDefaultFolder;
    SetModified();
}

// The percent names stay unexpanded here; ChangeFeedFolder expands them when it needs a real path.
QString CZRO_RSSManager::defaultFolderText() const
{
    return m_portable ? QStringLiteral("%EXEDIR%\\RSS") : QStringLiteral("%APPDATA%\\Velunor Data\\RSS");
}

// A negative answer, or no callback, keeps the present delete question. That answer is taken
// before the settings are read, so it arrives even when the read callback is missing or fails.
void CZRO_RSSManager::PullLinkSettings()
{
    // The library's user may have ticked "Don't show this dialog again".
    if (const int ask = m_links.readDeleteQuestion ? m_links.readDeleteQuestion() : -1; ask >= 0)
        m_confirmDeleteHeadline = ask;
    if (!m_links.read)
        return;
    // Read into a copy, so a failed read cannot leave m_settings half changed.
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
    if (m_links.writeDeleteQuestion)
        m_links.writeDeleteQuestion(m_confirmDeleteHeadline != 0);
}

// Answers -1 when the callback is missing or fails, which IsModified must tell apart from a real
// value.
int CZRO_RSSManager::libraryRemovalQuestion() const
{
    RssSettings theirs;
    if (!m_links.read || !m_links.read(theirs.words.data()))
        return -1;
    return int(theirs.word(EngineSetting74));
}

bool CZRO_RSSManager::IsModified(bool recursive) const
{
    if (CManagerObject::IsModified(recursive))
        return true;
    const int ask = libraryRemovalQuestion();
    // The sign is tested before the cast: -1 as an unsigned word would be 4294967295 and would
    // look like a changed setting.
    return ask >= 0 && pf::u32(ask) != m_settings.word(EngineSetting74);
}

// The order of the two word lists is the stored format, not the order of the word indexes, so the
// writing and reading branches must stay in step. Version 1 holds the first eight words, version 2
// adds the folder, the flag and six words, and version 3 adds UnreadDisplay. Fields that an older
// record lacks keep their present values.
void CZRO_RSSManager::Serialize(pf::Archive &ar)
{
    auto &w = m_settings.words;
    if (ar.IsStoring()) {
        ar << recordVersion;
        for (int i : { Interval, StoragePeriod, ColourCurrent, ColourOld, ColourNew, ColourImportant,
                 EngineSetting73, EngineSetting74 })
            ar << w[size_t(i)];
        ar.WriteStringBytes(m_settings.folderField());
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
        s.setFolderField(folder);
        for (int i : { AutoUpdate, AutoRemove, ShowNotify, PlaySound, AutoHideSeconds, EngineSeconds })
            ar >> s.words[size_t(i)];
    }
    if (version >= 3)
        ar >> s.words[size_t(UnreadDisplay)];
    m_settings = s;
    m_useDefaultFolder = useDefault;
    ClearModified(false);
}

// ---- the feed folder

bool CZRO_RSSManager::ChangeFeedFolder(bool useDefault, const QString &typed)
{
    const QString current = m_settings.folder();
    // With the default folder chosen on both sides the typed text does not matter. A typed path
    // that differs only in case counts as the same, and the stored spelling stays.
    if (useDefault == m_useDefaultFolder && (useDefault || typed.compare(current, Qt::CaseInsensitive) == 0))
        return true;
    const QString oldText = m_useDefaultFolder ? defaultFolderText() : current;
    const QString text = useDefault ? defaultFolderText() : typed;
    const auto error = [this](int id, const QString &text) {
        prompts().error({ .text = text,
            .textId = id,
            .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_ERROR),
            .captionId = IDS_VELUNOR_DESKTOP_ERROR,
            .owner = m_pages ? m_pages->window() : nullptr });
    };
    if (text.isEmpty()) {
        error(IDS_RSS_FOLDER_MISSING, pf::StringTable::text(IDS_RSS_FOLDER_MISSING));
        return false;
    }
    const QString oldPath = expandPath(oldText);
    const QString newPath = expandPath(text);
    // The folder must exist before the comparison below, because canonicalFilePath gives an empty
    // text for a missing path. It stays on disk if the user later backs out.
    if (!QFileInfo(newPath).isDir() && !CreateFolderPath(newPath)) {
        QString message = pf::StringTable::text(IDS_RSS_FOLDER_NOT_CREATED);
        message.replace(message.indexOf(QLatin1String("%s")), 2, text);
        message.replace(message.indexOf(QLatin1String("%s")), 2, GetSystemErrorText(pf::u32(errno)));
        error(IDS_RSS_FOLDER_NOT_CREATED, message);
        return false;
    }
    const QDir old(oldPath);
    // The canonical paths resolve links and relative parts, so two spellings of one folder do not
    // start a copy onto itself. The question comes last and is asked only when the old folder
    // holds an .xml file.
    if (QFileInfo(oldPath).isDir()
        && QFileInfo(oldPath).canonicalFilePath() != QFileInfo(newPath).canonicalFilePath()
        && !old.entryList({ QStringLiteral("*.xml") }, QDir::Files).isEmpty()
        && prompts().askYesNo({ .text = pf::StringTable::text(IDS_RSS_COPY_QUESTION),
            .textId = IDS_RSS_COPY_QUESTION,
            .caption = pf::StringTable::text(IDS_CONFIRM_OPERATION),
            .captionId = IDS_CONFIRM_OPERATION,
            .owner = m_pages ? m_pages->window() : nullptr })) {
        bool copied = true;
        // The .xml files only decide whether to ask; the copy takes every entry, hidden ones and
        // subfolders included. The call stands left of the && so that one failure does not stop
        // the remaining entries.
        for (const QFileInfo &entry :
            old.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            copied = ShellCopyMerge(m_pages ? m_pages->window() : nullptr, entry.absoluteFilePath(), newPath,
                         0, pf::StringTable::text(IDS_RSS_COPYING), true)
                && copied;
        if (!copied) {
            QString message = pf::StringTable::text(IDS_RSS_COPY_FAILED);
            message.replace(message.indexOf(QLatin1String("%s")), 2, text);
            message.replace(message.indexOf(QLatin1String("%s")), 2, GetSystemErrorText(pf::u32(errno)));
            const bool useAnyway = prompts().messageBox({ .text = message,
                                       .textId = IDS_RSS_COPY_FAILED,
                                       .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_ERROR),
                                       .captionId = IDS_VELUNOR_DESKTOP_ERROR,
                                       .style = pf::ui::MB_YESNO | pf::ui::MB_ICONSTOP })
                == pf::ui::IDYES;
            // Leaves before the members change, so the old folder stays in use; entries already
            // copied remain in the new one.
            if (!useAnyway)
                return false;
        }
    }
    m_useDefaultFolder = useDefault;
    // The default folder is stored as the flag with an empty text, so its path follows m_portable
    // each time it is needed.
    m_settings.setFolder(useDefault ? QString() : typed, maxFolderChars);
    return true;
}

// ---- pages

void CZRO_RSSManager::setPagesFactory(PagesFactory factory)
{
    pagesFactory() = std::move(factory);
}

RssPageValues CZRO_RSSManager::pageValues() const
{
    RssPageValues v { m_settings, m_useDefaultFolder, m_settings.folder() };
    v.folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return v;
}

void CZRO_RSSManager::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *)
{
    // Existing pages are kept, so a second call does not replace edits in progress.
    if (m_pages || !pagesFactory())
        return;
    m_pages = pagesFactory()(this, dialog);
    if (m_pages)
        m_pages->fill(pageValues());
}

bool CZRO_RSSManager::SaveEditState(int)
{
    if (!m_pages)
        return true;
    const RssPageValues shown = m_pages->values();
    const RssPageValues mine { m_settings, m_useDefaultFolder, m_settings.folder() };
    RssSettings a = shown.settings, b = mine.settings;
    // The folder is blanked in both copies so that the words compare exactly, while the folder is
    // compared apart and without regard to case.
    a.setFolder({});
    b.setFolder({});
    if (a == b && shown.useDefaultFolder == mine.useDefaultFolder
        && shown.folder.compare(mine.folder, Qt::CaseInsensitive) == 0)
        return true;
    // Must run before m_settings is replaced, since it compares with the old folder and may
    // refuse; a refusal keeps the other page values from being taken.
    if (!ChangeFeedFolder(shown.useDefaultFolder, shown.folder))
        return false;
    RssSettings taken = shown.settings;
    // ChangeFeedFolder has just stored the accepted folder in m_settings. It is carried over here,
    // or the assignment below would overwrite it with the field from the page's words.
    taken.setFolder(m_settings.folder());
    m_settings = taken;
    SetModified();
    PushLinkSettings();
    return true;
}

// Fills the pages from the manager again, which drops edits not yet saved.
void CZRO_RSSManager::RestoreEditState(CZR_ObjectManager *)
{
    if (m_pages)
        m_pages->fill(pageValues());
}

bool CZRO_RSSManager::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    return notifyOwnPages(m_pages.get(), dialog, page, activated);
}

void CZRO_RSSManager::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved)
{
    // The pages must still exist while they are taken out of the dialog, so the reset comes after
    // this call.
    removeOwnPages(m_pages.get(), dialog, pagesRemoved);
    m_pages.reset();
    CManagerObject::ReleasePropertyPages(dialog, true);
}

// Refused while the focus is in the folder edit, whatever the base class would answer.
bool CZRO_RSSManager::AllowDefaultReturn()
{
    return !(m_pages && m_pages->focusInFolderEdit()) && CManagerObject::AllowDefaultReturn();
}

bool CZRO_RSSManager::AllowDefaultEscape()
{
    return !(m_pages && m_pages->focusInFolderEdit()) && CManagerObject::AllowDefaultEscape();
}

bool CZRO_RSSManager::CanRunCommand(unsigned id) const
{
    return id == ID_ZOZ_IVURAVO || CManagerObject::CanRunCommand(id);
}
