#pragma once
// The Alias Manager's user-alias page (dialog 27045): the user aliases with
// their path, whether the folder exists and how many links use them. No
// Refresh Drives State command.

#include "desktop/content/aliases/DP_Alias_ListPage.h"

class CDP_Alias_UserAliases : public CDP_Alias_ListPage
{
    Q_OBJECT
public:
    enum {
        IDD = 27045,
        IDC_LIST = 6291,
        IDC_LIST_CAPTION = 6292,
        IDC_COMMENT_CAPTION = 6293,
        IDC_COMMENT = 6294
    };
    explicit CDP_Alias_UserAliases(CZRO_AliasManager *manager, QWidget *parent = nullptr);

protected:
    QString listCaption() const override;
    QStringList columnTitles() const override;
    QList<int> columnWidths() const override;
    int aliasCount() const override;
    CZR_Alias *aliasAt(int index) const override;
    void fillRow(QTreeWidgetItem *item, CZR_Alias *alias, bool withSerial) const override;
    bool hasRefreshDrives() const override { return false; }
    bool canConvert(CZR_Alias *) const override { return true; }
    QString conversionValue(CZR_Alias *alias) const override;
    bool runNew() override;
    bool runProperties(CZR_Alias *alias) override;
    bool runDelete(CZR_Alias *alias) override;
};
