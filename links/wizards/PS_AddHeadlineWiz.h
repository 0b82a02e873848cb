#pragma once
// The add-headline wizard: one headline made by hand goes into an RSS
// container of the links tree. The first page picks the container (only
// plain RSS containers can be chosen; "&New Folder" makes one on the spot),
// the second edits the headline's fields. Finish hands the headline to the
// container, which may ask to replace an equal one; the wizard closes only
// when the container took it.
//
// The container chosen last (also after Cancel) is where the next run opens,
// for as long as the library is loaded. Controls by objectName: pages 29538
// and 29537, header bands 3065, tree 3057, "&New Folder" 3194, the fields of
// CHeadlineFields. Threading: the main thread.

#include "desktop/controls/WP_PropertySheetEx.h"
#include "platform/shell/IdList.h"

class CPPAH_VrTree;
class CPPAH_Headline;
class CHeadlineFields;

class CPS_AddHeadlineWiz : public CWP_PropertySheetEx
{
public:
    enum PageId { ContainerPage = 29538, HeadlinePage = 29537 };

    CPS_AddHeadlineWiz(const QString &title, const QString &link, QWidget *parent = nullptr);
    ~CPS_AddHeadlineWiz() override;

    // The headline's title and link the caller hands over.
    QString m_strTitle;
    QString m_strLink;

    CPPAH_VrTree *containerPage() const { return m_container; }
    CPPAH_Headline *headlinePage() const { return m_headline; }
    CHeadlineFields *headlineFields() const;

    // The container the next run opens at (a copy of the last selection).
    static pf::shell::IdList &lastContainer();
    // Whether the list is a plain RSS container of the links tree.
    static bool IsRssContainer(const pf::shell::IdList &absolute);

    // Keeps the container page's selection as the last container.
    void RememberContainer();

private:
    CPPAH_VrTree *m_container;
    CPPAH_Headline *m_headline;
};
