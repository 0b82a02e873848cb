#pragma once
// "Copy Headlines": the user picks the feed container (node type 11) that
// the headlines chosen in a search result go into, in the links library's
// folder tree, and may make a new container there. The tree, the folders'
// kinds, the new container and the copy itself are the host's (the desktop
// gives its engine's folder view and the library's folder interfaces).
//
// Ownership: the dialog owns the chosen folder's list, readable after it
// ends. Threading: the user-interface thread.

#include "platform/shell/IdList.h"

#include <QDialog>

#include <functional>
#include <vector>

class QPushButton;

class ICopyHeadlinesHost
{
public:
    virtual ~ICopyHeadlinesHost() = default;
    // A folder view of the tree under `root` made in `parent`; it reports
    // each selection. Null when none can be made. `release` (set by the
    // host) lets the view go before the dialog ends.
    virtual QWidget *MakeFolderView(QWidget *parent, const pf::shell::IdList &root,
        std::function<void(const pf::shell::IdList &)> selected, std::function<void()> *release)
        = 0;
    // The links library's node type of the folder (-1: none of its folders).
    virtual int FolderKind(const pf::shell::IdList &folder) const = 0;
    // Asks the folder to add a container under it (its own dialog).
    virtual void AddContainer(const pf::shell::IdList &folder, QWidget *owner) = 0;
    // The packed headlines into the container; true when it took any.
    virtual bool CopyInto(const pf::shell::IdList &container, const std::vector<QByteArray> &headlines) = 0;
};

class CDlgCopyHeadlines : public QDialog
{
    Q_OBJECT
public:
    enum Control { IDC_CAPTION = 2429, IDC_TREE = 2500, IDC_NEW = 2501 };
    static constexpr int containerKind = 11;

    CDlgCopyHeadlines(ICopyHeadlinesHost &host, const pf::shell::IdList &root, QWidget *parent = nullptr);
    ~CDlgCopyHeadlines() override;

    const pf::shell::IdList &chosenFolder() const { return m_chosen; }
    // Runs the dialog (modal); QDialog::Accepted or Rejected.
    int DoModal();

    void done(int result) override;

private:
    void folderSelected(const pf::shell::IdList &folder);

    ICopyHeadlinesHost &m_host;
    pf::shell::IdList m_chosen;
    QPushButton *m_ok = nullptr;
    std::function<void()> m_releaseView;
};
