/*
 * Keeps a table of aliases, tokens such as %RM_1% that stand for a folder, and uses it to expand,
 * contract and rewrite paths. Media aliases are recognised by volume serial, user aliases by a
 * fixed path. ScanDrives compares the present volumes with a table per drive letter and passes the
 * differences to OnDriveEvent, which mounts, unmounts or creates media aliases. m_media and
 * m_users own the aliases, while m_names holds plain pointers into them and has to change in step.
 * LoadSaveFile moves the state to and from a compressed file with a byte sum. Start begins the
 * tracking; Shutdown ends it and saves changes.
 */
#include "desktop/content/ZRO_AliasManager.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/file/OXCompressedFile.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/helpers/PathHelpers.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/core/Exception.h"
#include "platform/core/IUserPrompts.h"
#include "platform/fs/Probe.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/fs/Volumes.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

// The ask flags are shared by all managers. The two for removal are stored in the alias file, the
// one for conversion is not part of the record.
bool CZRO_AliasManager::s_askRemoveMedia = true;
bool CZRO_AliasManager::s_askRemoveUser = true;
bool CZRO_AliasManager::s_askConvert = true;
// The page last shown: ReleasePages fills both values and the next CreatePropertyPages hands them
// back.
int CZRO_AliasManager::s_activeRow = 0;
int CZRO_AliasManager::s_activeTab = 0;

namespace {

// Compared exactly on loading, so a change to this text makes existing alias files count as the
// wrong version.
const char header[] = "Alias Data Ver.1.1";
const char lettersKey[] = "Software\\Corvana\\Volumes";

// Counts from the first call. The added 1 keeps the result above zero, so the first call gives 1
// or a little more.
pf::u64 steadyMilliseconds()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return pf::u64(timer.elapsed()) + 1;
}

// A static inside a function is built on first use, so a factory can be set from another file's
// static initialisation too.
CZRO_AliasManager::UiFactory &uiFactory()
{
    static CZRO_AliasManager::UiFactory factory;
    return factory;
}

// The sum wraps at 32 bits. The cast matters where char is signed: the bytes FF 02 must give 255 +
// 2 = 257, not -1 + 2.
pf::u32 byteSum(const QByteArray &bytes, qsizetype count)
{
    pf::u32 sum = 0;
    for (qsizetype i = 0; i < count; ++i)
        sum += pf::u8(bytes[i]);
    return sum;
}

// Joins with exactly one slash: "/media/usb" and "docs" give "/media/usb/docs", and so do
// "/media/usb/" and "/docs". An empty rest returns the value unchanged, with any slash it ends in.
QString joinAliasPath(QString value, const QString &rest)
{
    if (rest.isEmpty())
        return value;
    if (rest.startsWith(QLatin1Char('/')) && value.endsWith(QLatin1Char('/')))
        value.chop(1);
    else if (!rest.startsWith(QLatin1Char('/')) && !value.endsWith(QLatin1Char('/')))
        value += QLatin1Char('/');
    return value + rest;
}

} // namespace

CZRO_AliasManager::CZRO_AliasManager(const DesktopServices &services)
    : CManagerObject(ObjectType::AliasManager, services)
    , m_clock(steadyMilliseconds)
{
    // The stored letters are read before the first volume refresh, so that a known root gets its
    // earlier letter back instead of a new one.
    loadLetters();
}

// The alive flag falls first: a scan already queued by the mount watch checks it and does nothing
// once the manager is gone.
CZRO_AliasManager::~CZRO_AliasManager()
{
    *m_alive = false;
    m_watch.reset();
    // Cleared only while it still points here, so another manager entered in the meantime stays
    // registered.
    if (contentOf(this).aliases == this)
        contentOf(this).aliases = nullptr;
    DeleteAllChildren();
}

int CZRO_AliasManager::GetImageIndex(bool) const
{
    return 23;
}

// A null parent skips the attaching but still sizes the pool.
bool CZRO_AliasManager::Init(CZRO_BaseObject *desktopManager)
{
    if (desktopManager && !AttachToParent(desktopManager))
        return false;
    m_pool.Size(userIdCount);
    return true;
}

// Without a window nothing is shown, so the caller must act on the result code and not count on
// the user having been told.
void CZRO_AliasManager::error(QWidget *window, int textId, const QString &text) const
{
    if (window) {
        contentOf(this).userPrompts().warning({ .text = text,
            .textId = textId,
            .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_ERROR),
            .captionId = IDS_VELUNOR_DESKTOP_ERROR,
            .owner = window });
    }
}

// Without a window nothing is shown and the answer is IDCANCEL. The automatic additions rely on
// this: they pass null, and a refused medium causes no message box. With a window the UI object is
// preferred over the general prompts.
int CZRO_AliasManager::message(QWidget *window, const QString &text, int titleId, unsigned style)
{
    if (!window)
        return pf::ui::IDCANCEL;
    if (IAliasManagerUi *u = ui())
        return u->Message(window, text, pf::loadString(titleId), style);
    return contentOf(this).userPrompts().messageBox({ .text = text,
        .caption = pf::loadString(titleId),
        .captionId = titleId,
        .style = style,
        .owner = window });
}

void CZRO_AliasManager::SetUiFactory(UiFactory factory)
{
    uiFactory() = std::move(factory);
}

// Creates the UI on first need. The result is null without a factory, so callers have to test it.
// Code that only refreshes rows tests m_ui instead, which avoids creating a UI just for that.
IAliasManagerUi *CZRO_AliasManager::ui()
{
    if (!m_ui && uiFactory())
        m_ui = uiFactory()(this);
    return m_ui.get();
}

// The predefined switch lives in CZR_PathResolver and not in this object, so it is fetched from
// there and written back there by ApplyPage and RestoreEditState.
AliasOptions CZRO_AliasManager::options() const
{
    AliasOptions o;
    o.actionAdded = actionAdded;
    o.actionInserted = actionInserted;
    o.searchAtStart = searchAtStart;
    o.predefined = CZR_PathResolver::usePredefined();
    o.media = useMediaAliases;
    o.user = useUserAliases;
    return o;
}

// ---- the properties

void CZRO_AliasManager::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *)
{
    // Folder existence and usage counts are not followed continuously, so both are brought up to
    // date before the pages show them.
    RefreshUserAliasState();
    CountUsage();
    // The snapshot that RestoreEditState goes back to.
    m_saved = options();
    IAliasManagerUi *u = ui();
    if (!u || !dialog)
        return;
    int row = s_activeRow, tab = s_activeTab;
    // A negative tab means that no usable page was remembered, and the first one opens.
    if (tab < 0)
        row = tab = 0;
    m_closing = false;
    u->CreatePages(dialog, m_saved, row, tab);
}

bool CZRO_AliasManager::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    // Set while ReleasePropertyPages takes the pages down, so notifications raised by that are not
    // passed on to pages being released.
    if (m_closing)
        return true;
    if (IAliasManagerUi *u = ui())
        u->OnPageNotify(dialog, page, activated);
    return true;
}

// Returns true only if the page changed something. The copy handed to ReadOptions starts with the
// current options, and each case takes over just the group of its own page, so the other group
// cannot be altered by accident.
bool CZRO_AliasManager::ApplyPage(CCtrlTab2DDlgPage *page)
{
    IAliasManagerUi *u = ui();
    if (!u)
        return false;
    AliasOptions o = options();
    const AliasOptions mine = o;
    switch (u->ReadOptions(page, &o)) {
    case IAliasManagerUi::OptionPage::Removable:
        if (o.sameRemovable(mine))
            return false;
        actionAdded = o.actionAdded;
        actionInserted = o.actionInserted;
        searchAtStart = o.searchAtStart;
        break;
    case IAliasManagerUi::OptionPage::Autoconversion:
        if (o.sameAutoconversion(mine))
            return false;
        CZR_PathResolver::SetUsePredefined(o.predefined);
        useMediaAliases = o.media;
        useUserAliases = o.user;
        break;
    case IAliasManagerUi::OptionPage::None:
        return false;
    }
    SetModified();
    return true;
}

bool CZRO_AliasManager::SaveEditState(int reserved)
{
    const bool result = CManagerObject::SaveEditState(reserved);
    // Saving moves the snapshot forward, so a later RestoreEditState returns to the saved options
    // and not to those from when the pages opened.
    m_saved = options();
    if (saveAutoReplace)
        saveAutoReplace(m_saved.predefined, m_saved.media, m_saved.user);
    return result;
}

// Puts back the options of the snapshot and shows them on open pages. Aliases added, renamed or
// removed since then are not touched by this code.
void CZRO_AliasManager::RestoreEditState(CZR_ObjectManager *manager)
{
    actionAdded = m_saved.actionAdded;
    actionInserted = m_saved.actionInserted;
    searchAtStart = m_saved.searchAtStart;
    CZR_PathResolver::SetUsePredefined(m_saved.predefined);
    useMediaAliases = m_saved.media;
    useUserAliases = m_saved.user;
    if (IAliasManagerUi *u = ui(); u && u->hasPages())
        u->WriteOptions(m_saved);
    CManagerObject::RestoreEditState(manager);
}

void CZRO_AliasManager::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool keep)
{
    CManagerObject::ReleasePropertyPages(dialog, keep);
    if (!keep && m_ui && m_ui->hasPages()) {
        m_closing = true;
        m_ui->ReleasePages(dialog, &s_activeRow, &s_activeTab);
        m_closing = false;
    }
    // Runs whether or not the pages are kept. With nothing modified saveFile reports FileOk
    // without touching the file, so releasing unchanged pages costs no write.
    if (LoadSaveFile(false) == FileOk)
        ClearModified(true);
}

// ---- the letter map is kept between runs

void CZRO_AliasManager::loadLetters()
{
    pf::RegistryKey key;
    if (pf::Registry::program().openKey(
            pf::RegistryRoot::CurrentUser, QLatin1String(lettersKey), pf::RegistryAccess::Read, &key)
        != 0)
        return;
    QStringList entries;
    // If the value cannot be read the map stays as it was, and refreshVolumes has letters assigned
    // as it meets the volumes.
    if (key.readMultiString(QStringLiteral("Letters"), &entries) == 0)
        m_letters.setEntries(entries);
}

void CZRO_AliasManager::saveLetters() const
{
    pf::RegistryKey key;
    if (pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, QLatin1String(lettersKey), &key)
        == 0)
        key.setMultiString(QStringLiteral("Letters"), m_letters.entries());
}

// ---- the record

void CZRO_AliasManager::Serialize(pf::Archive &ar)
{
    using pf::i32;
    // The order of these values is the file format, and the reading half below must follow it
    // exactly. The flags travel as 32-bit integers, the 26 drive types as one byte each.
    if (ar.IsStoring()) {
        ar << storedVersion << i32(s_askRemoveMedia) << i32(s_askRemoveUser) << i32(actionAdded)
           << i32(actionInserted) << i32(searchAtStart) << i32(m_media.size());
        for (const auto &a : m_media)
            a->Serialize(ar);
        m_pool.Serialize(ar);
        ar << i32(m_users.size());
        for (const auto &a : m_users)
            a->Serialize(ar);
        // A drive not scanned since loading keeps the type it had.
        for (Drive &d : m_drives) {
            if (d.type)
                d.typeAtSave = pf::u8(d.type);
            ar << d.typeAtSave;
        }
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version != storedVersion)
        return;
    // Read whole first: a record that breaks off leaves everything as it was.
    i32 askMedia = 0, askUser = 0, added = 0, inserted = 0, search = 0, count = 0;
    ar >> askMedia >> askUser >> added >> inserted >> search >> count;
    // A negative count would skip the loop and let the following bytes be read as something else,
    // so it ends the load. loadFile turns the exception into FileFailed.
    if (count < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException, QString());
    std::vector<std::unique_ptr<CZR_RemovableMediaAlias>> media;
    for (i32 i = 0; i < count; ++i) {
        auto a = std::make_unique<CZR_RemovableMediaAlias>(this);
        a->Serialize(ar);
        media.push_back(std::move(a));
    }
    CZR_AliasIdPool pool;
    pool.Serialize(ar);
    ar >> count;
    if (count < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException, QString());
    std::vector<std::unique_ptr<CZR_UserAlias>> users;
    for (i32 i = 0; i < count; ++i) {
        auto a = std::make_unique<CZR_UserAlias>(this);
        a->Serialize(ar);
        users.push_back(std::move(a));
    }
    pf::u8 types[26];
    ar.readExact(types, sizeof types);

    s_askRemoveMedia = askMedia != 0;
    s_askRemoveUser = askUser != 0;
    actionAdded = added;
    actionInserted = inserted;
    searchAtStart = search != 0;
    // The names go first because they point into the lists: the moves below destroy the old
    // aliases.
    m_names.clear();
    m_media = std::move(media);
    m_users = std::move(users);
    m_pool = pool;
    // Media are entered before user aliases and enterName keeps the first holder of a name. If a
    // record has the same name in both lists, the name leads to the medium.
    for (const auto &a : m_media)
        enterName(a.get());
    for (const auto &a : m_users) {
        enterName(a.get());
        // Existence is not stored. It is probed anew, as the folder may have come or gone since
        // the file was written.
        a->m_exists = pf::fs::probe(a->m_value) == pf::fs::ProbeResult::Folder;
    }
    // Only the saved type is restored. The live type is left for ScanDrives, which compares the
    // two at startup to tell a known drive from a new one.
    for (int i = 0; i < 26; ++i)
        m_drives[i].typeAtSave = types[i];
}

// On a duplicate the alias stays in its list but cannot be found by name. Renaming and removing
// therefore check that the entry points to their own alias before they take it out.
bool CZRO_AliasManager::enterName(CZR_Alias *alias)
{
    if (m_names.contains(alias->m_name))
        return false;
    m_names.insert(alias->m_name, alias);
    return true;
}

// ---- the file

namespace {
QString &chosenFilePath()
{
    static QString path;
    return path;
}
} // namespace

void CZRO_AliasManager::SetDefaultFilePath(const QString &path)
{
    chosenFilePath() = path;
}

QString CZRO_AliasManager::defaultFilePath()
{
    if (!chosenFilePath().isEmpty())
        return chosenFilePath();
    return GetUserDataFolder(true) + QStringLiteral("/Velunor Data/Aliases.zra");
}

// The path set on this object wins, then the one given to SetDefaultFilePath, then the place in
// the user data folder.
QString CZRO_AliasManager::filePath() const
{
    return m_filePath.isEmpty() ? defaultFilePath() : m_filePath;
}

// Moves the file away so that the next save does not overwrite what might still be recovered.
// QFile::rename does not replace an existing file, hence the search for a free name: a second file
// within the same second gets -2 at the end, a third -3.
void CZRO_AliasManager::keepAside(const QString &path) const
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    if (QFile::rename(path, aside))
        qCWarning(lcDesktopCore).noquote() << "the alias file could not be read and was kept as" << aside;
    else
        qCWarning(lcDesktopCore).noquote()
            << "the alias file could not be read and could not be moved:" << path;
}

// Returns a result code and leaves resetting and reporting to LoadSaveFile. A file that does not
// exist counts as success, which is the normal case on a first run.
int CZRO_AliasManager::loadFile(CProgressSink *progress)
{
    const QString path = filePath();
    QFile file(path);
    if (!file.exists())
        return FileOk;
    if (!file.open(QIODevice::ReadOnly))
        return file.error() == QFileDevice::PermissionsError ? FileDenied : FileFailed;
    const QByteArray bytes = file.readAll();
    file.close();
    if (progress)
        progress->SetAction(pf::loadString(IDS_ALIAS_LOADING));
    // The last four bytes hold the sum of all bytes before them, lowest byte first: 01 01 00 00
    // means 1 + 256 = 257. The check comes before decoding, so a damaged or cut-off file does not
    // reach the decompressor. A file under four bytes, an empty one included, fails here too.
    if (bytes.size() < 4
        || byteSum(bytes, bytes.size() - 4)
            != (pf::u32(pf::u8(bytes[bytes.size() - 4])) | pf::u32(pf::u8(bytes[bytes.size() - 3])) << 8
                | pf::u32(pf::u8(bytes[bytes.size() - 2])) << 16
                | pf::u32(pf::u8(bytes[bytes.size() - 1])) << 24))
        return FileBadSum;
    int result = FileOk;
    // Exceptions from the archive or the coder end here as result codes. A cancelled read is told
    // apart from a failed one.
    try {
        pf::MemFile payload;
        payload.Attach(bytes.left(bytes.size() - 4));
        COXCompressedFile coder;
        if (!coder.Attach(&payload, COXCompressedFile::modeRead))
            return FileFailed;
        pf::Archive ar(&coder, pf::Archive::load, 4096);
        QString text;
        ar >> text;
        if (text != QLatin1String(header))
            result = FileWrongVersion;
        else
            Serialize(ar);
        ar.Close();
        coder.Close();
    } catch (const pf::UserException &) {
        result = FileCancelled;
    } catch (const std::exception &e) {
        qCWarning(lcDesktopCore) << "reading the alias file failed:" << e.what();
        result = FileFailed;
    }
    return result;
}

// Builds the complete file in memory and replaces the old one at the end, so an error while
// serializing leaves the existing file as it was. Without changes it returns FileOk at once and
// creates nothing.
int CZRO_AliasManager::saveFile(CProgressSink *progress)
{
    if (!IsModified(true))
        return FileOk;
    if (progress)
        progress->SetAction(pf::loadString(IDS_ALIAS_SAVING));
    QByteArray bytes;
    try {
        pf::MemFile payload;
        {
            COXCompressedFile coder;
            if (!coder.Attach(&payload, COXCompressedFile::modeWrite))
                return FileFailed;
            pf::Archive ar(&coder, pf::Archive::store, 4096);
            ar << QString::fromLatin1(header);
            Serialize(ar);
            // The archive closes before the coder: its buffer has to reach the coder before the
            // coder finishes its output into the payload. Both are out of scope when the payload's
            // bytes are taken.
            ar.Close();
            coder.Close();
        }
        bytes = payload.Detach();
    } catch (const pf::UserException &) {
        return FileCancelled;
    } catch (const std::exception &e) {
        qCWarning(lcDesktopCore) << "writing the alias file failed:" << e.what();
        return FileFailed;
    }
    const pf::u32 sum = byteSum(bytes, bytes.size());
    // Appends the sum lowest byte first, the order loadFile puts it together in: 257 becomes 01 01
    // 00 00.
    for (int i = 0; i < 4; ++i)
        bytes.append(char(pf::u8(sum >> (8 * i))));
    const QString path = filePath();
    // The folder may not exist yet on a first save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int err = pf::fs::replaceFile(path, bytes);
    if (err == EACCES || err == EPERM)
        return FileDenied;
    if (err != 0)
        return FileFailed;
    return FileOk;
}

// The entry point for both directions. A failed save leaves the modified flag set, so a later save
// tries again.
int CZRO_AliasManager::LoadSaveFile(bool load, CProgressSink *progress, QWidget *window)
{
    if (!load) {
        const int result = saveFile(progress);
        if (progress)
            progress->SetAction(nullptr);
        if (result == FileOk)
            ClearModified(true);
        return result;
    }
    const int result = loadFile(progress);
    if (progress)
        progress->SetAction(nullptr);
    if (result == FileOk) {
        // Where a medium was mounted when the file was written says nothing about now, so the
        // mounts are worked out from the present volumes. The flag is cleared after that, leaving
        // a freshly loaded state unmodified.
        MountKnownMedia();
        ClearModified(true);
        return result;
    }
    // After a failed load the manager goes on with empty lists and default options, not with
    // whatever it held before.
    ResetAll();
    if (result == FileBadSum)
        return result;
    const int textId = result == FileWrongVersion ? IDS_ALIAS_FILE_WRONG_VERSION : IDS_ALIAS_FILE_LOAD_ERROR;
    error(window, textId, pf::loadString(textId));
    if (QFileInfo::exists(filePath()))
        keepAside(filePath());
    return result;
}

// ---- queries

CZR_Alias *CZRO_AliasManager::FindAlias(const QString &name) const
{
    return m_names.value(name, nullptr);
}

// One index runs over both lists, media first. With 2 media and 3 user aliases, index 3 is the
// second user alias, and 5 is past the end and gives an empty name.
QString CZRO_AliasManager::GetAliasNameAt(int index) const
{
    if (index < 0)
        return {};
    if (size_t(index) < m_media.size())
        return m_media[size_t(index)]->m_name;
    index -= int(m_media.size());
    if (size_t(index) < m_users.size())
        return m_users[size_t(index)]->m_name;
    return {};
}

// Splits "%ua_1%\docs" into the token "%UA_1%" and the rest "/docs" and looks the token up. If the
// text has no token or the token is unknown, both outputs are emptied and the result is null.
// Either output pointer may be null.
CZR_Alias *CZRO_AliasManager::ParseAliasToken(const QString &text, QString *token, QString *rest) const
{
    QString t, r;
    CZR_Alias *found = nullptr;
    // The search for the closing sign starts at index 2, so at least one character lies between
    // the two and "%%" is not taken for a token.
    const int second = text.startsWith(QLatin1Char('%')) ? text.indexOf(QLatin1Char('%'), 2) : -1;
    if (second >= 0) {
        t = text.left(second + 1).toUpper();
        r = text.mid(second + 1);
        r.replace(QLatin1Char('\\'), QLatin1Char('/'));
        found = FindAlias(t);
    }
    if (!found) {
        t.clear();
        r.clear();
    }
    if (token)
        *token = t;
    if (rest)
        *rest = r;
    return found;
}

// Scans first, so a medium inserted a moment ago can already be resolved. Text without a known
// alias gives an empty string.
QString CZRO_AliasManager::GetAliasValue(const QString &text)
{
    ScanDrives();
    CZR_Alias *alias = ParseAliasToken(text, nullptr, nullptr);
    return alias ? alias->GetValue() : QString();
}

pf::shell::IdList CZRO_AliasManager::ExpandAliasPath(const QString &text)
{
    ScanDrives();
    QString rest;
    CZR_Alias *alias = ParseAliasToken(text, nullptr, &rest);
    if (!alias)
        return {};
    const QString value = alias->GetValue();
    // Without this test an alias with no value would lose its token: an unmounted "%RM_1%/docs"
    // would be joined to "/docs", a different folder.
    if (value.isEmpty())
        return {};
    return contentOf(this).shell->PidlFromArchivePath(joinAliasPath(value, rest));
}

// Appends to the two lists without clearing them. A name and its value share the same position,
// and the result counts the pairs added by this call. The two option switches decide which kind of
// alias is offered.
int CZRO_AliasManager::CollectContractions(const QString &path, QStringList &names, QStringList &values)
{
    ScanDrives();
    int count = 0;
    if (useMediaAliases)
        for (const auto &a : m_media)
            if (a->m_mounted && !a->m_value.isEmpty() && path.startsWith(a->m_value)) {
                names << a->m_name;
                values << a->m_value;
                ++count;
            }
    // The test for an empty value is needed because every path starts with an empty string, which
    // would make the alias match everything.
    if (useUserAliases)
        for (const auto &a : m_users)
            if (!a->m_value.isEmpty() && path.startsWith(a->m_value)) {
                names << a->m_name;
                values << a->m_value;
                ++count;
            }
    return count;
}

// Compares the text of the path exactly, without resolving it. The search runs from the end, so
// with duplicates the last one is returned.
int CZRO_AliasManager::FindUserAliasByPath(const QString &path) const
{
    for (int i = int(m_users.size()) - 1; i >= 0; --i)
        if (m_users[size_t(i)]->m_value == path)
            return i;
    return -1;
}

int CZRO_AliasManager::FindRemovableMediaBySerial(pf::u32 serial) const
{
    for (int i = int(m_media.size()) - 1; i >= 0; --i)
        if (m_media[size_t(i)]->m_serial == serial)
            return i;
    return -1;
}

// Gives the lowest free number: with %RM_1% and %RM_3% taken, kind 1 yields %RM_2%. The number of
// a removed alias is therefore used again. An unknown kind yields an empty name.
QString CZRO_AliasManager::MakeAliasName(int kind) const
{
    const char *format = kind == 1 ? "%RM_" : kind == 2 ? "%UA_" : nullptr;
    if (!format)
        return {};
    for (int n = 1; n < 10000000; ++n) {
        const QString name = QLatin1String(format) + QString::number(n) + QLatin1Char('%');
        if (!m_names.contains(name))
            return name;
    }
    return {};
}

// Takes the snapshot of volumes that driveTypeOf and GetMediaInfo read, so it has to run before
// them whenever fresh answers are needed.
void CZRO_AliasManager::refreshVolumes()
{
    m_volumes = m_provider->volumes();
    bool newLetter = false;
    for (const pf::fs::VolumeWithSerial &v : m_volumes) {
        const QStringList before = m_letters.entries();
        // Called for its side effect of giving a root without a letter a new one. Comparing the
        // entries before and after shows whether that happened, and the registry is written once
        // at the end if so.
        m_letters.letterOf(v.volume.root);
        newLetter = newLetter || before != m_letters.entries();
    }
    if (newLetter)
        saveLetters();
}

// Answers from the last snapshot, not from the system. A letter whose root is not among the
// present volumes gives NoRoot, the same as a letter without a root.
pf::u32 CZRO_AliasManager::driveTypeOf(QChar letter) const
{
    const QString root = rootOf(letter);
    if (root.isEmpty())
        return NoRoot;
    for (const pf::fs::VolumeWithSerial &v : m_volumes) {
        if (v.volume.root != root)
            continue;
        switch (v.volume.type) {
        case pf::fs::Volume::Type::Removable:
            return Removable;
        case pf::fs::Volume::Type::Remote:
            return Remote;
        case pf::fs::Volume::Type::CdRom:
            return CdRom;
        case pf::fs::Volume::Type::Fixed:
            return Fixed;
        }
    }
    return NoRoot;
}

// A serial of 0 counts as no readable medium. The two texts are cleared even on failure, but the
// serial is left alone, so callers set it to 0 beforehand. The serial's text is signed: FFFFFFFE
// reads as -2.
bool CZRO_AliasManager::GetMediaInfo(
    const QString &root, QString *label, QString *serialText, pf::u32 *serial)
{
    if (label)
        label->clear();
    if (serialText)
        serialText->clear();
    for (const pf::fs::VolumeWithSerial &v : m_volumes) {
        if (v.volume.root != root || v.serial == 0)
            continue;
        if (label)
            *label = v.volume.label;
        if (serialText)
            *serialText = QString::number(pf::i32(v.serial));
        if (serial)
            *serial = v.serial;
        return true;
    }
    return false;
}

// Refreshes the volumes as well as counting, so a caller that passes null for the list still
// leaves a current snapshot behind.
int CZRO_AliasManager::ListRemovableDrives(QStringList *roots)
{
    refreshVolumes();
    if (roots)
        roots->clear();
    int count = 0;
    for (char c = 'C'; c <= 'Z'; ++c) {
        if (driveTypeOf(QChar(char16_t(c))) != Removable)
            continue;
        ++count;
        if (roots)
            *roots << rootOf(QChar(char16_t(c)));
    }
    return count;
}

// ---- changes

bool CZRO_AliasManager::AddRemovableMedia(
    QWidget *window, const QString &name, const QString &root, const QString &comment)
{
    if (m_volumes.isEmpty())
        refreshVolumes();
    QString label, serialText;
    pf::u32 serial = 0;
    if (!GetMediaInfo(root, &label, &serialText, &serial)) {
        message(window,
            pf::loadString(
                IDS_ALIAS_MEDIA_INFO_FAILED, { root, QStringLiteral("The medium cannot be read.") }),
            IDS_VELUNOR_DESKTOP_ERROR, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
        return false;
    }
    // The serial identifies a medium, so a second alias for it is refused even if it now sits at
    // another root.
    const int known = FindRemovableMediaBySerial(serial);
    if (known >= 0) {
        message(window,
            pf::loadString(IDS_ALIAS_MEDIA_REGISTERED,
                { root, QString::number(pf::i32(serial)), m_media[size_t(known)]->m_name }),
            IDS_VELUNOR_DESKTOP_WARNING, pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        return false;
    }
    if (!name.isEmpty() && m_names.contains(name)) {
        message(window, pf::loadString(IDS_ALIAS_NAME_IN_USE), IDS_VELUNOR_DESKTOP_WARNING,
            pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        return false;
    }
    try {
        auto alias = std::make_unique<CZR_RemovableMediaAlias>(this);
        // An empty name asks for a generated one. AddUserAlias, by contrast, refuses an empty
        // name.
        alias->m_name = name.isEmpty() ? MakeAliasName(1) : name;
        alias->m_serial = serial;
        alias->m_label = label;
        alias->m_value = root;
        alias->m_mounted = !root.isEmpty();
        alias->m_comment = comment;
        m_media.push_back(std::move(alias));
    } catch (const std::bad_alloc &) {
        message(window, pf::loadString(IDS_ALIAS_NO_MEMORY), IDS_VELUNOR_DESKTOP_ERROR,
            pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        return false;
    }
    // The name is entered after the list owns the alias. Entered earlier, it would be left
    // pointing to a destroyed alias if push_back ran out of memory.
    enterName(m_media.back().get());
    SetModified();
    return true;
}

// Allows one alias per path text and requires an unused name. The folder need not exist: a missing
// one is accepted and marked in m_exists.
bool CZRO_AliasManager::AddUserAlias(
    QWidget *window, const QString &name, const QString &path, const QString &comment)
{
    const int known = FindUserAliasByPath(path);
    if (known >= 0) {
        message(window, pf::loadString(IDS_ALIAS_PATH_USED, { path, m_users[size_t(known)]->m_name }),
            IDS_VELUNOR_DESKTOP_WARNING, pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        return false;
    }
    if (name.isEmpty() || m_names.contains(name)) {
        message(window, pf::loadString(IDS_ALIAS_NAME_IN_USE), IDS_VELUNOR_DESKTOP_WARNING,
            pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        return false;
    }
    try {
        auto alias = std::make_unique<CZR_UserAlias>(this);
        alias->m_name = name;
        alias->m_value = path;
        alias->m_exists = pf::fs::probe(path) == pf::fs::ProbeResult::Folder;
        alias->m_comment = comment;
        m_users.push_back(std::move(alias));
    } catch (const std::bad_alloc &) {
        message(window, pf::loadString(IDS_ALIAS_NO_MEMORY), IDS_VELUNOR_DESKTOP_ERROR,
            pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        return false;
    }
    enterName(m_users.back().get());
    SetModified();
    return true;
}

// Changes the name and the map together. A null alias or an unchanged name counts as success, so
// callers compare the names themselves to learn whether anything changed. Setting the modified
// flag and rewriting links are left to them as well.
bool CZRO_AliasManager::RenameAlias(CZR_Alias *alias, const QString &name)
{
    if (!alias || name == alias->m_name)
        return true;
    if (m_names.contains(name))
        return false;
    // The entry may belong to another alias if a loaded record held the name twice, and then it
    // must stay.
    if (m_names.value(alias->m_name) == alias)
        m_names.remove(alias->m_name);
    alias->m_name = name;
    m_names.insert(name, alias);
    return true;
}

bool CZRO_AliasManager::EditRemovableMedia(CZR_RemovableMediaAlias *alias, QWidget *window)
{
    IAliasManagerUi *u = ui();
    if (!alias || !u)
        return false;
    // The dialog works on copies, so cancelling leaves the alias as it was.
    QString name = alias->m_name, comment = alias->m_comment;
    if (!u->RunRemovableMediaProps(window, alias, &name, &comment))
        return false;
    const QString oldName = alias->m_name;
    bool changed = comment != alias->m_comment;
    alias->m_comment = comment;
    // A new name that is already taken is not applied, while the comment is kept. The result is
    // true whenever the dialog was confirmed.
    if (name != oldName && RenameAlias(alias, name)) {
        changed = true;
        // Links store the alias by name, so those counted under the old name have to be rewritten
        // or they would no longer resolve.
        if (alias->m_usage != 0)
            ConvertLinks(oldName, name);
    }
    if (changed)
        SetModified();
    return true;
}

bool CZRO_AliasManager::EditUserAlias(CZR_UserAlias *alias, QWidget *window)
{
    IAliasManagerUi *u = ui();
    if (!alias || !u)
        return false;
    QString name = alias->m_name, path = alias->m_value, comment = alias->m_comment;
    if (!u->RunUserAlias(window, alias, &name, &path, &comment))
        return false;
    if (comment != alias->m_comment) {
        alias->m_comment = comment;
        SetModified();
    }
    const QString oldName = alias->m_name;
    const bool renamed = name != oldName && RenameAlias(alias, name);
    const bool moved = path != alias->m_value;
    if (moved) {
        alias->m_value = path;
        // The flag describes the path, so a new path needs a new probe.
        alias->m_exists = pf::fs::probe(path) == pf::fs::ProbeResult::Folder;
    }
    if ((renamed || moved) && alias->m_usage != 0)
        ConvertLinks(oldName, name);
    if (renamed || moved)
        SetModified();
    return true;
}

bool CZRO_AliasManager::ShowAddRemovableMediaDialog(QWidget *window, const QString &root)
{
    if (ListRemovableDrives(nullptr) == 0) {
        message(window, pf::loadString(IDS_ALIAS_NO_REMOVABLE_DRIVES), IDS_VELUNOR_DESKTOP_WARNING,
            pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        return false;
    }
    IAliasManagerUi *u = ui();
    return u && u->RunAddRemovableMedia(window, root);
}

bool CZRO_AliasManager::ShowNewUserAliasDialog(QWidget *window)
{
    if (m_pool.FirstFree() < 0) {
        message(window, pf::loadString(IDS_ALIAS_ALL_USED), IDS_VELUNOR_DESKTOP_WARNING,
            pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        return false;
    }
    IAliasManagerUi *u = ui();
    QString name, path, comment;
    return u && u->RunUserAlias(window, nullptr, &name, &path, &comment);
}

// Source and target go in and out: the dialog may edit them, and the caller then sees the texts
// really used. On cancel, or without a UI, they stay unchanged and the result is -1, which differs
// from 0 for no links found.
int CZRO_AliasManager::RunConversion(
    QWidget *window, QString &source, QString &target, bool sourceFixed, bool targetFixed)
{
    IAliasManagerUi *u = ui();
    QString s = source, t = target;
    if (!u || !u->RunConversion(window, &s, &t, sourceFixed, targetFixed))
        return -1;
    source = s;
    target = t;
    return ConvertLinks(source, target);
}

void CZRO_AliasManager::ConvertPathToAlias(QWidget *window, const QString &path, const QString &alias)
{
    QString source = path, target = alias;
    // With both texts fixed the dialog only confirms.
    const int count
        = s_askConvert ? RunConversion(window, source, target, true, true) : ConvertLinks(source, target);
    // A cancelled conversion ends silently, while a count of 0 still tells the user that no link
    // matched.
    if (count < 0)
        return;
    message(window,
        count > 0 ? pf::loadString(IDS_ALIAS_REPLACEMENTS_DONE, { QString::number(count), source, target })
                  : pf::loadString(IDS_ALIAS_NO_LINKS_FOUND, { source }),
        IDS_SUCCESS, pf::ui::MB_OK | pf::ui::MB_ICONINFORMATION);
}

void CZRO_AliasManager::ConvertAliasToPath(QWidget *window, const QString &alias, const QString &path)
{
    ConvertPathToAlias(window, alias, path);
}

// Answers yes without asking when the question is switched off or there is no UI, so the removal
// goes ahead.
bool CZRO_AliasManager::askRemove(bool &askFlag, const QString &text, QWidget *window)
{
    IAliasManagerUi *u = ui();
    if (!askFlag || !u)
        return true;
    bool dontShow = false;
    const bool yes = u->AskQuestion(window, text, &dontShow);
    // The flag is true at this point, so the condition holds exactly when the user chose not to be
    // asked again. That choice is kept even if the answer was no.
    if (askFlag == dontShow) {
        askFlag = !dontShow;
        // The flag lives in the alias file.
        SetModified();
    }
    return yes;
}

// On success the alias is destroyed and the caller's pointer must not be used again. Links that
// use it are not rewritten; the question tells the user how many there are.
bool CZRO_AliasManager::RemoveRemovableMedia(CZR_RemovableMediaAlias *alias, QWidget *window)
{
    if (!alias)
        return false;
    if (!askRemove(s_askRemoveMedia,
            alias->m_usage >= 1
                ? pf::loadString(IDS_ALIAS_REMOVE_MEDIA_USED, { QString::number(alias->m_usage) })
                : pf::loadString(IDS_ALIAS_REMOVE_MEDIA),
            window))
        return false;
    for (int i = int(m_media.size()) - 1; i >= 0; --i) {
        if (m_media[size_t(i)].get() != alias)
            continue;
        if (m_names.value(alias->m_name) == alias)
            m_names.remove(alias->m_name);
        m_media.erase(m_media.begin() + i);
        SetModified();
        return true;
    }
    return false;
}

bool CZRO_AliasManager::RemoveUserAlias(CZR_UserAlias *alias, QWidget *window)
{
    if (!alias)
        return false;
    if (!askRemove(s_askRemoveUser,
            alias->m_usage >= 1
                ? pf::loadString(IDS_ALIAS_REMOVE_USER_USED, { QString::number(alias->m_usage) })
                : pf::loadString(IDS_ALIAS_REMOVE_USER),
            window))
        return false;
    for (int i = int(m_users.size()) - 1; i >= 0; --i) {
        if (m_users[size_t(i)].get() != alias)
            continue;
        if (m_names.value(alias->m_name) == alias)
            m_names.remove(alias->m_name);
        // The erase destroys the alias, so its name had to leave the map before, while m_name
        // could still be read.
        m_users.erase(m_users.begin() + i);
        SetModified();
        return true;
    }
    return false;
}

int CZRO_AliasManager::ConvertLinks(const QString &source, const QString &target)
{
    const bool media = useMediaAliases, user = useUserAliases;
    // Contraction is switched off during the rewrite. Otherwise, when "%UA_1%" is replaced by its
    // folder path, CollectContractions could offer the alias for that path again and undo the
    // change.
    useMediaAliases = useUserAliases = false;
    int count = 0;
    // The Desktop Manager's rewrite takes the links library's nodes too.
    if (markLinksWithPath)
        count = markLinksWithPath(source, target);
    else if (CZRO_LinkManager *links = contentOf(this).linkManager)
        count = links->ReplaceLinkPrefixes(source, target);
    useMediaAliases = media;
    useUserAliases = user;
    // The rewrite moves links from one token to another, so the earlier counts no longer hold.
    CountUsage();
    return count;
}

// Counts from zero, so it can be repeated freely. It uses the forEachLinkWithPrefix hook if that
// is set and the link manager's pool otherwise. With neither, the counts stay 0.
void CZRO_AliasManager::CountUsage()
{
    for (const auto &a : m_media)
        a->m_usage = 0;
    for (const auto &a : m_users)
        a->m_usage = 0;
    const auto count = [this](const QString &text) {
        // The percent prefix is just a first filter. Text that starts with the sign but holds no
        // known alias is not counted.
        if (CZR_Alias *alias = ParseAliasToken(text, nullptr, nullptr))
            ++alias->m_usage;
    };
    const QString percent(QLatin1Char('%'));
    if (forEachLinkWithPrefix) {
        forEachLinkWithPrefix(percent, count);
        return;
    }
    CZRO_LinkManager *links = contentOf(this).linkManager;
    if (!links)
        return;
    for (CZR_Link *link : links->pool())
        if (link->targetText().startsWith(percent))
            for (int i = 0; i < link->userCount(); ++i)
                count(link->targetText());
}

void CZRO_AliasManager::RefreshUserAliasState()
{
    for (auto i = m_users.size(); i-- > 0;) {
        m_users[i]->m_exists = pf::fs::probe(m_users[i]->m_value) == pf::fs::ProbeResult::Folder;
        if (m_ui)
            m_ui->RefreshRow(m_users[i].get());
    }
}

void CZRO_AliasManager::MountKnownMedia()
{
    refreshVolumes();
    // All media are unmounted first, so those whose volume is not found below end up without a
    // value.
    for (const auto &a : m_media) {
        a->m_mounted = false;
        a->m_value.clear();
    }
    for (char c = 'C'; c <= 'Z'; ++c) {
        if (driveTypeOf(QChar(char16_t(c))) != Removable)
            continue;
        const QString root = rootOf(QChar(char16_t(c)));
        QString label;
        pf::u32 serial = 0;
        if (!GetMediaInfo(root, &label, nullptr, &serial))
            continue;
        // The match is by serial, so a medium that now appears under another root gets its old
        // alias back with the new root.
        const int i = FindRemovableMediaBySerial(serial);
        if (i < 0)
            continue;
        CZR_RemovableMediaAlias *a = m_media[size_t(i)].get();
        a->m_label = label;
        a->m_value = root;
        a->m_mounted = true;
    }
    if (m_ui)
        for (const auto &a : m_media)
            m_ui->RefreshRow(a.get());
}

// Returns to the state of a manager without a file, except for the ask flags. The action value 2
// adds unknown media without asking, as OnNewDrive and OnMediaInserted show.
void CZRO_AliasManager::ResetAll()
{
    actionAdded = 2;
    actionInserted = 2;
    searchAtStart = true;
    m_pool.Clear();
    // Emptied before the lists because it points to the aliases they destroy.
    m_names.clear();
    m_media.clear();
    m_users.clear();
    for (Drive &d : m_drives)
        d = Drive();
}

// ---- tracking

void CZRO_AliasManager::resetDriveTable()
{
    // typeAtSave is kept on purpose: the startup scan needs it to recognise drives that were there
    // at the last save.
    for (int i = 'C' - 'A'; i <= 'Y' - 'A'; ++i) {
        m_drives[i].type = 0;
        m_drives[i].serial = 0;
        m_drives[i].label.clear();
    }
}

// Can be called again: a running watch is kept and just the startup scan is repeated.
void CZRO_AliasManager::Start()
{
    if (!m_watch) {
        resetDriveTable();
        m_watch = std::make_unique<pf::fs::MountWatch>();
        std::weak_ptr<bool> alive = m_alive;
        QCoreApplication *app = QCoreApplication::instance();
        if (app) {
            m_watch->start([this, alive, app](const QList<pf::fs::Volume> &, const QList<pf::fs::Volume> &) {
                // The watch callback does not scan itself. It queues the scan to the application
                // object's thread, where the alias tables are used.
                QMetaObject::invokeMethod(
                    app,
                    [this, alive] {
                        // The queued call can run after the destructor, so it looks at the shared
                        // flag before it touches the manager.
                        if (auto a = alive.lock(); a && *a)
                            ScanDrives(true);
                    },
                    Qt::QueuedConnection);
            });
        }
    }
    // Raised just for this scan, so that drives already plugged in are handled as known or
    // searched for by option and later ones as newly arrived.
    m_startup = true;
    m_stopped = false;
    ScanDrives(true);
    m_startup = false;
}

void CZRO_AliasManager::Shutdown()
{
    // From here on OnDriveEvent ignores what it is told, so the state being saved is not changed
    // by drives disappearing during the shutdown.
    m_stopped = true;
    m_watch.reset();
    if (IsModified(true))
        LoadSaveFile(false);
}

void CZRO_AliasManager::ScanDrives(bool force)
{
    const pf::u64 now = m_clock();
    // Queries call this for every path, so calls within the interval are skipped unless forced.
    // m_scanned lets the first call through. The 32-bit difference stays right when the low half
    // of the clock wraps: from FFFFFFF0 to 00000010 is 32 ms.
    if (!force && m_scanned && pf::u32(now - m_lastScan) < pf::u32(scanInterval))
        return;
    ++m_scans;
    refreshVolumes();
    for (char c = 'C'; c <= 'Y'; ++c) {
        const QChar letter { char16_t(c) };
        Drive &r = m_drives[c - 'A'];
        const pf::u32 t = driveTypeOf(letter);
        const QString root = rootOf(letter);
        // Compares the remembered type with the present one. The table is updated before the event
        // goes out, so the next scan does not report the same change again.
        if (r.type == Removable && t != Removable) {
            r.type = t;
            r.serial = 0;
            r.label.clear();
            OnDriveEvent(DriveRemoved, letter, m_startup);
        } else if (r.type != Removable && t == Removable) {
            // The drive was already there when the file was saved, so a readable medium is
            // reported as inserted and not as a new drive. This way the action for added drives
            // does not run at every program start.
            if (m_startup && r.typeAtSave == Removable) {
                r.type = Removable;
                QString label;
                pf::u32 serial = 0;
                if (GetMediaInfo(root, &label, nullptr, &serial) && serial != r.serial) {
                    r.serial = serial;
                    r.label = label;
                    OnDriveEvent(MediaRemoved, letter, m_startup);
                    OnDriveEvent(MediaInserted, letter, m_startup);
                }
            } else {
                r.type = Removable;
                QString label;
                pf::u32 serial = 0;
                if (GetMediaInfo(root, &label, nullptr, &serial)) {
                    r.serial = serial;
                    r.label = label;
                }
                // The removal is sent first to unmount an alias that may still hold this root from
                // an earlier drive.
                OnDriveEvent(DriveRemoved, letter, m_startup);
                OnDriveEvent(DriveAdded, letter, m_startup);
            }
        } else if (r.type == Removable && t == Removable) {
            QString label;
            pf::u32 serial = 0;
            if (GetMediaInfo(root, &label, nullptr, &serial)) {
                // The drive stayed but its medium was swapped: the old alias is unmounted, then
                // the new medium is handled. With the same serial only a changed label is
                // reported.
                if (serial != r.serial) {
                    r.serial = serial;
                    r.label = label;
                    OnDriveEvent(MediaRemoved, letter, m_startup);
                    OnDriveEvent(MediaInserted, letter, m_startup);
                } else if (label != r.label) {
                    r.label = label;
                    OnDriveEvent(LabelChanged, letter, m_startup);
                }
            } else if (r.serial != 0) {
                // The medium was taken out of a drive that stays, as with a card reader. Setting
                // the serial to 0 makes this a single report, and any medium put in later counts
                // as a change.
                r.serial = 0;
                r.label.clear();
                OnDriveEvent(MediaRemoved, letter, m_startup);
            }
        } else {
            r.type = t;
        }
    }
    m_lastScan = now;
    m_scanned = true;
}

void CZRO_AliasManager::OnDriveEvent(int code, QChar letter, bool startup)
{
    if (m_stopped)
        return;
    const QString root = rootOf(letter);
    // A removed drive's mount point is gone; its alias still names the root.
    if (code == DriveRemoved || code == MediaRemoved) {
        CZR_RemovableMediaAlias *found = nullptr;
        // The alias is found by root, because the serial of a medium that has gone can no longer
        // be read.
        for (const auto &a : m_media)
            if (a->m_mounted && a->m_value == root)
                found = a.get();
        if (found) {
            found->m_value.clear();
            found->m_mounted = false;
            if (refreshAliasLinks)
                refreshAliasLinks(found->m_name, false);
            if (m_ui)
                m_ui->RefreshRow(found);
        }
        // The drive types are part of the record, so a drive coming or going has to be saved.
        // Removing just the medium changes nothing stored here, as mounts are worked out again on
        // loading.
        if (code == DriveRemoved)
            SetModified();
        return;
    }
    if (driveTypeOf(letter) != Removable)
        return;
    QString label;
    pf::u32 serial = 0;
    // A drive without a readable medium has no serial to bind an alias to. An added drive still
    // marks the record as modified because of its type.
    if (!GetMediaInfo(root, &label, nullptr, &serial)) {
        if (code == DriveAdded)
            SetModified();
        return;
    }
    const int i = FindRemovableMediaBySerial(serial);
    if (i >= 0) {
        // A known medium is mounted at its present root whatever the options say. A label change
        // updates the alias and its row but leaves the links alone.
        CZR_RemovableMediaAlias *a = m_media[size_t(i)].get();
        a->m_value = root;
        a->m_mounted = true;
        a->m_label = label;
        if ((code == MediaInserted || code == DriveAdded) && refreshAliasLinks)
            refreshAliasLinks(a->m_name, true);
        if (m_ui)
            m_ui->RefreshRow(a);
        if (code == DriveAdded)
            SetModified();
        return;
    }
    // During the startup scan unknown media are passed over if the option to search at start is
    // off.
    if (startup && !searchAtStart) {
        if (code == DriveAdded)
            SetModified();
        return;
    }
    if (code == DriveAdded) {
        OnNewDrive(root);
        SetModified();
    } else if (code == MediaInserted) {
        OnMediaInserted(root);
    }
}

// Action 2 adds the medium silently under a generated name, 1 opens the dialog if a main window
// hook is set, and other values do nothing.
void CZRO_AliasManager::OnNewDrive(const QString &root)
{
    const std::size_t before = m_media.size();
    if (actionAdded == 2)
        AddRemovableMedia(nullptr, QString(), root, QString());
    else if (actionAdded == 1 && mainWindow)
        ShowAddRemovableMediaDialog(mainWindow(), root);
    // Comparing the sizes shows whether either way really added an alias, so a refused medium or a
    // cancelled dialog creates no row.
    if (m_media.size() > before && m_ui)
        m_ui->AddMediaRow();
}

// The same steps as for a new drive, but governed by actionInserted, so the user can treat a
// swapped medium differently from a newly attached drive.
void CZRO_AliasManager::OnMediaInserted(const QString &root)
{
    const std::size_t before = m_media.size();
    if (actionInserted == 2)
        AddRemovableMedia(nullptr, QString(), root, QString());
    else if (actionInserted == 1 && mainWindow)
        ShowAddRemovableMediaDialog(mainWindow(), root);
    if (m_media.size() > before && m_ui)
        m_ui->AddMediaRow();
}
