#pragma once
// The user's archive preferences, one short-lived record: it loads every
// value at construction and saves them all when something changed. Under
// HKEY_CURRENT_USER "Software\Corvana\Velunor Archive\Settings" (" Roamix"
// in portable mode). Never reports an error: a key that cannot be opened
// leaves the initial values, or the record unsaved.

#include "platform/core/Types.h"

#include <QString>

class CArchiveSettings
{
public:
    CArchiveSettings();
    virtual ~CArchiveSettings();

    bool Load();
    bool Save();
    bool changed() const { return m_changed; }

    pf::u32 GetDefaultAction() const { return m_defaultAction; }
    pf::u32 GetCompressionMethod() const { return m_compressionMethod; }
    pf::u32 GetSaveFullPath() const { return m_saveFullPath; }
    pf::u32 GetDeleteSource() const { return m_deleteSource; }
    pf::u32 GetSelfExtracting() const { return m_selfExtracting; }
    pf::u32 GetMultivolume() const { return m_multivolume; }
    pf::u32 GetMultivolumeSize() const { return m_multivolumeSize; }
    pf::u32 GetPreviewOnDblClk() const { return m_previewOnDblClk; }
    pf::u32 GetUseSystemTemp() const { return m_useSystemTemp; }
    const QString &GetPreviewTempPath() const { return m_tempPath; }
    pf::u32 GetViewDefaultActionPreview() const { return m_viewDefaultActionPreview; }

    void SetDefaultAction(pf::u32 v) { set(m_defaultAction, v); }
    void SetCompressionMethod(pf::u32 v) { set(m_compressionMethod, v); }
    void SetSaveFullPath(pf::u32 v) { set(m_saveFullPath, v); }
    void SetDeleteSource(pf::u32 v) { set(m_deleteSource, v); }
    void SetSelfExtracting(pf::u32 v) { set(m_selfExtracting, v); }
    void SetMultivolume(pf::u32 v) { set(m_multivolume, v); }
    void SetMultivolumeSize(pf::u32 v) { set(m_multivolumeSize, v); }
    void SetPreviewOnDblClk(pf::u32 v) { set(m_previewOnDblClk, v); }
    void SetUseSystemTemp(pf::u32 v) { set(m_useSystemTemp, v); }
    void SetPreviewTempPath(const QString &path);

    // Archive type codes 1, 2, 4, 8, 16, 64, 128, 256; -1 for any other.
    pf::i32 GetBkColor(int type) const;
    void SetBkColor(int type, pf::i32 colour);

    static QString keyPath();

private:
    void set(pf::u32 &field, pf::u32 v)
    {
        if (field != v) {
            field = v;
            m_changed = true;
        }
    }
    pf::i32 *colourSlot(int type);

    bool m_changed = false;
    pf::u32 m_defaultAction = 0x10000001;
    pf::u32 m_compressionMethod = 0;
    pf::u32 m_saveFullPath = 0;
    pf::u32 m_deleteSource = 0;
    pf::u32 m_selfExtracting = 0;
    pf::u32 m_multivolume = 0;
    pf::u32 m_multivolumeSize = 0;
    pf::u32 m_previewOnDblClk = 0;
    pf::u32 m_useSystemTemp = 0;
    QString m_tempPath;
    pf::u32 m_viewDefaultActionPreview = 1;
    pf::i32 m_colours[8] = { -1, -1, -1, -1, -1, -1, -1, -1 };
};
