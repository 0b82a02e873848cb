#pragma once
// The states' dialogs over the main window: "Invalid State",
// "Create New Option Set", the execution box and the pause that lets the
// desktop repaint after a state was applied.
//
// Threading: the main thread only.

#include "desktop/states/IStateUi.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CStateUi : public IStateUi
{
public:
    CStateUi() = default;
    explicit CStateUi(QWidget *owner) { setOwner(owner); }

    void setOwner(QWidget *owner) { m_owner = owner; }
    QWidget *owner() const { return m_owner; }

    InvalidChoice invalidState(const QString &list) override;
    std::optional<QString> optionSetName(const std::function<bool(const QString &)> &accept) override;
    std::unique_ptr<IStateProgress> execution(const QString &title, bool quiet, int delayMs) override;
    bool panelViews(const CPanelViewList &list, pf::i32 *confirmSwitch) override;
    void pause(int ms) override;

private:
    QPointer<QWidget> m_owner;
};
