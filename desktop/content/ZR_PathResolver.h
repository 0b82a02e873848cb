#pragma once
// The path-placeholder resolver: turns placeholder paths into real paths and
// item-identifier lists, and real paths back into placeholder form. Two
// tables: expansion (28 names, every placeholder) and contraction (21 names,
// the file-system folders, whose paths are worked out once at start). After
// the tables come the Alias Manager's aliases (removable media first, then
// user aliases).
//
// Folders on Linux: the special folders of platform/shell (XDG), "%TMP%" the
// private temporary folder, "%EXEDIR%" the program's folder, "%EXEDRIVE%" the
// mount root that holds it. A name with no Linux folder (Recent, SendTo,
// NetHood, PrintHood, History, Windows, System) has no folder, and expanding
// it fails.
//
// Contraction keeps to whole path components and compares with case; the
// longest folder wins, among equal ones the one found last (an alias beats a
// table entry). A path with "\" inside a name is never contracted (its
// placeholder form would read back as another path). Nothing is contracted
// while no desktop is open or while the desktop file is read.
//
// Lifetime: count 0 at construction (the first QueryInterface makes it 1),
// deleted at 0. One global through GetPathResolver.
//
// Threading: the main thread only. Errors: HRESULTs; nothing is shown.

#include "interfaces/IPathResolver.h"

#include <QString>
#include <QStringList>

class CContentShell;
class CZRO_AliasManager;
struct ContentServices;

class CZR_PathResolver : public IPathResolver
{
public:
    static constexpr int expansionCount = 28;
    static constexpr int contractionCount = 21;

    CZR_PathResolver();
    virtual ~CZR_PathResolver() = default;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override;
    pf::u32 Release() override;
    pf::HResult GetPlaceholderName(int index, QString *name, bool contraction) override;
    pf::HResult ParsePath(const QString &text, pf::shell::IdList *list) override;
    int GetPlaceholderCount(bool contraction) override;
    int IsPlainPath(const QString &text) override;
    pf::HResult ExpandPath(const QString &text, QString *out, int size) override;

    // Works out the contraction table's folders (done by the constructor;
    // again when the folders changed, as in tests).
    void InitFolderTable();
    // The folder a placeholder name stands for; empty when none.
    QString ResolvePlaceholder(const QString &name) const;
    // "%NAME%" of a placeholder path, else empty.
    static QString GetPlaceholderPrefix(const QString &text);
    // The program-wide option to contract to the predefined placeholders.
    static void SetUsePredefined(bool on);
    static bool usePredefined();
    // The folder paths of the contraction table, in table order.
    QStringList contractionFolders() const;

    // The services of the open desktop (its aliases, the shell, whether it
    // is being read), handed in by its Desktop Manager; not owned.
    void setContentServices(ContentServices *services) { m_content = services; }
    ContentServices *contentServicesInUse() const { return m_content; }

private:
    // The open desktop's aliases (none without one) and shell.
    CZRO_AliasManager *aliases() const;
    CContentShell &shell() const;

    ContentServices *m_content = nullptr;
    QString m_contraction[contractionCount];
    pf::u32 m_refs = 0;
};

// The global resolver (made on first use); with addReference a new reference.
CZR_PathResolver *GetPathResolver(bool addReference = false);
// One of the 28 names, compared without case.
bool IsPredefinedPlaceholder(const QString &name);
// The path (expanded when it is a placeholder path) names a file or folder.
bool PathExistsResolved(const QString &path);
// The rest of a placeholder path with "\" read as "/".
QString placeholderRest(const QString &text);
