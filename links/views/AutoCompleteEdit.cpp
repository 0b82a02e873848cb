/*
 * Binds the shell completion to one edit box at a time and feeds it the desktop's typed addresses
 * from the registry. Bind drops the former box, sets the history source and the host's path
 * resolver, then attaches; CloseSuggestionList lets a key or button handler close an open list
 * first.
 */
#include "links/views/AutoCompleteEdit.h"

#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "platform/registry/Registry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>

namespace {

// The desktop's typed addresses, newest first.
QStringList typedAddresses()
{
    const QString path = linkLibrary().g_bPortable
        ? QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix\\URL History")
        : QStringLiteral("Software\\Corvana\\Velunor Desktop\\URL History");
    pf::RegistryKey key;
    QStringList out;
    if (pf::Registry::program().openKey(pf::RegistryRoot::CurrentUser, path, pf::RegistryAccess::Read, &key)
        != 0)
        return out;
    pf::RegistryValue value;
    // Values are read by index until the first failure, which ends the list; a missing key gives
    // an empty one.
    for (pf::u32 i = 0; key.enumValue(i, &value) == 0; ++i) {
        const QString text = value.text().left(2084);
        if (!text.isEmpty())
            out.append(text);
    }
    return out;
}

} // namespace

bool CAutoCompleteEdit::Bind(QLineEdit *edit, bool noHistory, int tableSelector)
{
    Release();
    if (!edit)
        return false;
    m_completion.history = &typedAddresses;
    LinkModule *module = LinkModule::current();
    // No module means a null resolver, and binding still goes ahead.
    IPathResolver *resolver = module ? module->g_pPathResolver : nullptr;
    if (!m_completion.Attach(edit, noHistory, resolver, tableSelector != 0))
        return false;
    // Set only after Attach succeeds, so edit() is null after a failed Bind.
    m_edit = edit;
    return true;
}

void CAutoCompleteEdit::Release()
{
    m_completion.Detach();
    m_edit = nullptr;
}

bool CAutoCompleteEdit::IsDropDownVisible() const
{
    pf::shell::Completer *c = m_completion.completer();
    return c && c->isDropDownVisible();
}

bool CloseSuggestionList(QLineEdit *edit, const CAutoCompleteEdit &completion)
{
    // A completion bound to another box is left alone.
    if (!edit || completion.edit() != edit || !completion.IsDropDownVisible())
        return false;
    if (pf::shell::Completer *c = completion.completer())
        c->popup()->hide();
    edit->clearFocus();
    edit->setFocus(Qt::OtherFocusReason);
    return true;
}
