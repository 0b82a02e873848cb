/*
 * Runs modal dialogs either in a real event loop or, while a ModalResponderScope is alive, by
 * showing them and handing a ModalRequest to its responder. Both execModal and execOwnerModal make
 * that choice through hasModalResponder and respond. The responder and the stack of owner-modal
 * dialogs are process-wide and unlocked, so all of this belongs to the UI thread.
 */
#include "platform/ui/ModalResponder.h"

#include "platform/ui/UiLogging.h"

#include <QDialog>
#include <QEventLoop>

#include <vector>

Q_LOGGING_CATEGORY(lcUi, "vr.platform.ui")

namespace pf::ui {

namespace {
ModalResponder &current()
{
    static ModalResponder r;
    return r;
}
} // namespace

ModalResponderScope::ModalResponderScope(ModalResponder responder)
    : m_previous(std::move(current()))
{
    current() = std::move(responder);
}

ModalResponderScope::~ModalResponderScope()
{
    // Scopes must end in reverse order of creation, or an older responder would be put back over a
    // newer one.
    current() = std::move(m_previous);
}

bool hasModalResponder()
{
    return bool(current());
}

int respond(const ModalRequest &request)
{
    // A copy: the responder may install another one while it runs.
    ModalResponder r = current();
    if (!r) {
        qCWarning(lcUi) << "no responder for" << request.caption;
        return 0;
    }
    return r(request);
}

int execModal(QDialog *dialog)
{
    if (!hasModalResponder())
        return dialog->exec();
    ModalRequest request;
    request.kind = ModalRequest::Kind::Dialog;
    request.parent = dialog->parentWidget();
    request.caption = dialog->windowTitle();
    request.dialog = dialog;
    // Clears the result of an earlier run, so a responder that returns dialog->result() reports
    // this one.
    dialog->setResult(0);
    dialog->show();
    const int answer = respond(request);
    if (dialog->isVisible())
        dialog->hide();
    return answer;
}

namespace {
std::vector<QPointer<QDialog>> &ownerModalStack()
{
    static std::vector<QPointer<QDialog>> stack;
    return stack;
}
} // namespace

int ownerModalDepth()
{
    return int(ownerModalStack().size());
}

QDialog *ownerModalDialog()
{
    // Null also while a run is counted, if its dialog has been destroyed meanwhile.
    return ownerModalStack().empty() ? nullptr : ownerModalStack().back().data();
}

int execOwnerModal(QDialog *dialog)
{
    QPointer<QWidget> owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    // Nested runs on one owner: the inner one finds it already disabled and leaves it so for the
    // outer one.
    const bool ownerWasEnabled = owner && owner->isEnabled();
    dialog->setWindowModality(Qt::NonModal);
    ownerModalStack().push_back(dialog);
    if (owner)
        owner->setEnabled(false);
    // A window stays enabled under a disabled parent when asked to.
    dialog->setEnabled(true);
    int answer = 0;
    if (hasModalResponder()) {
        ModalRequest request;
        request.kind = ModalRequest::Kind::Dialog;
        request.parent = dialog->parentWidget();
        request.caption = dialog->windowTitle();
        request.dialog = dialog;
        dialog->setResult(0);
        dialog->show();
        answer = respond(request);
        if (dialog->isVisible())
            dialog->hide();
    } else {
        QEventLoop loop;
        QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        // A dialog deleted while it runs must end the loop too; guard is then null and the answer
        // 0.
        QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
        QPointer<QDialog> guard(dialog);
        dialog->setResult(0);
        dialog->show();
        loop.exec(QEventLoop::DialogExec);
        answer = guard ? guard->result() : 0;
    }
    // Popped before the owner is enabled, so code reacting to that change no longer counts this
    // dialog.
    ownerModalStack().pop_back();
    if (owner && ownerWasEnabled)
        owner->setEnabled(true);
    return answer;
}

} // namespace pf::ui
