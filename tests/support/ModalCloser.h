#pragma once
// Answers the next modal dialog a test's call opens: once `ready` holds for
// the dialog (its type, its filled lists), `seen` looks at it and it is
// rejected. Polled by a timer, so the call that runs the dialog returns.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace vrtest {

class ModalCloser
{
public:
    explicit ModalCloser(std::function<bool(QDialog *)> ready, std::function<void(QDialog *)> seen = {})
        : m_ready(std::move(ready))
        , m_seen(std::move(seen))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !m_ready(dialog))
                return;
            m_timer.stop();
            ++m_closed;
            if (m_seen)
                m_seen(dialog);
            dialog->reject();
        });
        m_timer.start();
    }
    int closed() const { return m_closed; }

private:
    std::function<bool(QDialog *)> m_ready;
    std::function<void(QDialog *)> m_seen;
    QTimer m_timer;
    int m_closed = 0;
};

} // namespace vrtest
