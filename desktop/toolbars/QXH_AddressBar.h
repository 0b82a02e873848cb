#pragma once
// The address bar: a toolbar with a label, the address box and an optional
// Go button. The bar does not read the address itself: its owner (the main
// frame's Desktop Manager) sets the current address, which Escape brings
// back, and gets the box's commands: 32825 Enter, 32823 the drop button,
// 32809 Go. The box itself is a widget (CCtrlXPAddressBarEdit) that the
// frame places over the edit-box button; this model keeps its width, the
// Go-button switch, the stretch mode and the current address.
//
// Threading: the main thread only.

#include "commands/CommandIds.h"
#include "desktop/toolbars/QXHToolBar.h"
#include "desktop/toolbars/QXHToolbarButton.h"

#include <QIcon>

#include <functional>

// The disabled label at the start of a bar ("A&ddress: ").
class CQXH_ToolbarLabelButton : public CQXHToolbarButton
{
    PF_DECLARE_RUNTIME_CLASS(CQXH_ToolbarLabelButton)
public:
    CQXH_ToolbarLabelButton();
    explicit CQXH_ToolbarLabelButton(const QString &text);
    QSize OnCalculateSize(QSize defaultSize, bool horizontal) override;
    bool CanBeDragged() const override { return false; }
};

// The edit-box button: it reserves the box's place on the bar and draws its
// frame; the edit widget lies 3 pixels inside it.
class CQXH_AddressBarEditButton : public pf::ui::ToolbarButton
{
    PF_DECLARE_RUNTIME_CLASS(CQXH_AddressBarEditButton)
public:
    // The program-wide width-changed callback (the main frame's Toolbar
    // Manager keeps the width).
    using WidthCallback = std::function<void(int width)>;

    CQXH_AddressBarEditButton();
    CQXH_AddressBarEditButton(unsigned id, int width);

    QSize OnCalculateSize(QSize defaultSize, bool horizontal) override;
    void OnDraw(QPainter &p, QRect rect, const pf::ui::ImageCollection *images, bool horizontal,
        bool customize, bool highlight, bool drawBorder, bool grayDisabled) override;
    bool CanBeDragged() const override { return false; }

    int width() const { return m_nWidth; }
    // Stores the width and tells the program-wide callback.
    void SetWidth(int width);
    // The height of the box's text ("ÖQqyj" in its font), at least 18.
    void setTextHeight(int height) { m_textHeight = std::max(18, height); }
    int textHeight() const { return m_textHeight; }
    // Where the edit goes: 3 pixels inside, vertically centred.
    QRect editRect(int editHeight) const;
    // The frame drawn around the box: the edit grown by 3 and 1 pixels.
    QRect frameRect(int editHeight) const;

    static void setWidthCallback(WidthCallback callback);

    // Hovered, focused or dropped: the frame looks hot.
    bool m_bHighlight = false;
    bool m_bDropped = false;

private:
    int m_nWidth = 300;
    int m_textHeight = 18;
};

class CQXH_AddressBar : public CQXHToolBar
{
    PF_DECLARE_RUNTIME_CLASS(CQXH_AddressBar)
public:
    struct Address
    {
        QString text;
        QIcon icon;
        int image = -1; // -1: no icon
    };
    static constexpr unsigned goCommand = ID_GO_TO_ADDRESS;
    static constexpr unsigned editCommand = ID_ADDRESS_BAR_EDIT;
    static constexpr unsigned enterCommand = ID_ADDRESS_ENTER;

    CQXH_AddressBar();
    ~CQXH_AddressBar() override;

    // Builds label, box and (when on) the Go button; false when the label
    // or the box did not land at positions 0 and 1. Width -1 keeps it.
    bool Setup(int boxWidth, CQXH_AddressBarEditButton::WidthCallback callback, unsigned editId);
    CQXH_AddressBarEditButton *GetEditButton() const;
    int boxWidth() const { return m_nBoxWidth; }
    void SetBoxWidth(int width);
    bool isGoButtonShown() const { return m_bShowGo; }
    void ShowGoButton(bool on);
    bool isStretchMode() const { return m_bStretch; }
    void SetStretchMode(bool on) { m_bStretch = on; }
    // Stretch mode: the box takes the width the bar has left.
    void OnSize(int clientWidth);

    const Address &currentAddress() const { return m_current; }
    void setCurrentAddress(const Address &address) { m_current = address; }

    // The bar offers no text labels and no drops.
    bool AllowShowTextLabels() const override { return false; }
    // A short bar keeps its box (cut at the end) rather than hiding it.
    bool HidesWhatDoesNotFit() const override { return false; }

    // The owner's command sink (commands the bar forwards); the frame sets
    // it. Without one the bar's commands go nowhere.
    std::function<void(unsigned id)> owner;
    void SendCommand(unsigned id);

private:
    std::unique_ptr<pf::ui::ToolbarButton> makeGoButton() const;

    int m_nBoxWidth = 300;
    bool m_bStretch = false;
    bool m_bShowGo = true;
    Address m_current;
};
