/*
 * Offers the content pages a folder tree to embed, built from a dialog panel over the engine. The
 * installed hook makes a picker, lets it build its view under the page's parent widget, and hands
 * it over only when that worked. From then on the page owns the picker, hears of selection changes
 * through its callback and asks for the chosen folder when it needs it.
 */
#include "desktop/browser/ui/DialogFolderPicker.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/ZR_DialogPanel.h"
#include "desktop/browser/ui/ZR_TreeView.h"
#include "desktop/content/ContentServices.h"

#include <QPointer>
#include <QWidget>

namespace {

class CPanelFolderPicker final : public IFolderPicker
{
public:
    explicit CPanelFolderPicker(CShellBrowserEngine *engine)
        : m_panel(std::make_unique<CZR_DialogPanel>(nullptr, nullptr, engine, nullptr, 0, 0))
    {
    }
    // Also runs for a picker whose make failed, so the panel is shut down on that path too.
    ~CPanelFolderPicker() override { m_panel->Shutdown(); }

    bool make(QWidget *parent, const pf::u8 *start, std::function<void(const pf::u8 *)> changed)
    {
        if (!m_panel->CreateView(parent, start, nullptr))
            return false;
        CZR_TreeView *view = m_panel->folderView();
        // The page's function is moved into the callback and may be empty, hence the test before
        // the call.
        view->setSelChangeCallback(
            [changed = std::move(changed)](const pf::u8 *list, void *) {
                if (changed)
                    changed(list);
            },
            nullptr);
        view->SetTreeOption(1);
        // The page opens on the root, unfolded.
        if (CCtrlBrowserTree *tree = view->tree())
            tree->Expand(tree->GetRootItem(), tve::EXPAND);
        // Held as a QPointer, so frame() gives null once the widget has been destroyed, for
        // instance together with its parent.
        m_frame = m_panel->GetViewFrame();
        if (m_frame)
            m_frame->show();
        return m_frame != nullptr;
    }
    QWidget *frame() const override { return m_frame; }
    IdList chosenFolder() const override
    {
        // Copied, so the result does not depend on the panel's own list.
        const pf::u8 *list = m_panel->GetChosenFolder();
        return list ? IdList::copyOf(list) : IdList();
    }

private:
    std::unique_ptr<CZR_DialogPanel> m_panel;
    QPointer<QWidget> m_frame;
};

} // namespace

void InstallDialogFolderPicker(ContentUiHooks &ui, CShellBrowserEngine *engine)
{
    if (!engine) {
        // Emptying the hook also drops the engine pointer captured by an earlier install.
        ui.folderPicker = {};
        return;
    }
    ui.folderPicker = [engine](QWidget *parent, const pf::u8 *start,
                          std::function<void(const pf::u8 *)> changed) -> std::unique_ptr<IFolderPicker> {
        auto picker = std::make_unique<CPanelFolderPicker>(engine);
        if (!picker->make(parent, start, std::move(changed)))
            return nullptr;
        return picker;
    };
}
