#include "desktop/states/ui/StateUi.h"

#include "desktop/controls/DlgMessageDontShow.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/states/ui/DlgCreateOptionSet.h"
#include "desktop/states/ui/DlgInvalidState.h"
#include "desktop/states/ui/DlgStateExecution.h"
#include "platform/ui/MessageBox.h"

#include "strings/VrDesktop.h"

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
    ~ExecutionBox() override { delete m_box.data(); }

private:
    QPointer<CDlgStateExecution> m_box;
};

} // namespace

void CStateUi::warning(const QString &text, const QString &caption)
{
    pf::ui::messageBox(m_owner, text, caption, pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
}

void CStateUi::notice(const QString &text, bool *dontShowAgain)
{
    CDlgMessageDontShow dialog(m_owner);
    dialog.m_strMessage = text;
    dialog.SetOptions(2, false, IDS_VELUNOR_DESKTOP_WARNING);
    dialog.DoModal();
    if (dontShowAgain)
        *dontShowAgain = dialog.m_bDontShow;
}

bool CStateUi::question(const QString &text, bool *dontShowAgain)
{
    CDlgWarningQuestion dialog(m_owner);
    dialog.m_strMessage = text;
    const bool yes = dialog.DoModal() == MessageDialogBase::IDOK;
    if (dontShowAgain)
        *dontShowAgain = yes && dialog.m_bDontShow;
    return yes;
}

bool CStateUi::confirm(const QString &text, const QString &caption, bool *dontShowAgain)
{
    CDlgWarningQuestion dialog(m_owner);
    dialog.m_strMessage = text;
    dialog.SetOptions(false, false, caption);
    const bool yes = dialog.DoModal() == MessageDialogBase::IDOK;
    if (dontShowAgain)
        *dontShowAgain = yes && dialog.m_bDontShow;
    return yes;
}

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

void CStateUi::pause(int ms)
{
    // The desktop repaints and timers run; the user's input waits.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
