#include "platform/ui/ModalResponder.h"

#include "platform/ui/UiLogging.h"

#include <QDialog>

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
    dialog->setResult(0);
    dialog->show();
    const int answer = respond(request);
    if (dialog->isVisible())
        dialog->hide();
    return answer;
}

} // namespace pf::ui
