#pragma once
// The desktop file (".zrd"): a compound file with the signature stream
// "Corvana Signature" and the version stream "RZ Desktop Version".
//
// The object is itself the file's root storage: every IStorage operation
// goes to the root with the same arguments, and its reference count is the
// root's. When the last reference goes, the object tells its owner and
// deletes itself; an object that never opened a file (or whose Open failed)
// is deleted by its creator.
//
// Errors: HResults, nothing throws. The last-error field keeps the system
// error number of the last failed stream step (the stream routines hand it
// over through SetLastErrorCode; WriteVersion sets it itself).
//
// Untrusted input: the signature is read in at most 260 bytes, the version
// text through an archive that checks its length against the stream.

#include "platform/com/ComPtr.h"
#include "platform/core/HResult.h"
#include "platform/storage/IStorage.h"

#include <QString>

class CDesktopFileStorage;

// Told when an open desktop file goes away (the application forgets its
// pointer when it is this one).
class IDesktopFileStorageOwner
{
public:
    virtual void OnStorageDestroyed(CDesktopFileStorage *storage) = 0;

protected:
    ~IDesktopFileStorageOwner() = default;
};

class CDesktopFileStorage final : public pf::IStorage
{
public:
    // CheckVersion's answers.
    enum { versionAccepted = 0, versionUnsupported = -3, versionNewer = -8 };

    // Touches no file. The owner may be null.
    explicit CDesktopFileStorage(IDesktopFileStorageOwner *owner = nullptr);
    // For a closed object (its creator deletes it). An open one ends through
    // Release; deleting it drops the one reference its creator holds.
    ~CDesktopFileStorage() override;
    CDesktopFileStorage(const CDesktopFileStorage &) = delete;
    CDesktopFileStorage &operator=(const CDesktopFileStorage &) = delete;

    // Opens as Open does; the pointer holds the creator's reference. Null
    // after a failure, whose result *result receives.
    static pf::ComPtr<CDesktopFileStorage> OpenFile(const QString &path, bool createIfMissing, bool readOnly,
        pf::HResult *result = nullptr, IDesktopFileStorageOwner *owner = nullptr);
    // Opens (or, with create, makes) the desktop file and reads its version.
    // E_FAIL while open or for an empty path of 260 bytes or more; else the
    // compound file's result; STG_E_INVALIDHEADER for a file that is not a
    // desktop file (with create it is replaced by a new one). Creating needs
    // write access: callers never combine create with read only.
    pf::HResult Open(const QString &path, bool createIfMissing, bool readOnly);
    // versionAccepted, versionUnsupported or versionNewer.
    int CheckVersion();
    // Writes the program's version unless the file has it already.
    bool WriteVersion();
    bool IsCurrentVersion() const;
    void SetCurrentFormat() { m_bCurrentFormat = true; }
    bool IsCurrentFormat() const { return m_bCurrentFormat; }
    // With text, it receives the system's description of a code that is not 0.
    pf::u32 GetLastErrorCode(bool clear, QString *text = nullptr);
    void SetLastErrorCode(pf::u32 code) { m_dwLastError = code; }

    // STG_E_ACCESSDENIED when no file is open or the name is 260 units or more.
    pf::HResult CreateStorageA(const QString &name, pf::u32 mode, pf::IStorage **storage);
    pf::HResult OpenStorageA(const QString &name, pf::u32 mode, pf::IStorage **storage);

    bool isOpen() const { return m_pRoot != nullptr; }
    pf::IStorage *root() const { return m_pRoot; }
    QString path() const { return m_path; }
    int major() const { return m_nMajor; }
    int minor() const { return m_nMinor; }
    int build() const { return m_nBuild; }

    // The program's own version (5.0, build 0xBB).
    static void ownVersion(int *major, int *minor, int *build);

    // IStorage, forwarded to the root. QueryInterface for IStorage and
    // IUnknown answers this object, so every holder releases through it.
    pf::HResult QueryInterface(const pf::Guid &iid, void **object) override;
    pf::u32 AddRef() override;
    pf::u32 Release() override;
    pf::HResult CreateStream(const QString &name, pf::u32 mode, pf::IStream **stream) override;
    pf::HResult OpenStream(const QString &name, pf::u32 mode, pf::IStream **stream) override;
    pf::HResult CreateStorage(const QString &name, pf::u32 mode, pf::IStorage **storage) override;
    pf::HResult OpenStorage(const QString &name, pf::u32 mode, pf::IStorage **storage) override;
    pf::HResult CopyTo(const QList<pf::Guid> &excludedIids, const QStringList &excludedNames,
        pf::IStorage *destination) override;
    pf::HResult MoveElementTo(
        const QString &name, pf::IStorage *destination, const QString &newName, pf::u32 flags) override;
    pf::HResult Commit(pf::u32 flags) override;
    pf::HResult Revert() override;
    pf::HResult EnumElements(pf::IEnumStatStg **enumerator) override;
    pf::HResult DestroyElement(const QString &name) override;
    pf::HResult RenameElement(const QString &oldName, const QString &newName) override;
    pf::HResult SetElementTimes(const QString &name, const QDateTime &created, const QDateTime &accessed,
        const QDateTime &modified) override;
    pf::HResult SetClass(const pf::Guid &clsid) override;
    pf::HResult SetStateBits(pf::u32 bits, pf::u32 mask) override;
    pf::HResult Stat(pf::StatStg *stat, pf::u32 flags) override;

private:
    pf::HResult createNew(pf::u32 mode);
    // Gives back the root's reference held here.
    void dropRoot();
    bool hasSignature();
    void readVersion();
    void classifyVersion(const QString &text);

    IDesktopFileStorageOwner *m_pOwner;
    pf::IStorage *m_pRoot = nullptr;
    QString m_path;
    int m_nMajor = -1;
    int m_nMinor = -1;
    int m_nBuild = -1;
    bool m_bCurrentFormat = false;
    pf::u32 m_dwLastError = 0;
};
