#pragma once
// The data object of selected archive items (a drag out of an archive view,
// a copy or a cut): "Velunor Archive Private" (cut flag, archive, folder of
// the first item, item paths), "Velunor Archive IDList Array" (the shell's
// array layout over the archive file's list), "Velunor Archive HDROP
// Format" (archive and item paths) and "FileGroupDescriptor" (332-byte
// descriptors); "FileContents" is listed but never given. Blocks are made
// when asked. UI thread; the count starts at 0.

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/dnd/DataObject.h"
#include "platform/shell/IdList.h"

#include <QList>

class CArchiveFolder;
class QWidget;

class CArchiveDataObject final : public pf::dnd::IDataObject, public pf::RefCounted
{
public:
    CArchiveDataObject(CArchiveFolder *folder, QWidget *owner, pf::u32 count, const pf::u8 *const *items);
    ~CArchiveDataObject() override;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult GetData(const pf::dnd::FormatEtc &format, QByteArray *medium) override;
    pf::HResult QueryGetData(const pf::dnd::FormatEtc &format) override;
    pf::HResult SetData(const pf::dnd::FormatEtc &format, const QByteArray &medium) override;
    pf::HResult EnumFormatEtc(pf::u32 direction, pf::dnd::IEnumFORMATETC **out) override;

    void SetCut(bool cut) { m_cut = cut; }
    bool cut() const { return m_cut; }
    // The module-wide flag: set when the private record was given.
    static bool privateFormatGiven();

    // The records, also for tests.
    QByteArray privateRecord() const;
    QByteArray hdropRecord() const;
    QByteArray idListArrayRecord() const;
    QByteArray fileGroupDescriptor() const;

private:
    QList<QByteArray> itemPaths() const;

    bool m_cut = false;
    QList<pf::shell::IdList> m_items;
    pf::ComPtr<CArchiveFolder> m_folder;
    QWidget *m_owner;
};

// Truncated or damaged blocks give false.
bool ReadArchiveHdropRecord(const QByteArray &block, QString *archivePath, QList<QByteArray> *items);
bool ReadArchivePrivateRecord(
    const QByteArray &block, bool *cut, QString *archivePath, QByteArray *folder, QList<QByteArray> *items);
