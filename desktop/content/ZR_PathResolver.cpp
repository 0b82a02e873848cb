#include "desktop/content/ZR_PathResolver.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/helpers/PathHelpers.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/fs/Folders.h"
#include "platform/fs/Probe.h"
#include "platform/fs/Volumes.h"
#include "platform/shell/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct Entry
{
    const char *name;
    int code;
    int contraction; // index in the contraction table, -1 none
};

constexpr int codeTemp = 255;
constexpr int codeProgram = 254;
constexpr int codeProgramRoot = 253;

const Entry entries[CZR_PathResolver::expansionCount] = {
    { "%APPDATA%", 26, 0 },
    { "%BITBUCKET%", 10, -1 },
    { "%CONTROLS%", 3, -1 },
    { "%COOKIES%", 33, 1 },
    { "%DESKTOP%", 0, -1 },
    { "%DESKTOPDIR%", 16, 2 },
    { "%MYCOMPUTER%", 17, -1 },
    { "%FAVORITES%", 6, 3 },
    { "%FONTS%", 20, 4 },
    { "%HISTORY%", 34, 5 },
    { "%INTERNET%", 1, -1 },
    { "%INTERNET_CACHE%", 32, 6 },
    { "%MYPICTURES%", 39, 7 },
    { "%NETHOOD%", 19, 8 },
    { "%NETWORK%", 18, -1 },
    { "%PERSONAL%", 5, 9 },
    { "%PRINTERS%", 4, -1 },
    { "%PRINTHOOD%", 27, 10 },
    { "%PROGRAMS%", 2, 11 },
    { "%RECENT%", 8, 12 },
    { "%SENDTO%", 9, 13 },
    { "%STARTMENU%", 11, 14 },
    { "%STARTMENU_COMMON%", 22, 15 },
    { "%SYSTEM%", 37, 16 },
    { "%WINDOWS%", 36, 17 },
    { "%TMP%", codeTemp, 18 },
    { "%EXEDIR%", codeProgram, 19 },
    { "%EXEDRIVE%", codeProgramRoot, 20 },
};

const Entry *contractionEntry(int index)
{
    for (const Entry &e : entries)
        if (e.contraction == index)
            return &e;
    return nullptr;
}

const Entry *findEntry(const QString &upperName)
{
    for (const Entry &e : entries)
        if (upperName == QLatin1String(e.name))
            return &e;
    return nullptr;
}

bool s_usePredefined = true;

QString programRoot()
{
    return pf::fs::volumeRootOf(pf::fs::programFolder(), pf::fs::mountedVolumes());
}

// The file-system folder of a code; empty when none.
QString folderOfCode(int code)
{
    switch (code) {
    case codeTemp:
        return pf::fs::tempFolder();
    case codeProgram:
        return pf::fs::programFolder();
    case codeProgramRoot:
        return programRoot();
    default:
        break;
    }
    QString path = pf::shell::specialFolderPath(code);
    if (path.isEmpty() && code == 22)
        path = pf::shell::specialFolderPath(11);
    return path;
}

QString normalized(QString path)
{
    NormalizePath(path, false);
    return path;
}

// The upper-cased name of a placeholder path.
QString upperName(const QString &text)
{
    return CZR_PathResolver::GetPlaceholderPrefix(text).toUpper();
}

} // namespace

QString placeholderRest(const QString &text)
{
    const QString prefix = CZR_PathResolver::GetPlaceholderPrefix(text);
    QString rest = text.mid(prefix.size());
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return rest;
}

CZR_PathResolver::CZR_PathResolver()
{
    InitFolderTable();
}

pf::HResult CZR_PathResolver::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(
        this, iid, out, { pf::interfaceEntry<IPathResolver>(IID_IPathResolver, this) });
}

pf::u32 CZR_PathResolver::AddRef()
{
    return ++m_refs;
}

pf::u32 CZR_PathResolver::Release()
{
    const pf::u32 left = m_refs > 0 ? --m_refs : 0;
    if (left == 0)
        delete this;
    return left;
}

void CZR_PathResolver::InitFolderTable()
{
    for (int i = 0; i < contractionCount; ++i) {
        m_contraction[i].clear();
        const Entry *e = contractionEntry(i);
        const QString folder = folderOfCode(e->code);
        if (!folder.isEmpty() && (e->code >= codeProgramRoot || QFileInfo(folder).isDir()))
            m_contraction[i] = normalized(folder);
    }
}

QStringList CZR_PathResolver::contractionFolders() const
{
    QStringList out;
    for (const QString &f : m_contraction)
        out << f;
    return out;
}

void CZR_PathResolver::SetUsePredefined(bool on)
{
    s_usePredefined = on;
}

bool CZR_PathResolver::usePredefined()
{
    return s_usePredefined;
}

QString CZR_PathResolver::GetPlaceholderPrefix(const QString &text)
{
    if (!text.startsWith(QLatin1Char('%')))
        return {};
    const int second = text.indexOf(QLatin1Char('%'), 2);
    return second < 0 ? QString() : text.left(second + 1);
}

int CZR_PathResolver::IsPlainPath(const QString &text)
{
    return GetPlaceholderPrefix(text).isEmpty() ? 1 : 0;
}

CZRO_AliasManager *CZR_PathResolver::aliases() const
{
    return m_content ? m_content->aliases : nullptr;
}

CContentShell &CZR_PathResolver::shell() const
{
    // With no desktop open the folders still parse, over the plain shell.
    static CContentShell plain;
    return m_content && m_content->shell ? *m_content->shell : plain;
}

QString CZR_PathResolver::ResolvePlaceholder(const QString &name) const
{
    const QString upper = upperName(name);
    if (upper.isEmpty())
        return {};
    if (const Entry *e = findEntry(upper))
        return folderOfCode(e->code);
    CZRO_AliasManager *aliases = this->aliases();
    return aliases ? aliases->GetAliasValue(upper) : QString();
}

pf::HResult CZR_PathResolver::GetPlaceholderName(int index, QString *name, bool contraction)
{
    if (!name)
        return pf::E_INVALIDARG;
    name->clear();
    const int count = contraction ? contractionCount : expansionCount;
    if (index >= 0 && index < count) {
        const Entry *e = contraction ? contractionEntry(index) : &entries[index];
        *name = QLatin1String(e->name);
        return pf::S_OK;
    }
    CZRO_AliasManager *aliases = this->aliases();
    if (index < 0 || !aliases)
        return pf::E_FAIL;
    const QString alias = aliases->GetAliasNameAt(index - count);
    if (alias.isEmpty())
        return pf::E_FAIL;
    *name = alias;
    return pf::S_OK;
}

int CZR_PathResolver::GetPlaceholderCount(bool contraction)
{
    CZRO_AliasManager *aliases = this->aliases();
    return (contraction ? contractionCount : expansionCount) + (aliases ? aliases->aliasCount() : 0);
}

pf::HResult CZR_PathResolver::ExpandPath(const QString &text, QString *out, int size)
{
    if (text.isEmpty() || !out)
        return pf::E_INVALIDARG;
    if (!IsPlainPath(text)) {
        out->clear();
        const QString folder = ResolvePlaceholder(text);
        // A name without a folder would turn "%FOO%/x" into "/x".
        if (folder.isEmpty())
            return pf::E_FAIL;
        const QString result = normalized(folder + placeholderRest(text));
        if (result.size() >= size)
            return upperName(text) == QLatin1String("%TMP%") ? pf::E_FAIL : pf::E_INVALIDARG;
        *out = result;
        return pf::S_OK;
    }
    if (!IsAbsolutePath(text))
        return pf::E_INVALIDARG;
    // Paths are contracted only while a desktop is open and not being read.
    if (!m_content || !m_content->desktopLoading || m_content->desktopLoading())
        return pf::S_FALSE;
    // A name holding "\" would read back as a path with another component.
    if (text.contains(QLatin1Char('\\')))
        return pf::S_FALSE;
    QStringList names, folders;
    if (s_usePredefined) {
        for (int i = 0; i < contractionCount; ++i) {
            const QString &folder = m_contraction[i];
            if (!folder.isEmpty() && IsPathUnder(folder, text)) {
                names << QLatin1String(contractionEntry(i)->name);
                folders << folder;
            }
        }
    }
    if (CZRO_AliasManager *aliases = this->aliases()) {
        QStringList aliasNames, aliasValues;
        aliases->CollectContractions(text, aliasNames, aliasValues);
        for (int i = 0; i < aliasNames.size(); ++i) {
            // The alias list takes prefixes; only whole components may
            // stand for the path here.
            if (IsPathUnder(aliasValues[i], text)) {
                names << aliasNames[i];
                folders << aliasValues[i];
            }
        }
    }
    for (QString &folder : folders)
        NormalizePath(folder, true);
    int best = -1;
    for (int i = 0; i < folders.size(); ++i)
        if (best < 0 || folders[i].size() >= folders[best].size())
            best = i;
    if (best < 0)
        return pf::S_FALSE;
    const QString &folder = folders[best];
    const QString path = normalized(text);
    const QString rest = folder == QLatin1String("/") ? path : path.mid(folder.size());
    QString result = names[best];
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    result = result + rest;
    NormalizePath(result, false);
    if (result.size() >= size)
        return pf::E_INVALIDARG;
    *out = result;
    return pf::S_OK;
}

pf::HResult CZR_PathResolver::ParsePath(const QString &text, pf::shell::IdList *list)
{
    if (!list || text.isEmpty() || IsPlainPath(text))
        return pf::E_INVALIDARG;
    *list = {};
    const QString name = upperName(text);
    QString rest = placeholderRest(text);
    if (rest == QLatin1String("/"))
        rest.clear();
    CContentShell *shell = &this->shell();
    if (const Entry *e = findEntry(name)) {
        if (e->code >= codeProgramRoot) {
            const QString folder = folderOfCode(e->code);
            if (folder.isEmpty())
                return pf::E_FAIL;
            *list = shell->PidlFromArchivePath(normalized(folder + rest));
        } else {
            IdList own = shell->SpecialFolder(e->code);
            if (own.isNull() && e->code == 22)
                own = shell->SpecialFolder(11);
            if (own.isNull())
                return pf::E_FAIL;
            const QString folder = folderOfCode(e->code);
            if (!rest.isEmpty() && !folder.isEmpty() && rest.startsWith(QLatin1Char('/'))
                && QFileInfo(folder).isDir())
                *list = shell->PidlFromArchivePath(normalized(folder + rest));
            else
                *list = own;
        }
    } else if (CZRO_AliasManager *aliases = this->aliases()) {
        *list = aliases->ExpandAliasPath(text);
    }
    return list->isNull() ? pf::E_FAIL : pf::S_OK;
}

CZR_PathResolver *GetPathResolver(bool addReference)
{
    static CZR_PathResolver *resolver = [] {
        auto *r = new CZR_PathResolver;
        r->AddRef(); // the program's own reference, never given back
        return r;
    }();
    if (addReference)
        resolver->AddRef();
    return resolver;
}

bool IsPredefinedPlaceholder(const QString &name)
{
    const QString upper = name.toUpper();
    return findEntry(upper) != nullptr;
}

bool PathExistsResolved(const QString &path)
{
    QString real = path;
    if (!GetPathResolver()->IsPlainPath(path)) {
        if (GetPathResolver()->ExpandPath(path, &real, 4096) != pf::S_OK)
            return false;
    }
    const pf::fs::ProbeResult r = pf::fs::probe(real);
    return r == pf::fs::ProbeResult::File || r == pf::fs::ProbeResult::Folder;
}
