#pragma once
// CPS_Folder_AF: "Add To Velunor Bookmark", the sheet through which a new
// bookmark, feed, container, virtual folder or query is added from anywhere:
// the folder sheet's pages of the type, with its own General page and a
// Location page on which the user picks the folder that receives the item.
// The last folder an add started from the remembered place went to is kept
// while the library is loaded.
//
// Threading: the GUI thread.

#include "links/views/sheets/FolderSheet.h"
#include "links/views/sheets/GeneralPage.h"
#include "links/views/sheets/LocationPage.h"

class QLineEdit;

class CPPF_GeneralAF : public CPPF_GeneralCommon
{
public:
    explicit CPPF_GeneralAF(QWidget *parent = nullptr);
    // Only the checks: the location page makes the node.
    bool ApplyChanges() override { return ValidateFields(); }
    void OnInitDialog() override;
};

class CPPF_LocationAF : public CPPF_LocationCommon
{
public:
    explicit CPPF_LocationAF(QWidget *parent = nullptr);
    QString m_strName;
    bool m_bInitDone = false;
    bool m_bFromLastLocation = false;
    QLineEdit *nameBox() const { return m_name; }
    void OnInitDialog() override;

private:
    QLineEdit *m_name = nullptr;
};

class CPS_Folder_AF : public CPS_Folder_Common
{
public:
    CPS_Folder_AF(CSF_Node *folder, QWidget *parent);
    int Run(QWidget *owner, const QString &name, const QString &location, const QString &script,
        const QString &frames, pf::u16 type, bool withLocation);

    CPPF_GeneralAF *generalPage() const { return m_pageGeneral; }
    CPPF_LocationAF *locationPage() const { return m_pageLocation; }
    void PressButton(int id) override;

    // The folder the last add from the remembered place went to.
    static pf::shell::IdList &lastAddLocation();

protected:
    void setVisible(bool visible) override;

private:
    friend class CPPF_LocationAF;
    friend class CPPF_GeneralAF;
    CPPF_GeneralAF *m_pageGeneral;
    CPPF_LocationAF *m_pageLocation;
    bool m_bSetUp = false;
};
