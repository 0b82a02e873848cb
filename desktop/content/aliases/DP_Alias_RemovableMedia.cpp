/*
 * Supplies the removable-media half of the shared list page: the base page asks for texts,
 * columns, records and actions, and the overrides answer from the manager's media container. That
 * container is read again on each call, so an index holds only until the container changes. An
 * alias passed back in must be one of these media records, because the overrides downcast it
 * without a check. New, properties and delete go straight to the manager, with the page as the
 * parent, and its result is returned unchanged.
 */
#include "desktop/content/aliases/DP_Alias_RemovableMedia.h"

#include "desktop/content/ZRO_AliasManager.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QTreeWidgetItem>

CDP_Alias_RemovableMedia::CDP_Alias_RemovableMedia(CZRO_AliasManager *manager, QWidget *parent)
    : CDP_Alias_ListPage(
        manager, { IDD, IDC_LIST, IDC_LIST_CAPTION, IDC_COMMENT_CAPTION, IDC_COMMENT }, parent)
{
}

QString CDP_Alias_RemovableMedia::listCaption() const
{
    return QStringLiteral("Removable Media Aliases");
}

QStringList CDP_Alias_RemovableMedia::columnTitles() const
{
    return { pf::loadString(IDS_ALIAS_COL_ALIAS), pf::loadString(IDS_ALIAS_COL_LABEL),
        pf::loadString(IDS_ALIAS_COL_SERIAL), pf::loadString(IDS_ALIAS_COL_MOUNTED_AS),
        pf::loadString(IDS_ALIAS_COL_USAGE) };
}

QList<int> CDP_Alias_RemovableMedia::columnWidths() const
{
    // Four widths for five columns: label 80, serial 70, mounted-as 70, usage 50. Count and order
    // must stay in step with columnTitles and the indexes in fillRow.
    return { 80, 70, 70, 50 };
}

int CDP_Alias_RemovableMedia::aliasCount() const
{
    return int(m_manager->media().size());
}

CZR_Alias *CDP_Alias_RemovableMedia::aliasAt(int index) const
{
    // The pointer is borrowed from the manager's smart pointer. With 3 media, index 3 or -1 gives
    // null.
    return index >= 0 && index < aliasCount() ? m_manager->media()[size_t(index)].get() : nullptr;
}

void CDP_Alias_RemovableMedia::fillRow(QTreeWidgetItem *item, CZR_Alias *alias, bool withSerial) const
{
    auto *medium = static_cast<CZR_RemovableMediaAlias *>(alias);
    item->setText(0, medium->m_name);
    item->setText(1, medium->m_label);
    // When the flag is false, the serial cell keeps whatever text it already had.
    if (withSerial)
        item->setText(2, QString::number(medium->m_serial));
    item->setText(3, medium->mountedAsText());
    item->setText(4, QString::number(medium->m_usage));
    item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
}

bool CDP_Alias_RemovableMedia::canConvert(CZR_Alias *alias) const
{
    return static_cast<CZR_RemovableMediaAlias *>(alias)->m_mounted;
}

QString CDP_Alias_RemovableMedia::conversionValue(CZR_Alias *alias) const
{
    auto *medium = static_cast<CZR_RemovableMediaAlias *>(alias);
    // Tests the same flag as canConvert, so an unmounted medium yields an empty value.
    return medium->m_mounted ? medium->m_value : QString();
}

bool CDP_Alias_RemovableMedia::runNew()
{
    return m_manager->ShowAddRemovableMediaDialog(this, QString());
}

bool CDP_Alias_RemovableMedia::runProperties(CZR_Alias *alias)
{
    return m_manager->EditRemovableMedia(static_cast<CZR_RemovableMediaAlias *>(alias), this);
}

bool CDP_Alias_RemovableMedia::runDelete(CZR_Alias *alias)
{
    return m_manager->RemoveRemovableMedia(static_cast<CZR_RemovableMediaAlias *>(alias), this);
}
