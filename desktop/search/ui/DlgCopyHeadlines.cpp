/*
 * Builds a modal picker around a folder tree supplied by the host and enables OK while the
 * selected folder is a container. The host gets a callback, and each selection it reports lands in
 * folderSelected, which updates both the OK button and the folder that New... and the caller work
 * with. The release function left by the host runs once, from done() or else from the destructor.
 */
#include "desktop/search/ui/DlgCopyHeadlines.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CDlgCopyHeadlines::CDlgCopyHeadlines(ICopyHeadlinesHost &host, const pf::shell::IdList &root, QWidget *parent)
    : QDialog(parent)
    , m_host(host)
    , m_chosen(root)
{
    setWindowTitle(QStringLiteral("Copy Headlines"));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new CCtrlCaptionStatic(this);
    pf::ui::setControlId(caption, IDC_CAPTION);
    caption->SetText(QStringLiteral("Copy To RSS Container\nSelect RSS Container to which selected headlines "
                                    "should be copied\nPress \"New...\" button to create new RSS container"));
    caption->SetBitmap(828);
    layout->addWidget(caption);
    // The tree takes the placeholder's place; without one the placeholder stays.
    auto *placeholder = new QWidget(this);
    pf::ui::setControlId(placeholder, IDC_TREE);
    placeholder->setMinimumSize(360, 280);
    auto *treeLayout = new QVBoxLayout(placeholder);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(placeholder, 1);
    if (QWidget *view = m_host.MakeFolderView(
            placeholder, root, [this](const pf::shell::IdList &folder) { folderSelected(folder); },
            &m_releaseView))
        treeLayout->addWidget(view);

    auto *buttons = new QDialogButtonBox(this);
    auto *add = buttons->addButton(QStringLiteral("&New..."), QDialogButtonBox::ActionRole);
    pf::ui::setControlId(add, IDC_NEW);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    pf::ui::setControlId(m_ok, 1);
    auto *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    pf::ui::setControlId(cancel, 2);
    m_ok->setEnabled(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // New... works on the latest selection of whatever kind, starting with root, so it does not
    // depend on OK being enabled.
    connect(add, &QPushButton::clicked, this, [this] {
        if (!m_chosen.isNull())
            m_host.AddContainer(m_chosen, this);
    });
}

CDlgCopyHeadlines::~CDlgCopyHeadlines()
{
    // Still set when the dialog is destroyed without done(). Child widgets outlive this body, so
    // the view can still be released here.
    if (m_releaseView)
        m_releaseView();
}

int CDlgCopyHeadlines::DoModal()
{
    return pf::ui::execModal(this);
}

void CDlgCopyHeadlines::folderSelected(const pf::shell::IdList &folder)
{
    m_ok->setEnabled(!folder.isNull() && m_host.FolderKind(folder) == containerKind);
    // Kept for other kinds too, as New... needs a parent folder. After a cancel it holds the last
    // selection, so the result of DoModal has to be looked at first.
    m_chosen = folder;
}

void CDlgCopyHeadlines::done(int result)
{
    // The view lets go of its folder before the dialog ends.
    if (m_releaseView) {
        m_releaseView();
        m_releaseView = nullptr;
    }
    QDialog::done(result);
}
