#pragma once
// The "General" page of the "Properties" sheet of items inside an archive:
// name, type, location, size, ratio or contents, method and time, and the
// four file attributes, which the entries of a writable ZIP archive take on
// Apply (a box that shows mixed states keeps each entry's own bit until it
// is clicked). A directory that cannot be read or written back is reported
// and the page stays changed.

#include "archive/shell/ui/ArchivePage.h"
#include "platform/com/ComPtr.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QList>

#include <array>

class CArchiveFolder;
class QCheckBox;

class CPP_ArchItemProperties : public CArchivePage
{
public:
    CPP_ArchItemProperties();
    ~CPP_ArchItemProperties() override;

    // The folder (referenced while the page lives) and its selected items.
    void SetSelection(CArchiveFolder *folder, const QList<pf::shell::IdList> &items);

    QString m_strName, m_strType, m_strLocation, m_strSize, m_strTime, m_strRatioLabel, m_strRatio,
        m_strMethod;
    int m_nFiles = 0;
    int m_nFolders = 0;
    pf::u64 m_nTotal = 0;
    // Archive (0x20), read-only (0x1), hidden (0x2), system (0x4): 0 clear, 1 set, 2 mixed.
    std::array<int, 4> m_states {};
    bool m_bChanged = false;

    void OnInitDialog() override;
    bool OnApply(bool closing) override;

    static constexpr std::array<pf::u32, 4> kBits { 0x20, 0x1, 0x2, 0x4 };
    static constexpr std::array<int, 4> kBoxes { 5031, 5032, 5034, 5033 };

private:
    void count();
    void countBelow(const pf::u8 *folderItem);

    pf::ComPtr<CArchiveFolder> m_folder;
    QList<pf::shell::IdList> m_items;
    std::array<QCheckBox *, 4> m_boxes {};
};

// The folder's own properties: at the root the archive file's sheet (its
// "Archive" page), below it the item page of this folder in its parent.
void ShowArchiveFolderProperties(QWidget *owner, CArchiveFolder *folder);
// The "Properties" sheet of the items, modal; IDOK or IDCANCEL.
int ShowArchiveItemProperties(QWidget *owner, CArchiveFolder *folder, const QList<pf::shell::IdList> &items);
