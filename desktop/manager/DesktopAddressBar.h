#pragma once
// The address bar's side of the Desktop Manager: the bar follows the active
// panel's location after a short wait, its drop-downs (the URL history or
// the folders) and the state of an address being opened.

#include <QString>
#include <memory>

class CZR_PanelApp;
class QTimer;
class CZRO_DesktopManager;

class CDesktopAddressBar
{
public:
    explicit CDesktopAddressBar(CZRO_DesktopManager &owner)
        : m_dm(owner)
    {
    }
    CDesktopAddressBar(const CDesktopAddressBar &) = delete;
    CDesktopAddressBar &operator=(const CDesktopAddressBar &) = delete;

    // "New WEB Popup window": a page of the active panel when the page
    // options say so, else an internal browser window.
    void OnNewWebPopupWindow();
    // A new web window, or a page the "New WEB Popup window" command opens,
    // starts on the home page (the Internet options' choice), else blank.
    static bool newWebWindowsShowHome();
    void RefreshAddressBar();
    bool isAddressBarTimerPending() const;
    // What the active panel showed at the last refresh: 1 nothing, 2 an
    // item, 3 a web address.
    int locationKind() const { return m_locationKind; }
    // The location of a panel and its kind (1, 2 or 3).
    static int PanelLocation(const CZR_PanelApp *panel, QString *text);
    // Command 32823: the URL history under the address box when the active
    // panel shows something with an address, else the folder drop-down.
    void ShowAddressDropDown();
    bool isFolderDropDownOpen() const { return m_dropDownOpen; }
    bool isOpeningAddress() const { return m_openingAddress; }

private:
    friend class CZRO_DesktopManager;
    CZRO_DesktopManager &m_dm;
    bool m_openingAddress = false;
    // The next address-bar refresh shows the place even when it did not change.
    bool m_addressStale = false;
    std::shared_ptr<QTimer> m_addressTimer;
    int m_locationKind = 1;
    QString m_addressShown;
    bool m_dropDownOpen = false;
};
