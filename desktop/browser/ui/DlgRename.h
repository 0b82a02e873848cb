#pragma once
// The "Rename" dialog (611) that the engine's menus open for a shell item:
// "New &Name:" with the edit field 1022, OK (1) and Cancel (2). OK hands
// the list and the text to the renamer; a new list closes the dialog with
// OK, a refusal keeps it open with the whole text selected for another try
// (the renamer reports its own error). Cancel renames nothing.
//
// Ownership: the dialog holds a copy of the list to rename and the new list
// until the caller takes it.

#include "platform/shell/IdList.h"

#include <QDialog>

#include <functional>

class CShellBrowserEngine;
class QLineEdit;

class CDlgRename : public QDialog
{
public:
    static constexpr int IDD = 611;
    static constexpr int IDC_NEW_NAME = 1022;
    // (window, list, new name) -> the item's new list, or null when refused.
    using Renamer = std::function<pf::shell::IdList(QWidget *, const pf::u8 *, const QString &)>;

    explicit CDlgRename(QWidget *parent = nullptr);
    void setRenamer(Renamer renamer) { m_renamer = std::move(renamer); }
    // Without a renamer, OK renames through the engine (RenamePidl).
    void setEngine(CShellBrowserEngine *engine) { m_engine = engine; }
    void setPidl(const pf::u8 *list) { m_pidl = pf::shell::IdList::copyOf(list); }
    void setName(const QString &name);
    QString name() const;
    pf::shell::IdList takeNewPidl() { return std::exchange(m_newPidl, {}); }

    void accept() override;

private:
    QLineEdit *m_edit = nullptr;
    pf::shell::IdList m_pidl;
    pf::shell::IdList m_newPidl;
    Renamer m_renamer;
    CShellBrowserEngine *m_engine = nullptr;
};
