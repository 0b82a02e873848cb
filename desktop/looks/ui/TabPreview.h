#pragma once
// The Tab Preview of a state's Tabs pages: the skin sample drawing a
// panel's skin (the record's, else the store's first) with the tab styles,
// sizes and visibilities the state records.
//
// Threading: the UI thread.

#include "desktop/states/ui/StatePages.h"

#include <QPointer>

class CDlgSkinSample;
class CZRO_SkinManager;

class CTabPreview final : public ITabPreview
{
public:
    CTabPreview(QWidget *owner, CZRO_SkinManager *skins);
    ~CTabPreview() override;
    void update(const PanelStateRecord &record, int kind) override;
    QWidget *window() override;

    // The program's preview for every state's pages.
    static void Register(CZRO_SkinManager *(*skins)());

private:
    QPointer<CDlgSkinSample> m_sample;
    CZRO_SkinManager *m_skins;
};
