#pragma once
// The one door through which every message box and every modal dialog of
// ours is run, so that tests can answer them.
//
// Without a responder, message boxes and dialogs run their own modal loop.
// With one installed (tests), the request goes to it instead, on the UI
// thread:
// - a message box: the responder reads text, caption and style and returns
//   the answer (IDOK, IDYES, ...);
// - a dialog: the dialog is shown (its set-up has run) without a modal loop;
//   the responder looks at it, presses keys or clicks controls, and returns
//   the result, normally dialog->result() after the dialog ended itself.
//
// Qt's file dialogs go through FileDialogs.h, message boxes through
// MessageBox.h; a test (tests/support/ModalRunsTest.cpp) finds any modal run
// of the product that goes round this door.
//
// Threads: install and run on the UI thread.

#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace pf::ui {

struct ModalRequest
{
    enum class Kind { MessageBox, Dialog };
    Kind kind = Kind::MessageBox;
    QWidget *parent = nullptr;
    QString text; // message boxes
    QString caption; // the message box caption, or the dialog's title
    unsigned style = 0; // message boxes: MB_* flags
    QDialog *dialog = nullptr;
};

using ModalResponder = std::function<int(const ModalRequest &)>;

// Installs a responder for the life of the object (the previous one comes
// back after it).
class ModalResponderScope
{
public:
    explicit ModalResponderScope(ModalResponder responder);
    ~ModalResponderScope();
    ModalResponderScope(const ModalResponderScope &) = delete;
    ModalResponderScope &operator=(const ModalResponderScope &) = delete;

private:
    ModalResponder m_previous;
};

bool hasModalResponder();
// Hands the request to the installed responder; only call when there is one.
int respond(const ModalRequest &request);

// Runs a dialog modally: QDialog::exec(), or the responder when installed.
int execModal(QDialog *dialog);

// Runs a dialog modally as Windows does: its owner window (the parent's
// window) is disabled and the dialog kept enabled, and a local event loop
// runs until the dialog ends (the responder instead, when installed). Qt's
// own modality is not used, so the owner can be enabled again while the
// dialog runs (the bars under the customisation pages). Counted while it
// runs: ownerModalDepth(), the innermost dialog ownerModalDialog().
int execOwnerModal(QDialog *dialog);
int ownerModalDepth();
QDialog *ownerModalDialog();

} // namespace pf::ui
