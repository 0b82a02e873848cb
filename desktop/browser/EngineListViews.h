#pragma once
// The engine's registry of the panels' list views and what their drop
// targets share: the effect hint and its switch, the engine's own drags and
// the drop target of the list under the pointer (not owned).

#include <vector>

class IEngineListView;
class QWidget;
namespace pf::dnd {
class IDropTarget;
} // namespace pf::dnd
class CShellBrowserEngine;

class CEngineListViews
{
public:
    explicit CEngineListViews(CShellBrowserEngine &owner)
        : m_engine(owner)
    {
    }
    CEngineListViews(const CEngineListViews &) = delete;
    CEngineListViews &operator=(const CEngineListViews &) = delete;

    void AddListView(IEngineListView *view);
    void RemoveListView(IEngineListView *view);
    IEngineListView *IsListWindow(QWidget *window) const;
    // What the list views' drop targets share: the effect hint (-1 none),
    // its switch, the engine's own drags and the drop target of the list
    // the pointer is over (not owned).
    int dropEffectHint() const { return m_dropEffectHint; }
    void setDropEffectHint(int effect) { m_dropEffectHint = effect; }
    bool dropEffectHintsOn() const { return m_dropEffectHintsOn; }
    void setDropEffectHintsOn(bool on) { m_dropEffectHintsOn = on; }
    bool isDraggingItems() const { return m_draggingItems; }
    void setDraggingItems(bool on) { m_draggingItems = on; }
    pf::dnd::IDropTarget *currentDropTarget() const { return m_currentDropTarget; }
    void setCurrentDropTarget(pf::dnd::IDropTarget *target) { m_currentDropTarget = target; }

private:
    friend class CShellBrowserEngine;
    CShellBrowserEngine &m_engine;
    std::vector<IEngineListView *> m_listViews;
    int m_dropEffectHint = -1;
    bool m_dropEffectHintsOn = false;
    bool m_draggingItems = false;
    pf::dnd::IDropTarget *m_currentDropTarget = nullptr;
};
