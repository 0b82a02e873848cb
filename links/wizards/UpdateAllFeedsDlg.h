#pragma once
// CUpdateAllFeedsDlg, "Update All Feeds": which feeds to update (the whole
// tree, the selected feed and its subfolders, its subfolders, or the feed
// alone). It only asks. Controls carry their ids as objectName (radios
// 3108-3111, OK 1, Cancel 2).

#include "platform/com/ComPtr.h"

#include <QDialog>

class CSF_Node;
class QRadioButton;

class CUpdateAllFeedsDlg : public QDialog
{
public:
    enum { IDD = 29517 };
    enum Control { IDC_FEED = 3108, IDC_SUBFOLDERS = 3109, IDC_FEED_AND_SUBFOLDERS = 3110, IDC_ALL = 3111 };
    enum Choice {
        ChoiceFeed = 3,
        ChoiceSubfolders = 4,
        ChoiceFeedAndSubfolders = 5,
        ChoiceAll = 6,
        ChoiceCancel = 2
    };

    // The node keeps a reference for the dialog's life.
    CUpdateAllFeedsDlg(CSF_Node *node, QWidget *owner);
    ~CUpdateAllFeedsDlg() override;

    // One of the choices.
    int DoModal();

private:
    pf::ComPtr<CSF_Node> m_node;
    QRadioButton *m_buttons[4] = {};
};
