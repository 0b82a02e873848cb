/*
 * Runs the dialogs modally on the caller's stack and turns their results into plain values, so no
 * dialog outlives its call. The execution box is the exception: it is handed out as an object
 * whose lifetime is the box's.
 */
#include "desktop/states/ui/StateUi.h"

#include "desktop/states/ui/DlgCreateOptionSet.h"
#include "desktop/states/ui/DlgInvalidState.h"
#include "desktop/states/ui/DlgPanelViews.h"
#include "desktop/states/ui/DlgStateExecution.h"

#include <QEventLoop>
#include <QTimer>

namespace {

class ExecutionBox final : public IStateProgress
{
public:
    ExecutionBox(QWidget *owner, const QString &title, bool quiet, int delayMs)
        : m_box(new CDlgStateExecution(owner, title))
    {
        m_box->start(quiet, delayMs);
    }
    // The box may be destroyed elsewhere first; the QPointer then reads null and the delete does
    // nothing.
    ~ExecutionBox() override { delete m_box.data(); }

private:
    QPointer<CDlgStateExecution> m_box;
};

} // namespace

IStateUi::InvalidChoice CStateUi::invalidState(const QString &list)
{
    CDlgInvalidState dialog(m_owner);
    dialog.setList(list);
    return dialog.DoModal();
}

std::optional<QString> CStateUi::optionSetName(const std::function<bool(const QString &)> &accept)
{
    CDlgCreateOptionSet dialog(m_owner, accept);
    if (dialog.DoModal() != 1)
        return std::nullopt;
    return dialog.name();
}

std::unique_ptr<IStateProgress> CStateUi::execution(const QString &title, bool quiet, int delayMs)
{
    return std::make_unique<ExecutionBox>(m_owner, title, quiet, delayMs);
}

bool CStateUi::panelViews(const CPanelViewList &list, pf::i32 *confirmSwitch)
{
    CDlgPanelViews dlg(m_owner, list, confirmSwitch);
    return dlg.DoModal() == 1;
}

void CStateUi::pause(int ms)
{
    // The desktop repaints and timers run; the user's input waits.
    QEventLoop loop;
    // The loop is the timer's context object, so quit cannot reach a loop that is gone. Posted
    // events run inside this call, so callers may find state changed afterwards.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
