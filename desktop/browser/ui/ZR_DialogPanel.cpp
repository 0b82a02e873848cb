/*
 * Runs one folder tree for a dialog and turns the ways a choice can end into a single callback.
 * The tree view ends a choice through Shutdown, a loss of focus arrives in OnViewDeactivated, and
 * both lead to Close. Close detaches the view but keeps the object, so GetChosenFolder still works
 * until the panel is destroyed.
 */
#include "desktop/browser/ui/ZR_DialogPanel.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/ZR_TreeView.h"
#include "platform/com/ComPtr.h"

namespace {

// The deleter of m_folderView: the view is reference counted, so it is detached and its reference
// is handed to a temporary that goes at once.
void releaseView(CZR_TreeView *view)
{
    if (!view)
        return;
    view->Detach();
    pf::ComPtr<CZR_TreeView>::adopt(view);
}

} // namespace

CZR_DialogPanel::CZR_DialogPanel(ResultCallback callback, void *context, CShellBrowserEngine *engine,
    IPanelOwner *owner, pf::u32 viewFlags, int pickerMode)
    : CZR_Panel(owner)
    , m_engine(engine)
    , m_viewFlags(viewFlags)
    , m_pickerMode(pickerMode)
    , m_callback(std::move(callback))
    , m_context(context)
    , m_folderView(nullptr, releaseView)
{
}

CZR_DialogPanel::~CZR_DialogPanel()
{
    // Released while the panel is whole; m_modalFree is declared later and would otherwise be
    // destroyed before the view.
    m_folderView.reset();
}

int CZR_DialogPanel::CreateView(QWidget *parent, const pf::u8 *start, const pf::u8 *select)
{
    if (!m_engine)
        return 0;
    // Kept in a local because start may point into its data until the end of the method.
    const pf::shell::IdList desktop = m_engine->options().GetSpecialFolderPidl(pf::shell::csidl::DESKTOP);
    if (!start)
        start = desktop.data();
    m_folderView.reset(new CZR_TreeView(this, m_engine, nullptr, m_viewFlags));
    if (!m_folderView->SetFolder(start))
        return 0;
    if (!m_folderView->Create(parent, 1, true, m_pickerMode != 0, false)) {
        m_folderView.reset();
        return 0;
    }
    m_folderView->SelectPath(select ? select : start, false);
    return 1;
}

int CZR_DialogPanel::CreateFromPanel(QWidget *parent, CZR_Panel *source)
{
    m_sourcePanel = source;
    m_sourceView = source ? source->activeView() : nullptr;
    if (!m_sourceView)
        return 0;
    auto child = pf::ComPtr<CZR_PanelView>::adopt(m_sourceView->CreateChildView(this, parent));
    // A child view of another kind is left to the ComPtr, and the panel then has no folder view.
    auto *tree = dynamic_cast<CZR_TreeView *>(child.get());
    m_folderView.reset(tree ? static_cast<CZR_TreeView *>(child.detach()) : nullptr);
    return 1;
}

QWidget *CZR_DialogPanel::GetViewFrame() const
{
    return m_folderView ? m_folderView->frameWindow() : nullptr;
}

const pf::u8 *CZR_DialogPanel::GetChosenFolder() const
{
    return m_folderView ? m_folderView->chosenList().data() : nullptr;
}

void CZR_DialogPanel::Close(int result)
{
    if (owner() && m_modalFree && !m_modalFree())
        return;
    if (m_closed)
        return;
    // Set before the callback, so a nested Close returns early. The callback must not delete the
    // panel, whose members are read right after it.
    m_closed = true;
    if (m_callback)
        m_callback(result, m_context);
    // The windows go; the view (and its last choice) stays until the panel goes.
    if (m_folderView)
        m_folderView->Detach();
}

void CZR_DialogPanel::Shutdown()
{
    Close(m_folderView ? m_folderView->resultCode() : 0);
}

void CZR_DialogPanel::OnViewDeactivated(CZR_PanelView *)
{
    if (m_pickerMode)
        Close(m_sourceView ? 1 : 0);
}

void CZR_DialogPanel::OnViewTargetLost(CZR_PanelView *, int)
{
    m_targetLost = true;
}
