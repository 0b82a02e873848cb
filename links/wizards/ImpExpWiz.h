#pragma once
// The links library's import/export wizard, on the rules of ImpExpFlow: the
// sheet, its start page and its finish page, which runs the operation
// behind a progress pane and shows how it ended. The quick favourites
// import (the two-page wizard) runs here: the whole favourites folder comes
// into the links root as "Favorites" (a unique name).
//
// The operation runs on a worker that gets what it needs when it starts;
// it reports its end through a queued call. Cancel while it runs only asks
// (the worker reads the flag between items); the cancelled text follows once
// the worker has ended. The finish page's close box never closes the wizard
// while the operation runs.

#include "desktop/controls/WP_PropertySheetEx.h"

#include <QString>

#include <atomic>
#include <thread>

class CPPIE_Start;
class CPPIE_Finish;
class CSF_Node;

class CPS_Folder_ImpExp : public CWP_PropertySheetEx
{
public:
    enum PageId { StartPage = 29510, FinishPage = 29506 };

    CPS_Folder_ImpExp(const QString &caption, QWidget *parent);
    ~CPS_Folder_ImpExp() override;

    // The pages of the start argument; false when it needs pages this sheet
    // does not hold yet (nothing is added then).
    bool Initialize(CSF_Node *startNode, int argument);

    int m_nAction = 0;
    // The favourites folder to import (empty: the user's own).
    QString m_sFavoritesFolder;
    std::atomic<bool> m_bCancel { false };
    bool m_bUserCancelled = false;
    bool m_bDone = false;

    CPPIE_Start *startPage() const { return m_start; }
    CPPIE_Finish *finishPage() const { return m_finish; }
    void SetActionTitle(bool general);

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    CPPIE_Start *m_start;
    CPPIE_Finish *m_finish;
};

// Runs the wizard modally for the node and the start argument; false when
// it could not be shown.
bool RunImportExportWizard(CSF_Node *node, int argument, QWidget *owner);
