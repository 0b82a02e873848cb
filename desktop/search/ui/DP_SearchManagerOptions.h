#pragma once
// "Search Manager - Options": the five search options in the Search
// Manager's properties dialog (move search pages, simultaneous search count
// 1-10, maximum hits 10-2000, where a new search page opens, keep the
// current search settings). Controls carry their ids as object names.
//
// Threading: the user-interface thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/search/ZRO_SearchManager.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

class CDP_SearchManagerOptions : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum { IDD = 27134 };
    explicit CDP_SearchManagerOptions(QWidget *parent = nullptr);

    void setValues(const CZRO_SearchManager::Options &options);
    CZRO_SearchManager::Options values() const;

protected:
    bool OnInitDialog() override;

private:
    CZRO_SearchManager::Options m_values;
    QCheckBox *m_move = nullptr;
    QSpinBox *m_count = nullptr;
    QSpinBox *m_hits = nullptr;
    QComboBox *m_openAs = nullptr;
    QCheckBox *m_keep = nullptr;
};

// The Search Manager's options page for the properties dialog.
void RegisterSearchManagerPage();
