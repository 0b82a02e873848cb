/*
 * Keeps the list of typed addresses in step with its stored copy and runs the pop-up through a
 * function set from outside. Load makes and reads the list, SetMaxCount settles its length and
 * opens AddUrl, and Save writes the list back. AddUrl completes a bare host name and folds the
 * spellings with and without a last slash together before it adds. Before Load and after Release
 * there is no list: AddUrl and Save then do nothing and entries answers empty.
 */
#include "desktop/toolbars/UrlHistoryDropDown.h"

#include "desktop/controls/core/RegHistoryEntries.h"

#include <QSize>

namespace {

CUrlHistoryDropDown::PopupRunner &popupRunner()
{
    static CUrlHistoryDropDown::PopupRunner runner;
    return runner;
}

// A path or a file URL stays as typed: "http://" belongs in front of host
// names only.
bool isLocalAddress(const QString &s)
{
    return s.startsWith(QLatin1Char('/')) || s.startsWith(QStringLiteral("~/"))
        || s.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive);
}

} // namespace

CUrlHistoryDropDown::CUrlHistoryDropDown(pf::Profile *profile)
    : m_profile(profile)
{
}

CUrlHistoryDropDown::~CUrlHistoryDropDown() = default;

void CUrlHistoryDropDown::setPopupRunner(PopupRunner runner)
{
    popupRunner() = std::move(runner);
}

QSize &CUrlHistoryDropDown::lastPopupSize()
{
    static QSize size(350, 200);
    return size;
}

bool CUrlHistoryDropDown::Load()
{
    m_list = std::make_unique<CRegHistoryEntries>(
        QStringLiteral("URL History"), QStringLiteral("URL%d"), m_profile);
    m_list->SetMaxCount(m_max);
    m_list->ReadList();
    return true;
}

void CUrlHistoryDropDown::SetMaxCount(int count)
{
    // A count below 1 is refused and does not make the history ready.
    if (count < 1)
        return;
    m_max = count;
    if (m_list) {
        m_list->SetMaxCount(count);
        // The first maximum comes after Load, which read only as many
        // entries as the start-up maximum: read them again, or a longer
        // stored history would lose its end at the next save.
        if (!m_ready)
            m_list->ReadList();
    }
    m_ready = true;
}

bool CUrlHistoryDropDown::Save()
{
    if (!m_list)
        return false;
    m_list->WriteList();
    return true;
}

void CUrlHistoryDropDown::Release(bool save)
{
    if (save)
        Save();
    m_list.reset();
}

QStringList CUrlHistoryDropDown::entries() const
{
    QStringList out;
    if (m_list) {
        for (const QString &e : m_list->entries()) {
            if (!e.isEmpty())
                out << e;
        }
    }
    return out;
}

void CUrlHistoryDropDown::AddUrl(const QString &text)
{
    if (!m_ready || !m_list || text.isEmpty())
        return;
    QString s = text;
    if (!isLocalAddress(s)) {
        qsizetype scan = s.indexOf(QLatin1Char(':'));
        if (scan < 1) {
            s.prepend(QStringLiteral("http://"));
            scan = 7;
        }
        if (!s.endsWith(QLatin1Char('/')) && s.indexOf(QLatin1Char('/'), scan) < 0)
            s += QLatin1Char('/');
    }
    // The same address in its other spelling. An entry stored that way is overwritten, so the two
    // spellings do not fill two slots.
    const QString alternate = s.endsWith(QLatin1Char('/')) ? s.chopped(1) : s + QLatin1Char('/');
    const QStringList current = m_list->entries();
    for (qsizetype i = current.size() - 1; i >= 0; --i) {
        if (!current[i].isEmpty() && current[i] == alternate) {
            m_list->Replace(int(i), s);
            break;
        }
    }
    m_list->Add(s);
}

QString CUrlHistoryDropDown::TrackPopup(QWidget *edit, int left, int top, int right, int bottom)
{
    if (m_popupOpen) {
        if (cancelPopup)
            cancelPopup();
        return {};
    }
    if (!popupRunner())
        return {};
    m_popupOpen = true;
    // QRect counts its corner points in, so the right and bottom edges lose 1: left 10 and right
    // 110 give a width of 100.
    const QString answer
        = popupRunner()(*this, edit, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    m_popupOpen = false;
    cancelPopup = nullptr;
    return answer;
}
