/*
 * An event filter on the bar widget catches its context-menu requests and sends a new one to the
 * nearest ancestor that is a preview frame.
 */
#include "desktop/toolbars/ui/PreviewFrameMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QWidget>

namespace {

class ContextMenuUp : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return false;
        auto *menu = static_cast<QContextMenuEvent *>(event);
        SendContextMenuToPreviewFrame(qobject_cast<QWidget *>(watched), menu->globalPos());
        // The request is consumed even when no frame was found, so the bar widget never handles it
        // itself.
        return true;
    }
};

} // namespace

bool SendContextMenuToPreviewFrame(QWidget *clicked, QPoint globalPos)
{
    for (QWidget *w = clicked ? clicked->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (!w->inherits("CWnd_PreviewFrame"))
            continue;
        // The local position is recomputed for the receiving frame; the screen point stays the
        // same.
        QContextMenuEvent event(QContextMenuEvent::Mouse, w->mapFromGlobal(globalPos), globalPos);
        QApplication::sendEvent(w, &event);
        return true;
    }
    return false;
}

void InstallPreviewBarContextMenu(QWidget *barWidget)
{
    // The filter is a child of the widget and is deleted with it.
    if (barWidget)
        barWidget->installEventFilter(new ContextMenuUp(barWidget));
}
