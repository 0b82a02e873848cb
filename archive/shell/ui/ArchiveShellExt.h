#pragma once
// The one object behind the file manager's extensions of the archive
// library: the "Velunor Archive" context sub-menu (compress or extract
// commands), the property page of archive files, the drop handler of ".zip"
// files and the drop handler of directories for archive items. `vrarchive`
// drives it the way a file manager would.
//
// Reference count starts at 0; the object counts in the library's live
// objects. UI thread only. Its command routines show the sheets modally and
// run the operations in their progress dialogs; each routine answers
// whether it ran.

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IPersistFile.h"
#include "platform/shell/IShellExtInit.h"
#include "platform/shell/IShellPropSheetExt.h"

#include <QPointer>
#include <QStringList>

class ALEntryList;
class IArchiveUi;
class QComboBox;
class QWidget;

class CArchiveShellExt final : public pf::shell::IShellExtInit,
                               public pf::shell::IPersistFile,
                               public pf::shell::IContextMenu,
                               public pf::dnd::IDropTarget,
                               public pf::shell::IShellPropSheetExt,
                               public pf::RefCounted
{
public:
    enum Command : pf::u32 {
        Compress = 1,
        CompressToName = 2,
        Extract = 4,
        ExtractHere = 5,
        ExtractToFolder = 6,
        Convert = 7,
        Preferences = 8,
    };

    // `ui`: what the extension and its operations tell the user through.
    explicit CArchiveShellExt(IArchiveUi &ui);
    ~CArchiveShellExt() override;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    // IShellExtInit
    pf::HResult Initialize(const pf::u8 *folder, pf::dnd::IDataObject *data, void *key) override;
    // IPersistFile
    pf::HResult GetClassID(pf::Guid *clsid) override;
    pf::HResult IsDirty() override { return pf::E_NOTIMPL; }
    pf::HResult Load(const QString &fileName, pf::u32 mode) override;
    pf::HResult Save(const QString &, bool) override { return pf::E_NOTIMPL; }
    pf::HResult SaveCompleted(const QString &) override { return pf::E_NOTIMPL; }
    pf::HResult GetCurFile(QString *) override { return pf::E_NOTIMPL; }
    // IContextMenu
    pf::HResult QueryContextMenu(
        pf::ui::Menu *menu, pf::u32 index, pf::u32 idFirst, pf::u32 idLast, pf::u32 flags) override;
    pf::HResult InvokeCommand(const pf::shell::CmInvokeCommandInfo &info) override;
    pf::HResult GetCommandString(pf::u32 offset, pf::u32 type, QByteArray *text) override;
    // IDropTarget
    pf::HResult DragEnter(pf::dnd::IDataObject *data, pf::u32 keys, QPoint point, pf::u32 *effect) override;
    pf::HResult DragOver(pf::u32 keys, QPoint point, pf::u32 *effect) override;
    pf::HResult DragLeave() override;
    pf::HResult Drop(pf::dnd::IDataObject *data, pf::u32 keys, QPoint point, pf::u32 *effect) override;
    // IShellPropSheetExt
    pf::HResult AddPages(const pf::shell::AddPropertyPage &add) override;
    pf::HResult ReplacePage(pf::u32, const pf::shell::AddPropertyPage &) override { return pf::E_NOTIMPL; }

    // Histories: kind 1 "Compress", kind 2 "Decompress"; at most ten values.
    static int LoadPathHistory(QComboBox *box, int kind);
    static int SavePathHistory(QComboBox *box, int kind);

    // The selected file's name with its extension made ".zip", reduced to its
    // leading letters (or "unnamed") when it is no valid file name; empty for
    // a ".zip" file.
    static QString ArchiveNameFor(const QString &selectedPath);

    // The routines of the commands (public for the entry point and tests).
    bool CompressSheet(const QString &folder, const QString &name);
    bool CompressRun(const QString &targetDirectory, const QString &archiveName, pf::u32 flags,
        const QString &password, int method, bool fullPath, bool move, bool multiVolume, long volumeSize,
        bool selfExtracting, const QString &comment);
    bool ExtractRun(const QString &destination, ALEntryList *list, const QString &password);
    bool ConvertRun(QWidget *owner, const QString &targetDirectory, const QString &fileName,
        bool deleteSource, bool multiVolume, bool selfExtracting, long volumeSize, const QString &comment);
    // The "Velunor Archive Decompress" sheet for the selected archive; action 0
    // extract, 1 convert. False when the archive cannot be read or nothing ran.
    // `cutAtComma`: the handler's sheet names the archive up to a comma that
    // follows its first character; the direct entry keeps the whole name.
    bool DecompressSheet(QWidget *owner, int action, bool cutAtComma = true);
    // The direct entry's work: the Decompress sheet for the archive named on
    // the command line (nothing when it names no file).
    static void DecompressFile(IArchiveUi &ui, QWidget *owner, const char *commandLine);

    void setOwner(QWidget *owner) { m_owner = owner; }
    void setSelectedPath(const QString &path) { m_selectedPath = path; }
    QString selectedPath() const { return m_selectedPath; }
    QStringList selectedFiles() const { return m_files; }
    bool offersCompress() const { return m_offerCompress; }
    bool offersExtract() const { return m_offerExtract; }
    bool writableZip() const { return m_writableZip; }
    // The result of the last command routine (false: failed or canceled).
    bool lastResult() const { return m_lastResult; }

private:
    void takeFile(const QString &path, bool first, bool *allArchives);
    pf::u32 effectFor(pf::u32 keys, pf::u32 allowed) const;
    QWidget *owner() const { return m_owner.data(); }

    IArchiveUi &m_ui;
    QPointer<QWidget> m_owner;
    pf::ComPtr<pf::dnd::IDataObject> m_data;
    bool m_dragAccepted = false;
    QString m_dropPath;
    pf::u32 m_keys = 0;
    pf::u32 m_effect = 0;
    bool m_writableZip = false;
    QString m_selectedPath;
    QStringList m_files;
    pf::ui::Menu *m_menu = nullptr;
    bool m_offerCompress = false;
    bool m_offerExtract = false;
    bool m_lastResult = false;
};

// The entry that stands for rundll32's: shows the Decompress sheet for the
// archive on the command line and extracts or converts it.
extern "C" __attribute__((visibility("default"))) void UnZIPFile(
    QWidget *owner, void *instance, const char *commandLine, int show);
