#pragma once
// CPS_Folder_Top: the sheet of the links root ("Velunor Bookmark"): a banner
// with the library's name and version above the legal notice, and the counts
// of what the whole tree holds. Nothing on it can be edited, so Apply stays
// disabled.
//
// Threading: the GUI thread; the tree is counted once, when the contents
// page is first shown.

#include "platform/ui/PropertySheet.h"

#include <QHash>

class CHeaderBandStatic;
class CPS_Folder_Top;
class QLabel;

class CPPF_Top_General : public pf::ui::PropertyPage
{
public:
    explicit CPPF_Top_General(QWidget *parent = nullptr);
    CPS_Folder_Top *m_pSheet = nullptr;
    CHeaderBandStatic *banner() const { return m_banner; }
    void OnInitDialog() override;

private:
    CHeaderBandStatic *m_banner = nullptr;
};

class CPPF_Top_Contents : public pf::ui::PropertyPage
{
public:
    explicit CPPF_Top_Contents(QWidget *parent = nullptr);
    CPS_Folder_Top *m_pSheet = nullptr;
    QLabel *control(int id) const { return m_controls.value(id); }
    void OnInitDialog() override;

private:
    QHash<int, QLabel *> m_controls;
};

class CPS_Folder_Top : public pf::ui::PropertySheet
{
public:
    CPS_Folder_Top(const QString &caption, QWidget *parent);
    void EnableApply(bool enable);
    CPPF_Top_General *generalPage() const { return m_pageGeneral; }
    CPPF_Top_Contents *contentsPage() const { return m_pageContents; }

private:
    CPPF_Top_General *m_pageGeneral;
    CPPF_Top_Contents *m_pageContents;
};

// The library's product version ("5.0.0").
QString LinkProductVersion();
