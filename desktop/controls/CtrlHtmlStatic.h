#pragma once
// A static text that paints its text as a small subset of HTML: bold,
// italic, underline, strike-out, bigger and smaller text, subscript and
// superscript, font colour, background, face and size, code, line breaks,
// rules and links. Links open web pages or files through the shell (the
// target handed over as one argument) or call back the program ("APP:"
// links). The whole text is laid out again on every paint.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>

class CCtrlHtmlStatic : public QWidget
{
    Q_OBJECT
public:
    // An "APP:" link's target: its window must still exist; the call stands
    // for the message sent to it.
    struct AppLink
    {
        QPointer<QObject> window;
        int message = 0;
        int wParam = 0;
        QString name;
        std::function<void(int message, int wParam)> send;
    };
    // One drawn word, for the layout's tests.
    struct Word
    {
        QString text;
        QPoint at;
        bool bold, italic, underline, strike;
        QColor color;
        QColor background;
        QString face;
        int pixelSize;
    };

    explicit CCtrlHtmlStatic(QWidget *parent = nullptr);

    // Resets colours, counters and links, then shows the text.
    void SetText(const QString &text);
    QString text() const { return m_text; }
    // Each answers the previous COLORREF.
    std::uint32_t SetBackgroundColorText(const QString &color);
    std::uint32_t SetBackgroundColor(std::uint32_t colorRef);
    std::uint32_t SetTextColorText(const QString &color);
    std::uint32_t SetTextColor(std::uint32_t colorRef);
    void SetOwnFont(const QFont &font);
    void SetMargins(int left, int right);
    QList<AppLink> &appLinks() { return m_appLinks; }

    // The entity step: each entity becomes 0x01 and its code.
    static QString ReplaceEntities(const QString &text);
    // Lays the text out (drawing when `p` is given) and records the links.
    void Layout(QPainter *p);
    const QList<Word> &words() const { return m_words; }
    const QList<QRect> &linkRects() const { return m_linkRects; }
    const QStringList &linkTargets() const { return m_linkTargets; }
    // Opens the first link at `pos`: true when one was there.
    bool OpenLinkAt(QPoint pos);
    // How a shell target is opened (tests replace it): the result of
    // pf::shell::execute.
    std::function<int(const QString &target)> openTarget;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void reset();
    QString m_text;
    std::uint32_t m_bk;
    std::uint32_t m_fg;
    QFont m_ownFont;
    bool m_useOwnFont = false;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    QList<AppLink> m_appLinks;
    QList<QRect> m_linkRects;
    QStringList m_linkTargets;
    QList<Word> m_words;
};
