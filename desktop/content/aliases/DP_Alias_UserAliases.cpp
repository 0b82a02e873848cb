/*
 * Supplies the user-alias half of the shared list page, answering the base page's questions from
 * the manager's user container. Aliases passed to fillRow, runProperties and runDelete must come
 * from that container, as they are downcast without a check. Dialogs and changes to the records
 * are left to the manager, whose result is passed back.
 */
#include "desktop/content/aliases/DP_Alias_UserAliases.h"

#include "desktop/content/ZRO_AliasManager.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QTreeWidgetItem>

CDP_Alias_UserAliases::CDP_Alias_UserAliases(CZRO_AliasManager *manager, QWidget *parent)
    : CDP_Alias_ListPage(
        manager, { IDD, IDC_LIST, IDC_LIST_CAPTION, IDC_COMMENT_CAPTION, IDC_COMMENT }, parent)
{
}

QString CDP_Alias_UserAliases::listCaption() const
{
    return QStringLiteral("User Defined Aliases");
}

QStringList CDP_Alias_UserAliases::columnTitles() const
{
    return { pf::loadString(IDS_ALIAS_COL_ALIAS), pf::loadString(IDS_ALIAS_COL_PATH),
        pf::loadString(IDS_ALIAS_COL_EXIST), pf::loadString(IDS_ALIAS_COL_USAGE) };
}

QList<int> CDP_Alias_UserAliases::columnWidths() const
{
    // Three widths for four columns: path 130, exists 55, usage 45. A new column needs a matching
    // entry here, in columnTitles and in fillRow.
    return { 130, 55, 45 };
}

int CDP_Alias_UserAliases::aliasCount() const
{
    return int(m_manager->users().size());
}

CZR_Alias *CDP_Alias_UserAliases::aliasAt(int index) const
{
    // The manager keeps ownership of the record, and an index out of range, such as 0 in an empty
    // list, gives null.
    return index >= 0 && index < aliasCount() ? m_manager->users()[size_t(index)].get() : nullptr;
}

// The last argument is ignored because this page has no serial column, so a refresh rewrites the
// whole row.
void CDP_Alias_UserAliases::fillRow(QTreeWidgetItem *item, CZR_Alias *alias, bool) const
{
    auto *user = static_cast<CZR_UserAlias *>(alias);
    item->setText(0, user->m_name);
    item->setText(1, user->GetValue());
    item->setText(2, pf::loadString(user->m_exists ? IDS_ALIAS_YES : IDS_ALIAS_NO));
    item->setTextAlignment(2, Qt::AlignCenter);
    item->setText(3, QString::number(user->m_usage));
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
}

QString CDP_Alias_UserAliases::conversionValue(CZR_Alias *alias) const
{
    return alias->GetValue();
}

bool CDP_Alias_UserAliases::runNew()
{
    return m_manager->ShowNewUserAliasDialog(this);
}

bool CDP_Alias_UserAliases::runProperties(CZR_Alias *alias)
{
    return m_manager->EditUserAlias(static_cast<CZR_UserAlias *>(alias), this);
}

bool CDP_Alias_UserAliases::runDelete(CZR_Alias *alias)
{
    return m_manager->RemoveUserAlias(static_cast<CZR_UserAlias *>(alias), this);
}
