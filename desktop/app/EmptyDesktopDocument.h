#pragma once
// The document of a program without managers: the application's own streams
// and the cabinets' storage every desktop file holds.

#include "desktop/app/IDesktopDocument.h"

// The desktop of a program that has no managers yet: nothing to read or write
// beyond the application's own streams; changes are only those it is told of.
class CEmptyDesktopDocument : public IDesktopDocument
{
public:
    // Writes the cabinets' storage, which every desktop file holds.
    int StreamData(pf::u32 bit, pf::IStorage *root, bool loading, bool verify) override;
    void ResetData(pf::u32) override { }
    void ResetDesktop() override { }
    void ResetDesktopSettings(bool) override { }
    bool ResetToEmptyDesktop() override { return true; }
    void SerializeDesktop(pf::Archive &) override { }
    void SerializeNameSpace(pf::Archive &) override { }
    void ResetNameSpace() override { }
    bool IsDesktopModified() const override { return m_modified; }
    void OnDesktopSaved() override { m_modified = false; }
    void OnDesktopLoaded() override { m_modified = false; }
    void CommitPendingEdits() override { }
    void FocusActivePane() override { } // no panes
    bool LoadChangedData() const override { return false; }
    void ClearLoadChangedData() override { }
    bool AskBeforeSaving() const override { return true; }
    bool OnCommand(int, int) override { return false; }
    bool OnIdle(int) override { return false; }
    void OnDesktopReady(CZR_MainFrame *) override { }

    void setModified(bool modified) { m_modified = modified; }

private:
    bool m_modified = false;
};
