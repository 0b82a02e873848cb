#pragma once
// The answer the application tests give where a test has nothing to say: the
// program's own question dialogs get No, other dialogs are cancelled, and
// message boxes get Yes or OK.

#include "desktop/controls/MessageDialogBase.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"

#include <QDialog>

inline int agreeingAnswer(const pf::ui::ModalRequest &r)
{
    if (r.kind == pf::ui::ModalRequest::Kind::Dialog)
        return dynamic_cast<MessageDialogBase *>(r.dialog) ? MessageDialogBase::IDC_NO
                                                           : int(QDialog::Rejected);
    switch (r.style & pf::ui::MB_TYPEMASK) {
    case pf::ui::MB_YESNO:
    case pf::ui::MB_YESNOCANCEL:
        return pf::ui::IDYES;
    default:
        return pf::ui::IDOK;
    }
}
