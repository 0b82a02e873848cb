#pragma once
// The toolbar button of the command "Connect...": drawn as the program's
// command button, but with the "Disconnect" picture while the dial-up
// manager it is bound to knows an active connection. Its copies and the
// buttons read from a stored bar are bound to the current Desktop Manager's
// dial-up manager (not owned).
//
// Threading: the main thread only.

#include "desktop/toolbars/QXHToolbarButton.h"

class CZR_RasManager;

class CQXHToolbarRASConnectButton : public CQXHToolbarButton
{
    PF_DECLARE_RUNTIME_CLASS(CQXHToolbarRASConnectButton)
public:
    CQXHToolbarRASConnectButton();
    CQXHToolbarRASConnectButton(const QString &text, CZR_RasManager *manager);
    ~CQXHToolbarRASConnectButton() override;

    void Serialize(pf::Archive &ar) override;
    void CopyFrom(const pf::ui::ToolbarButton &src) override;
    void OnDraw(QPainter &p, QRect rect, const pf::ui::ImageCollection *images, bool horizontal,
        bool customize, bool highlight, bool drawBorder, bool grayDisabled) override;

    CZR_RasManager *rasManager() const { return m_pRasManager; }

private:
    CZR_RasManager *m_pRasManager = nullptr;
};

// Lets the bars make this button for "Connect..." and name the active
// connection in its tooltip.
void RegisterRasConnectButton();
