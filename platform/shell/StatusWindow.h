#pragma once
// A status window handed on as a widget (a previewer's AttachStatusBar takes
// a window): the widget that shows the status carries the sink its texts go
// through. A property, not a class, so that it holds across libraries that
// each link their own copy of the platform code.
//
// Threading: the UI thread. The sink lives as long as the widget does.

#include "platform/shell/IShellBrowser.h"

#include <QVariant>
#include <QWidget>

namespace pf::shell {

inline constexpr char kStatusWindowSinkProperty[] = "vrStatusWindowSink";

// `window` shows what `sink` is told; null takes the sink away.
inline void setStatusWindowSink(QWidget *window, IBrowserStatusBar *sink)
{
    if (window)
        window->setProperty(kStatusWindowSinkProperty, QVariant::fromValue(quintptr(sink)));
}

// The sink `window` shows; null for a window that carries none.
inline IBrowserStatusBar *statusWindowSink(const QWidget *window)
{
    if (!window)
        return nullptr;
    return reinterpret_cast<IBrowserStatusBar *>(
        window->property(kStatusWindowSinkProperty).value<quintptr>());
}

} // namespace pf::shell
