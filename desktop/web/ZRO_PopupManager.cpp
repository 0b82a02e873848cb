#include "desktop/web/ZRO_PopupManager.h"

#include "commands/CommandIds.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/helpers/LineReaderFile.h"
#include "desktop/helpers/PathHelpers.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/core/CodePage.h"
#include "platform/core/IUserPrompts.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QDateTime>

#include <QFile>
#include <algorithm>
#include <cstring>

using namespace popup;

namespace {
constexpr int treeImage = 33;

CZRO_PopupManager::PagesFactory &pagesFactory()
{
    static CZRO_PopupManager::PagesFactory factory;
    return factory;
}

CZRO_PopupManager::AddFilterRunner &addFilterRunner()
{
    static CZRO_PopupManager::AddFilterRunner runner;
    return runner;
}

std::pair<int, int> &remembered()
{
    static std::pair<int, int> position { 0, 0 };
    return position;
}
} // namespace

// The blocker's interface, its references counted on the manager.
class CZRO_PopupManager::Blocker final : public IPopupBlocker
{
public:
    explicit Blocker(CZRO_PopupManager *owner)
        : m_owner(owner)
    {
    }
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        return pf::queryInterfaceTable(this, iid, out, { { IID_IPopupBlocker, this } });
    }
    pf::u32 AddRef() override { return static_cast<IDesktopObject *>(m_owner)->AddRef(); }
    pf::u32 Release() override { return static_cast<IDesktopObject *>(m_owner)->Release(); }
    int CheckEvent(int event, const QString &url) override { return m_owner->CheckEvent(event, url); }
    int CheckBars(const QString &title, const QString &url, bool any, bool all) override
    {
        return m_owner->CheckBars(title, url, any, all);
    }
    int CheckTitle(const QString &title, const QString &url) override
    {
        return m_owner->CheckTitle(title, url);
    }
    int CheckUrl(const QString &title, const QString &url) override { return m_owner->CheckUrl(title, url); }
    bool GetBarOverride(int bar) override { return m_owner->GetBarOverride(bar); }
    bool KeepsPopupsResizable() override { return m_owner->option(AlwaysResizable) != 0; }

private:
    CZRO_PopupManager *m_owner;
};

PopupFilterList &PopupLists::list(int kind)
{
    switch (kind) {
    case UrlBlackList:
        return urlBlack;
    case UrlExclusions:
        return urlExclusions;
    case TitleBlackList:
        return titleBlack;
    default:
        return titleExclusions;
    }
}

const PopupFilterList &PopupLists::list(int kind) const
{
    return const_cast<PopupLists *>(this)->list(kind);
}

CZRO_PopupManager::CZRO_PopupManager(const DesktopServices &services)
    : CManagerObject(ObjectType::PopupManager, services)
    , m_blocker(std::make_unique<Blocker>(this))
{
    setDefaults();
}

CZRO_PopupManager::~CZRO_PopupManager() = default;

IPopupBlocker *CZRO_PopupManager::blocker()
{
    return m_blocker.get();
}

PopupOptions CZRO_PopupManager::defaultOptions()
{
    PopupOptions o {};
    for (int i : { SoundOnKill, KillWhileLoading, KillAfterClose, KillAutomatic, FilterByUrl, FilterByTitle,
             KillAllBarsHidden })
        o[size_t(i)] = 1;
    return o;
}

void CZRO_PopupManager::setDefaults()
{
    m_enabled = true;
    m_logEnabled = true;
    m_options = defaultOptions();
}

int CZRO_PopupManager::ResetSettings(CProgressSink *progress)
{
    if (progress)
        progress->SetAction(IDS_CLEANING_POPUP_MANAGER_SETTINGS);
    m_lists = {};
    listsChanged();
    m_log.clear();
    setDefaults();
    clearChildren(nullptr);
    if (progress)
        progress->SetAction(nullptr);
    return 1;
}

int CZRO_PopupManager::GetImageIndex(bool) const
{
    return treeImage;
}

void CZRO_PopupManager::setEnabled(bool on)
{
    if (m_enabled != on) {
        m_enabled = on;
        SetModified();
    }
}

void CZRO_PopupManager::setLogEnabled(bool on)
{
    if (m_logEnabled != on) {
        m_logEnabled = on;
        SetModified();
    }
}

void CZRO_PopupManager::setOptions(const PopupOptions &options)
{
    if (m_options != options) {
        m_options = options;
        SetModified();
    }
}

void CZRO_PopupManager::setList(int kind, const PopupFilterList &list)
{
    if (m_lists.list(kind) != list) {
        m_lists.list(kind) = list;
        listsChanged();
        SetModified();
    }
}

void CZRO_PopupManager::setAddFilterChoice(int kind, int target)
{
    m_addFilterKind = kind;
    m_addFilterTarget = target;
}

bool CZRO_PopupManager::GetBarOverride(int bar) const
{
    switch (bar) {
    case 1:
        return option(AlwaysShowMenubar) != 0;
    case 2:
        return option(AlwaysShowToolbar) != 0;
    case 4:
        return option(AlwaysShowAddressbar) != 0;
    case 8:
        return option(AlwaysShowStatusbar) != 0;
    default:
        return false;
    }
}

// ---- checks

namespace {

quint64 trigramAt(QStringView text, qsizetype i)
{
    return (quint64(text[i].unicode()) << 32) | (quint64(text[i + 1].unicode()) << 16)
        | text[i + 2].unicode();
}

// The first three characters of a pattern's longest run without wildcards;
// 0 when no run has three. A text without them cannot match.
quint64 patternKey(const QString &pattern)
{
    qsizetype best = -1, bestLength = 0;
    for (qsizetype i = 0; i < pattern.size();) {
        if (pattern[i] == u'*' || pattern[i] == u'?') {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < pattern.size() && pattern[j] != u'*' && pattern[j] != u'?')
            ++j;
        if (j - i > bestLength)
            best = i, bestLength = j - i;
        i = j;
    }
    return bestLength >= 3 ? trigramAt(pattern, best) : 0;
}

} // namespace

void CZRO_PopupManager::listsChanged()
{
    for (Prefilter &p : m_prefilters)
        p.valid = false;
}

const PopupFilterEntry *CZRO_PopupManager::lastMatch(int kind, const QString &text) const
{
    const PopupFilterList &list = m_lists.list(kind);
    Prefilter &filter = m_prefilters[size_t(kind)];
    if (!filter.valid) {
        filter.keys.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            filter.keys[i] = patternKey(list[i].pattern);
        filter.valid = true;
    }
    std::vector<quint64> trigrams;
    trigrams.reserve(size_t(qMax<qsizetype>(0, text.size() - 2)));
    for (qsizetype i = 0; i + 2 < text.size(); ++i)
        trigrams.push_back(trigramAt(text, i));
    std::sort(trigrams.begin(), trigrams.end());
    // A bit per hashed trigram answers most keys without the search.
    std::array<quint64, 64> bits {};
    const auto bitOf = [](quint64 key) { return unsigned((key * 0x9E3779B97F4A7C15ull) >> 52); };
    for (quint64 t : trigrams)
        bits[bitOf(t) >> 6] |= quint64(1) << (bitOf(t) & 63);
    for (size_t i = list.size(); i-- > 0;) {
        const PopupFilterEntry &e = list[i];
        if (!e.on)
            continue;
        if (const quint64 key = filter.keys[i]) {
            const unsigned bit = bitOf(key);
            if (!(bits[bit >> 6] & (quint64(1) << (bit & 63)))
                || !std::binary_search(trigrams.begin(), trigrams.end(), key))
                continue;
        }
        if (WildcardMatch(e.pattern, text))
            return &e;
    }
    return nullptr;
}

bool CZRO_PopupManager::IsExcluded(const QString &title, const QString &url) const
{
    if (option(FilterByTitle) && !title.isEmpty() && lastMatch(TitleExclusions, title))
        return true;
    return option(FilterByUrl) && !url.isEmpty() && lastMatch(UrlExclusions, url);
}

void CZRO_PopupManager::recordKill(const QString &title, const QString &url, int kind, const QString &filter)
{
    AddLogRecord(title, url, kind, filter);
    if (option(SoundOnKill) && m_killSound)
        m_killSound();
}

int CZRO_PopupManager::CheckEvent(int event, const QString &url)
{
    if (!m_enabled)
        return 1;
    int optionIndex = 0, kind = 0;
    switch (event) {
    case EventWhileLoading:
        optionIndex = KillWhileLoading, kind = OnLoad;
        break;
    case EventAfterClose:
        optionIndex = KillAfterClose, kind = OnUnload;
        break;
    case EventAutomatic:
        optionIndex = KillAutomatic, kind = AutoKilled;
        break;
    default:
        return 1;
    }
    if (!option(optionIndex))
        return 1;
    // The window has no title yet; its address lets the user exclude or
    // filter it from the log.
    recordKill({}, url, kind, {});
    return 0;
}

int CZRO_PopupManager::CheckBars(
    const QString &title, const QString &url, bool anyBarHidden, bool allBarsHidden)
{
    if (!m_enabled || IsExcluded(title, url))
        return 1;
    if ((option(KillAnyBarHidden) && anyBarHidden) || (option(KillAllBarsHidden) && allBarsHidden)) {
        recordKill(title, url, ByBar, {});
        return 0;
    }
    return 1;
}

int CZRO_PopupManager::CheckTitle(const QString &title, const QString &url)
{
    if (!m_enabled || !option(FilterByTitle) || title == url || IsExcluded(title, url))
        return 1;
    if (const PopupFilterEntry *hit = lastMatch(TitleBlackList, title)) {
        recordKill(title, url, ByTitle, hit->pattern);
        return 0;
    }
    return 1;
}

int CZRO_PopupManager::CheckUrl(const QString &title, const QString &url)
{
    if (!m_enabled || !option(FilterByUrl) || IsExcluded(title, url))
        return 1;
    if (const PopupFilterEntry *hit = lastMatch(UrlBlackList, url)) {
        recordKill(title, url, ByUrl, hit->pattern);
        return 0;
    }
    return 1;
}

// ---- log

void CZRO_PopupManager::AddLogRecord(
    const QString &title, const QString &url, int kind, const QString &filter)
{
    if (!m_logEnabled)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    PopupLogRecord r;
    r.year = pf::u16(now.date().year());
    r.month = pf::u16(now.date().month());
    r.day = pf::u16(now.date().day());
    r.hour = pf::u16(now.time().hour());
    r.minute = pf::u16(now.time().minute());
    r.second = pf::u16(now.time().second());
    r.title = title;
    r.url = url;
    r.kind = kind;
    r.filter = filter;
    m_log.push_back(r);
    while (m_log.size() > size_t(maxLogRecords))
        m_log.pop_front();
    if (m_pages)
        m_pages->logRecordAdded(r);
    SetModified();
}

bool CZRO_PopupManager::ClearLog()
{
    if (!prompts().askYesNo(
            { .text = pf::StringTable::text(IDS_CLEAR_LOG_QUESTION), .textId = IDS_CLEAR_LOG_QUESTION }))
        return false;
    m_log.clear();
    SetModified();
    return true;
}

QString CZRO_PopupManager::killKindName(int kind)
{
    static constexpr int names[] = { IDS_KILLED_BY_BAR, IDS_KILLED_BY_TITLE, IDS_KILLED_BY_URL,
        IDS_KILLED_ON_LOAD, IDS_KILLED_ON_UNLOAD, IDS_KILLED_AUTO };
    if (kind >= ByBar && kind <= AutoKilled)
        return pf::StringTable::text(names[kind - 1]);
    return QString::number(kind);
}

QString CZRO_PopupManager::formatLogTime(const PopupLogRecord &r)
{
    return QString::asprintf(
        "%d-%02d-%02d %02d:%02d:%02d", r.year, r.month, r.day, r.hour, r.minute, r.second);
}

// ---- filters

void CZRO_PopupManager::AddFilter(int kind, int target, const QString &text)
{
    setAddFilterChoice(kind, target);
    if (text.isEmpty())
        return;
    const int list = kind == TitleFilter ? (target == ToBlackList ? TitleBlackList : TitleExclusions)
                                         : (target == ToBlackList ? UrlBlackList : UrlExclusions);
    const PopupFilterEntry entry { true, text };
    if (m_pages && m_pages->offerEntry(list, entry))
        return;
    PopupFilterList &entries = m_lists.list(list);
    auto same = std::find_if(entries.rbegin(), entries.rend(),
        [&](const PopupFilterEntry &e) { return e.pattern.compare(text, Qt::CaseInsensitive) == 0; });
    if (same != entries.rend())
        same->on = true;
    else
        entries.push_back(entry);
    listsChanged();
    SetModified();
}

// ---- files

namespace {

struct Header
{
    const char *name;
    int list;
};
// In the order the file is written.
constexpr Header headers[] = { { "URL_Black_List", UrlBlackList }, { "URL_Exclusions", UrlExclusions },
    { "Title_Black_List", TitleBlackList }, { "Title_Exclusions", TitleExclusions } };

// The list a header line selects and whether its entries carry a flag;
// false for any other line.
bool parseHeader(const QByteArray &line, int *list, bool *flagged)
{
    struct Form
    {
        QByteArray text;
        int list;
        bool flagged;
    };
    static const std::vector<Form> forms = [] {
        std::vector<Form> all;
        for (const Header &h : headers)
            for (const auto &[suffix, isFlagged] :
                { std::pair { "]", true }, std::pair { "=1]", true }, std::pair { "=0]", false } })
                all.push_back({ QByteArray("[") + h.name + suffix, h.list, isFlagged });
        return all;
    }();
    if (line.isEmpty() || line[0] != '[' || line.back() != ']')
        return false;
    for (const Form &f : forms) {
        if (line.size() == f.text.size() && line.compare(f.text, Qt::CaseInsensitive) == 0) {
            *list = f.list;
            *flagged = f.flagged;
            return true;
        }
    }
    return false;
}

PopupFilterEntry parseEntry(const QByteArray &line, bool flagged)
{
    if (flagged && line.size() > 2 && (line[0] == '0' || line[0] == '1') && line[1] == ' ')
        return { line[0] == '1', pf::cp::fromSystem(line.mid(2)) };
    return { true, pf::cp::fromSystem(line) };
}

} // namespace

QByteArray CZRO_PopupManager::listFileText(const PopupLists &lists)
{
    QByteArray out;
    for (const Header &h : headers) {
        out += QByteArray("[") + h.name + "=1]\r\n";
        for (const PopupFilterEntry &e : lists.list(h.list))
            out += QByteArray::number(e.on ? 1 : 0) + ' ' + pf::cp::toSystem(e.pattern) + "\r\n";
    }
    return out;
}

CZRO_PopupManager::ListRead CZRO_PopupManager::readListFile(const QString &path)
{
    ListRead read;
    CLineReaderFile file(path, pf::DiskFile::modeRead | pf::DiskFile::shareDenyWrite);
    int list = 0;
    bool flagged = true;
    for (int lineNo = 1;; ++lineNo) {
        QByteArray line;
        const pf::i32 r = file.ReadLine(line);
        if (r == CLineReaderFile::BadByte || r == CLineReaderFile::TooLong) {
            read.badLine = lineNo;
            return read;
        }
        if (line.isEmpty()) {
            if (r == CLineReaderFile::EndOfFile)
                break;
            continue;
        }
        if (!parseHeader(line, &list, &flagged) && list != 0)
            read.lists.list(list).push_back(parseEntry(line, flagged));
        if (r == CLineReaderFile::EndOfFile)
            break;
    }
    read.ok = true;
    return read;
}

QByteArray CZRO_PopupManager::logFileText(const std::deque<PopupLogRecord> &log)
{
    QByteArray out;
    for (const PopupLogRecord &r : log) {
        const QString line = formatLogTime(r) + u' ' + r.title + u' ' + r.url + u' ' + killKindName(r.kind)
            + u' ' + r.filter + QStringLiteral("\r\n");
        out += pf::cp::toSystem(line);
    }
    return out;
}

void CZRO_PopupManager::fileError(int textId, const QString &path, const QString &detail)
{
    QString text = pf::StringTable::text(textId);
    text.replace(text.indexOf(QLatin1String("%s")), 2, path);
    text.replace(text.indexOf(QLatin1String("%s")), 2, detail);
    prompts().error({ .text = text, .textId = textId, .path = path });
}

namespace {
// Replaces an existing file whole; the old one stays when a write fails.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    if (const int err = pf::fs::replaceFile(path, bytes)) {
        *error = QString::fromLocal8Bit(std::strerror(err));
        return false;
    }
    return true;
}
} // namespace

bool CZRO_PopupManager::ExportLists(const QString &path)
{
    if (m_pages)
        SaveEditState(0);
    QString error;
    if (!writeWhole(path, listFileText(m_lists), &error)) {
        fileError(IDS_POPUP_FILE_NOT_WRITTEN, path, error);
        return false;
    }
    return true;
}

bool CZRO_PopupManager::ExportLog(const QString &path)
{
    QString error;
    if (!writeWhole(path, logFileText(m_log), &error)) {
        fileError(IDS_POPUP_FILE_NOT_WRITTEN, path, error);
        return false;
    }
    return true;
}

bool CZRO_PopupManager::AskReplaceLists()
{
    return prompts().askYesNo(
        { .text = pf::StringTable::text(IDS_LOAD_FILTERS_QUESTION), .textId = IDS_LOAD_FILTERS_QUESTION });
}

bool CZRO_PopupManager::ImportLists(const QString &path, bool replace)
{
    ListRead read;
    try {
        read = readListFile(path);
    } catch (const pf::FileException &e) {
        fileError(IDS_POPUP_FILE_NOT_OPENED, path, QString::fromUtf8(e.what()));
        return false;
    }
    if (!read.ok) {
        // Nothing of a bad file is taken, so the lists stay as they were.
        QString text = pf::StringTable::text(IDS_POPUP_LIST_FILE_BAD);
        text.replace(QLatin1String("%s"), path).replace(QLatin1String("%d"), QString::number(read.badLine));
        prompts().error({ .text = text, .textId = IDS_POPUP_LIST_FILE_BAD, .path = path });
        return false;
    }
    for (const Header &h : headers) {
        PopupFilterList &mine = m_lists.list(h.list);
        if (replace) {
            mine.clear();
            if (m_pages)
                m_pages->clearList(h.list);
        }
        for (const PopupFilterEntry &e : read.lists.list(h.list)) {
            mine.push_back(e);
            if (m_pages)
                m_pages->offerEntry(h.list, e);
        }
    }
    listsChanged();
    SetModified();
    if (m_pages)
        SaveEditState(0);
    return true;
}

// ---- stored record

void CZRO_PopupManager::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << pf::u8(1);
        CZRO_BaseObject::Serialize(ar);
        ar << pf::i32(m_confirmRemoveEntry) << pf::i32(m_confirmClosePopup) << pf::i32(m_enabled)
           << pf::i32(m_logEnabled) << m_addFilterKind << m_addFilterTarget;
        ar << pf::u8(1);
        for (pf::i32 v : m_options)
            ar << v;
        for (const Header &h : headers) {
            const PopupFilterList &list = m_lists.list(h.list);
            ar.WriteCount(pf::u32(list.size()));
            for (const PopupFilterEntry &e : list)
                ar << pf::i32(e.on) << e.pattern;
        }
        ar.WriteCount(pf::u32(m_log.size()));
        for (const PopupLogRecord &r : m_log) {
            ar << pf::u8(1) << r.year << r.month << r.day << r.hour << r.minute << r.second;
            ar << r.url << r.title << r.kind << r.filter;
        }
        m_name = objectTypeText(ObjectType::PopupManager);
        return;
    }
    pf::u8 present = 0;
    ar >> present;
    if (!present)
        return;
    CZRO_BaseObject::Serialize(ar);
    m_name = objectTypeText(ObjectType::PopupManager);
    // The manager's own fields are taken once the whole record is read: one
    // that ends early leaves them as they were.
    pf::i32 confirmRemove = 0, confirmClose = 0, enabled = 0, logEnabled = 0, kind = 0, target = 0;
    ar >> confirmRemove >> confirmClose >> enabled >> logEnabled >> kind >> target;
    PopupOptions options = m_options;
    pf::u8 optionsPresent = 0;
    ar >> optionsPresent;
    if (optionsPresent)
        for (pf::i32 &v : options)
            ar >> v;
    PopupLists lists;
    for (const Header &h : headers) {
        const pf::u32 count = ar.ReadCount();
        // Each entry takes at least five bytes.
        ar.requireBytes(count, 5);
        PopupFilterList &list = lists.list(h.list);
        list.reserve(count);
        for (pf::u32 i = 0; i < count; ++i) {
            pf::i32 on = 0;
            PopupFilterEntry e;
            ar >> on >> e.pattern;
            e.on = on != 0;
            list.push_back(std::move(e));
        }
    }
    std::deque<PopupLogRecord> log = m_log;
    const pf::u32 records = ar.ReadCount();
    ar.requireBytes(records, 1);
    for (pf::u32 i = 0; i < records; ++i) {
        PopupLogRecord r;
        pf::u8 recordPresent = 0;
        ar >> recordPresent;
        if (recordPresent) {
            ar >> r.year >> r.month >> r.day >> r.hour >> r.minute >> r.second;
            ar >> r.url >> r.title >> r.kind >> r.filter;
        }
        log.push_back(std::move(r));
    }
    m_confirmRemoveEntry = confirmRemove != 0;
    m_confirmClosePopup = confirmClose != 0;
    m_enabled = enabled != 0;
    m_logEnabled = logEnabled != 0;
    m_addFilterKind = kind;
    m_addFilterTarget = target;
    m_options = options;
    m_lists = std::move(lists);
    listsChanged();
    m_log = std::move(log);
}

// ---- pages

void CZRO_PopupManager::setPagesFactory(PagesFactory factory)
{
    pagesFactory() = std::move(factory);
}

void CZRO_PopupManager::setAddFilterRunner(AddFilterRunner runner)
{
    addFilterRunner() = std::move(runner);
}

void CZRO_PopupManager::rememberPosition(int row, int tab)
{
    remembered() = { row, tab };
}

std::pair<int, int> CZRO_PopupManager::rememberedPosition()
{
    return remembered();
}

void CZRO_PopupManager::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *)
{
    if (m_pages || !pagesFactory())
        return;
    m_pages = pagesFactory()(this, dialog);
    if (m_pages)
        m_pages->fill();
    m_pagesChanged = false;
}

bool CZRO_PopupManager::SaveEditState(int)
{
    if (!m_pages || !m_pagesChanged)
        return true;
    m_pages->save();
    m_pagesChanged = false;
    SetModified();
    return true;
}

void CZRO_PopupManager::RestoreEditState(CZR_ObjectManager *)
{
    if (m_pages)
        m_pages->fill();
    m_pagesChanged = false;
}

bool CZRO_PopupManager::ApplyPage(CCtrlTab2DDlgPage *page)
{
    if (!m_pages || !m_pages->isOwnPage(page))
        return CManagerObject::ApplyPage(page);
    m_pagesChanged = true;
    return true;
}

bool CZRO_PopupManager::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    return notifyOwnPages(m_pages.get(), dialog, page, activated);
}

void CZRO_PopupManager::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved)
{
    SaveEditState(0);
    removeOwnPages(m_pages.get(), dialog, pagesRemoved);
    m_pages.reset();
    CManagerObject::ReleasePropertyPages(dialog, pagesRemoved);
}

bool CZRO_PopupManager::GoToFilter(int kind, const QString &pattern)
{
    if (pattern.isEmpty() || (kind != ByTitle && kind != ByUrl) || !m_pages)
        return false;
    return m_pages->goToFilter(kind, pattern);
}

bool CZRO_PopupManager::AddFilterDialog()
{
    if (!addFilterRunner())
        return false;
    int kind = m_addFilterKind, target = m_addFilterTarget;
    QString text;
    if (!addFilterRunner()(*this, &kind, &target, &text))
        return false;
    AddFilter(kind, target, kind == TitleFilter || kind == UrlFilter ? text : QString());
    return true;
}

bool CZRO_PopupManager::RunCommand(unsigned id, qintptr lParam)
{
    switch (id) {
    case ID_ADD_POPUP_FILTER:
        AddFilterDialog();
        return true;
    case ID_ENABLE_DISABLE_POPUP_KILLER:
        setEnabled(!m_enabled);
        return true;
    default:
        return CManagerObject::RunCommand(id, lParam);
    }
}

bool CZRO_PopupManager::CanRunCommand(unsigned id) const
{
    if (id == ID_ADD_POPUP_FILTER)
        return bool(addFilterRunner());
    if (id == ID_ENABLE_DISABLE_POPUP_KILLER || id == ID_POPUP_MANAGER)
        return true;
    return CManagerObject::CanRunCommand(id);
}
