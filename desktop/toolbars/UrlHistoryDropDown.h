#pragma once
// The desktop's one history of typed web addresses (profile section "URL
// History", entries "URL%d"), shared by every address box: AddUrl takes what
// the user confirmed, TrackPopup shows the history under a box and answers
// the chosen address. Addresses are ignored until the Desktop Manager has set
// the maximum (SetMaxCount).
//
// The pop-up itself is the UI's (setPopupRunner); without one TrackPopup
// answers nothing.
//
// Threading: the main thread only.

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CRegHistoryEntries;
class QWidget;

namespace pf {
class Profile;
}

class CUrlHistoryDropDown
{
public:
    // Shows the pop-up for the history under (or over) a box's screen
    // rectangle; the chosen address or empty. `cancel` is set to a function
    // that ends it as cancelled while it runs.
    using PopupRunner = std::function<QString(CUrlHistoryDropDown &history, QWidget *edit, const QRect &box)>;

    explicit CUrlHistoryDropDown(pf::Profile *profile = nullptr);
    virtual ~CUrlHistoryDropDown();

    bool Load();
    void SetMaxCount(int count);
    bool Save();
    void Release(bool save);
    void AddUrl(const QString &text);
    // A second call while a pop-up runs ends that one and answers nothing.
    QString TrackPopup(QWidget *edit, int left, int top, int right, int bottom);

    bool isReady() const { return m_ready; }
    int maxCount() const { return m_max; }
    // The addresses, most recent first, without empty slots.
    QStringList entries() const;
    bool isPopupOpen() const { return m_popupOpen; }
    // The running pop-up's cancel (set by the runner, cleared after).
    std::function<void()> cancelPopup;

    static void setPopupRunner(PopupRunner runner);
    // The pop-up's size when it last closed (350 x 200 at start).
    static QSize &lastPopupSize();

private:
    pf::Profile *m_profile;
    std::unique_ptr<CRegHistoryEntries> m_list;
    int m_max = 20;
    bool m_ready = false;
    bool m_popupOpen = false;
};
