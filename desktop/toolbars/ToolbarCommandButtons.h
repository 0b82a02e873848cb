#pragma once
// The Toolbar Manager's command buttons across every bar: the images the
// command table has for the commands (bound when the bars are built and
// put back on their buttons when the bars are refreshed), the labels of a
// desktop state's buttons, the texts of a renamed command's buttons and the
// user-command drop-downs' auto select. The manager owns one.
// Threading: the main thread only.

#include <QHash>
#include <QString>

class CZRO_ToolbarManager;

class CToolbarCommandButtons
{
public:
    explicit CToolbarCommandButtons(CZRO_ToolbarManager &manager)
        : m_manager(manager)
    {
    }
    CToolbarCommandButtons(const CToolbarCommandButtons &) = delete;
    CToolbarCommandButtons &operator=(const CToolbarCommandButtons &) = delete;

    // Draws the command images at the bars' size, binds them in the kit and
    // notes which image each command has (-1: none).
    void LoadCommandImages();
    // Every button takes the image the command table has for its command; one
    // left without an image shows its label.
    void RefreshButtonImages();
    // A desktop state changed: its buttons without a label and without an
    // icon of the state show their label.
    void UpdateStateButtons(unsigned id);
    // A desktop state was renamed: its buttons with the old text take the new one.
    void RenameCommandButtons(unsigned id, const QString &oldText, const QString &newText);
    // The user-command drop-downs open their list only, or run their
    // command too, as the "no auto select" setting says.
    void ApplyUserCmdAutoSelect();

private:
    CZRO_ToolbarManager &m_manager;
    QHash<unsigned, int> m_mapCommandImages;
};
