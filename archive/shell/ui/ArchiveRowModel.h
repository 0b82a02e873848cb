#pragma once
// The rows of an archive view: one ArchiveItemId list per row (owned), seven
// columns whose texts come from the folder, icons through the folder's icon
// extractors with one cache per location (CIconListCache).

#include "platform/shell/IdList.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>

#include <functional>
#include <memory>
#include <vector>

class CArchiveFolder;
class CIconListCache;

class ArchiveRowModel final : public QAbstractTableModel
{
public:
    explicit ArchiveRowModel(CArchiveFolder *folder, QObject *parent = nullptr);
    ~ArchiveRowModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    void resetRows(std::vector<pf::shell::IdList> rows);
    int appendRow(pf::shell::IdList item);
    void replaceRow(int row, pf::shell::IdList item);
    void removeRowAt(int row);
    const pf::u8 *item(int row) const;
    void sortBy(const std::function<bool(const pf::u8 *, const pf::u8 *)> &less);

    // Item states: cut (faded icon) and drop highlight, kept by name.
    static constexpr pf::u32 kStateCut = 0x4;
    static constexpr pf::u32 kStateDropHilited = 0x8;
    pf::u32 rowState(int row) const;
    void setRowState(int row, pf::u32 mask, pf::u32 value);

    // Label editing is allowed (the archive may change); the rename itself.
    std::function<bool()> canEdit;
    std::function<void(int row, const QString &name)> rename;

private:
    QIcon iconOf(const pf::u8 *item) const;

    CArchiveFolder *m_folder;
    std::vector<pf::shell::IdList> m_rows;
    mutable std::unique_ptr<CIconListCache> m_icons;
    QHash<QByteArray, pf::u32> m_states;
};
