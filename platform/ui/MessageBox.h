#pragma once
// The message box every part of the program uses (MessageBox,
// AfxMessageBox), with the Windows flag and result values the callers pass
// and test. Tests answer it through ModalResponder.h.
//
// May be called from any thread: from a worker it runs on the UI thread and
// the worker waits for the answer.

#include "platform/core/MessageBoxStyle.h"

#include <QString>

#include <functional>

class QWidget;

namespace pf::ui {

// Shows the box and answers the button pressed. Escape answers IDCANCEL where
// there is a Cancel button and IDOK in an OK-only box; Yes/No and
// Abort/Retry/Ignore boxes must be answered with a button.
int messageBox(QWidget *parent, const QString &text, const QString &caption, unsigned style);
// The room a box leaves beside its caption's text for the title bar's icon
// and buttons: the box is at least the caption's width plus this.
constexpr int captionBarRoom = 120;

// MessageBeep: the sound of a refused key or command (MB_OK, MB_ICONHAND,
// ...). Tests count them through the hook, which then replaces the sound.
void messageBeep(unsigned type);
void setBeepHook(std::function<void(unsigned type)> hook);

} // namespace pf::ui
