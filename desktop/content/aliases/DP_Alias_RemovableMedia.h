#pragma once
// The Alias Manager's removable-media page (dialog 27049): the media
// aliases with label, serial, where they are mounted now and how many links
// use them. The two one-way conversions apply only to a mounted medium.

#include "desktop/content/aliases/DP_Alias_ListPage.h"

class CDP_Alias_RemovableMedia : public CDP_Alias_ListPage
{
    Q_OBJECT
public:
    enum {
        IDD = 27049,
        IDC_LIST = 6381,
        IDC_LIST_CAPTION = 6382,
        IDC_COMMENT_CAPTION = 6383,
        IDC_COMMENT = 6384
    };
    explicit CDP_Alias_RemovableMedia(CZRO_AliasManager *manager, QWidget *parent = nullptr);

protected:
    QString listCaption() const override;
    QStringList columnTitles() const override;
    QList<int> columnWidths() const override;
    int aliasCount() const override;
    CZR_Alias *aliasAt(int index) const override;
    void fillRow(QTreeWidgetItem *item, CZR_Alias *alias, bool withSerial) const override;
    bool hasRefreshDrives() const override { return true; }
    bool canConvert(CZR_Alias *alias) const override;
    QString conversionValue(CZR_Alias *alias) const override;
    bool runNew() override;
    bool runProperties(CZR_Alias *alias) override;
    bool runDelete(CZR_Alias *alias) override;
};
