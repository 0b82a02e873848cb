/*
 * Shows the address history as a pop-up list and hands back the entry picked. The constructor
 * fills the list; Track works out screen and rectangle, runs the pop-up's loop and turns its
 * result into a string. The function at the end plugs this into the drop-down as its runner.
 */
#include "desktop/toolbars/ui/UrlHistoryPopup.h"

#include "desktop/toolbars/UrlHistoryDropDown.h"
#include "platform/ui/ControlId.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTreeWidget>

QIcon AddressIcon(const QString &entry)
{
    static QFileIconProvider provider;
    const QFileInfo info(entry);
    // Only absolute paths are looked up on disk; a relative entry such as "docs" would otherwise
    // be matched against the current directory.
    if (entry.startsWith(QLatin1Char('/')) && info.exists())
        return provider.icon(info);
    return QIcon::fromTheme(QStringLiteral("text-html"), provider.icon(QFileIconProvider::Network));
}

CUrlHistoryPopup::CUrlHistoryPopup(const QStringList &entries, QWidget *parent)
    : PopupListFrame(parent)
{
    minimumListWidth = 200;
    minimumListHeight = 100;
    // The height fits the entries (one row: its height and 4 pixels): the
    // list's own minimum must not hold the frame up.
    minimumOnEveryResize = false;
    m_list->setMinimumHeight(1);
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    pf::ui::setControlId(m_list, idList);
    m_list->setHeaderHidden(true);
    m_list->setColumnCount(1);
    for (const QString &e : entries) {
        if (e.isEmpty())
            continue;
        auto *row = new QTreeWidgetItem(m_list, { e });
        row->setIcon(0, AddressIcon(e));
        row->setToolTip(0, e);
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

QRect CUrlHistoryPopup::Placement(
    const QRect &box, QSize lastSize, int rows, int rowHeight, const QRect &screen)
{
    // With 18-pixel rows, 3 entries give 3 * 18 + 4 = 58 pixels and 20 entries stop at 15 * 18 + 4
    // = 274; an empty list gets 104.
    const int shown = rows >= 16 ? 15 : rows;
    const int height = (shown > 0 ? shown * rowHeight : 100) + 4;
    const int width = std::max(box.width(), 300);
    Q_UNUSED(lastSize);
    return PlaceBelowAnchor(box, QSize(width, height), screen);
}

QString CUrlHistoryPopup::Track(const QRect &box)
{
    QScreen *screen = QGuiApplication::screenAt(box.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    // An empty list has no row to measure and reports -1, so the floor of 18 applies.
    const int rowHeight = std::max(m_list->sizeHintForRow(0), 18);
    const QRect where
        = Placement(box, CUrlHistoryDropDown::lastPopupSize(), m_list->topLevelItemCount(), rowHeight, area);
    const int result = runLoop(where);
    CUrlHistoryDropDown::lastPopupSize() = size();
    QTreeWidgetItem *chosen = m_list->currentItem();
    // Any result but 1, or no current row, comes back as an empty string.
    return result == 1 && chosen ? chosen->text(0) : QString();
}

void RegisterUrlHistoryPopup()
{
    CUrlHistoryDropDown::setPopupRunner([](CUrlHistoryDropDown &history, QWidget *edit, const QRect &box) {
        CUrlHistoryPopup popup(history.entries(), edit ? edit->window() : nullptr);
        // Ending the loop with 0 makes Track return an empty string.
        history.cancelPopup = [&popup] { popup.endLoop(0); };
        return popup.Track(box);
    });
}
