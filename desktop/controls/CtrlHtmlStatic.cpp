/*
 * Parses a small HTML subset and lays it out in a single pass, drawing as it goes. Layout first
 * turns entities into two-character codes, then walks the string: tags change the font, colour and
 * counter state, and the text between them is wrapped word by word at a moving pen. The same pass
 * records link rectangles and targets in parallel lists, which the mouse handlers read, so clicks
 * and the hand cursor work on the result of the last layout.
 */
#include "desktop/controls/CtrlHtmlStatic.h"

#include "desktop/controls/HtmlColor.h"
#include "platform/shell/gui/Execute.h"
#include "platform/ui/ColorRef.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// An entry's index plus 2 is the code that stands for it between ReplaceEntities and Layout, so
// both must use the same table order.
struct Entity
{
    const char *name;
    char16_t ch;
};
// In this order: "&amp;lt;" becomes the four characters of "&lt;".
const Entity kEntities[] = { { "&amp;", u'&' }, { "&bull;", 0x2022 }, { "&copy;", 0xA9 },
    { "&euro;", 0x20AC }, { "&gt;", u'>' }, { "&iquest;", 0xBF }, { "&lt;", u'<' }, { "&nbsp;", u' ' },
    { "&para;", 0xB6 }, { "&pound;", 0xA3 }, { "&quot;", u'"' }, { "&reg;", 0xAE }, { "&trade;", 0x2122 } };

bool startsWithTag(const QString &s, int at, const char *tag)
{
    // A plain prefix test that ignores case. Tags given with their '>' match exactly, so "<B>"
    // does not take "<BR>"; those given without it, such as "<FONT", leave room for attributes.
    return QStringView(s).mid(at).startsWith(QLatin1String(tag), Qt::CaseInsensitive);
}

} // namespace

CCtrlHtmlStatic::CCtrlHtmlStatic(QWidget *parent)
    : QWidget(parent)
{
    reset();
    // Without tracking, Qt sends move events only while a button is held, and the hand cursor
    // would not follow the pointer.
    setMouseTracking(true);
}

// Also run by SetText, so colours set earlier are lost there: set the text first, then the
// colours. Margins and the own font are kept.
void CCtrlHtmlStatic::reset()
{
    m_bk = colorToRef(palette().color(QPalette::Base));
    m_fg = colorToRef(palette().color(QPalette::Text));
    m_linkRects.clear();
    m_linkTargets.clear();
}

void CCtrlHtmlStatic::SetText(const QString &text)
{
    reset();
    m_text = text;
    // Paints at once if the widget is visible, which fills the link lists again that reset() has
    // just emptied.
    repaint();
}

std::uint32_t CCtrlHtmlStatic::SetBackgroundColor(std::uint32_t colorRef)
{
    update();
    return std::exchange(m_bk, colorRef);
}

std::uint32_t CCtrlHtmlStatic::SetBackgroundColorText(const QString &color)
{
    return SetBackgroundColor(CHtmlColor(color));
}

std::uint32_t CCtrlHtmlStatic::SetTextColor(std::uint32_t colorRef)
{
    update();
    return std::exchange(m_fg, colorRef);
}

std::uint32_t CCtrlHtmlStatic::SetTextColorText(const QString &color)
{
    return SetTextColor(CHtmlColor(color));
}

void CCtrlHtmlStatic::SetOwnFont(const QFont &font)
{
    m_ownFont = font;
    m_useOwnFont = true;
    update();
}

void CCtrlHtmlStatic::SetMargins(int left, int right)
{
    m_leftMargin = left;
    m_rightMargin = right;
    update();
}

QString CCtrlHtmlStatic::ReplaceEntities(const QString &text)
{
    QString s = text;
    int code = 2;
    for (const Entity &e : kEntities) {
        // The pair is 0x01 and the code: "&lt;" is at index 6 and becomes 0x01 0x08. As this
        // happens before the tags are read, a '<' written as an entity cannot open a tag.
        s.replace(QLatin1String(e.name), QString(QChar(1)) + QChar(char16_t(code)), Qt::CaseSensitive);
        ++code;
    }
    return s;
}

// With a null painter it measures and records the same words and links but draws nothing. All
// state starts afresh, so repeated calls do not add up.
void CCtrlHtmlStatic::Layout(QPainter *p)
{
    m_words.clear();
    m_linkRects.clear();
    m_linkTargets.clear();
    const QString s = ReplaceEntities(m_text);
    const QRect client = rect();
    QRect r = client.adjusted(m_leftMargin, 0, -m_rightMargin, 0);
    if (p)
        p->fillRect(client, colorFromRef(m_bk));
    const QFont base = m_useOwnFont ? m_ownFont : font();
    // QFont::pixelSize() is -1 for a font set in points; QFontInfo gives the real pixel size that
    // the size tags count from.
    const int basePixels = QFontInfo(base).pixelSize();
    QFont cur = base;
    int pixels = basePixels;
    QColor fg = colorFromRef(m_fg);
    QColor bg = colorFromRef(m_bk);
    // Counters rather than flags, so nested tags work: after "<B><B>" one "</B>" still leaves the
    // text bold.
    int bold = 0, italic = 0, underline = 0, strike = 0, sub = 0, sup = 0;
    int ruleThickness = 2;
    bool rulePending = false;
    bool inLink = false;
    QString linkTarget;
    bool sizeChanged = false;
    int penY = r.top();
    int penX = 0;

    int i = 0;
    while (i < s.size()) {
        bool lineBreak = false;
        QString run;
        auto closeTag = [&](int from) {
            const int gt = s.indexOf(QLatin1Char('>'), from);
            // A tag without '>' swallows the rest of the text, which also ends the loop.
            i = gt < 0 ? int(s.size()) : gt + 1;
        };
        auto counter = [&](const char *open, const char *close, int &n) {
            if (startsWithTag(s, i, open)) {
                ++n;
                closeTag(i);
                return true;
            }
            if (startsWithTag(s, i, close)) {
                // A stray closing tag must not go below zero, or the next opening tag would only
                // bring the counter back to 0.
                if (n > 0)
                    --n;
                closeTag(i);
                return true;
            }
            return false;
        };
        if (s[i] == QLatin1Char('<')) {
            if (counter("<B>", "</B>", bold) || counter("<I>", "</I>", italic)
                || counter("<U>", "</U>", underline) || counter("<STRIKE>", "</STRIKE>", strike)
                || counter("<SUB>", "</SUB>", sub) || counter("<SUP>", "</SUP>", sup))
                continue;
            if (startsWithTag(s, i, "<BIG>") || startsWithTag(s, i, "</SMALL>")) {
                // Opening one and closing the other are the same step of one pixel: from 13,
                // "<BIG>" gives 14 and "</BIG>" 13 again.
                ++pixels;
                closeTag(i);
                continue;
            }
            if (startsWithTag(s, i, "<SMALL>") || startsWithTag(s, i, "</BIG>")) {
                pixels = std::max(1, pixels - 1);
                closeTag(i);
                continue;
            }
            if (startsWithTag(s, i, "</FONT>")) {
                // Goes back to the base font, colours and size, not to those of an enclosing FONT
                // tag; steps made by BIG and SMALL are dropped too.
                cur = base;
                fg = colorFromRef(m_fg);
                bg = colorFromRef(m_bk);
                if (sizeChanged)
                    penY += QFontMetrics(cur).descent();
                pixels = basePixels;
                sizeChanged = false;
                closeTag(i);
                continue;
            }
            if (startsWithTag(s, i, "<FONT")) {
                const int end = s.indexOf(QLatin1Char('>'), i);
                const int stop = end < 0 ? int(s.size()) : end;
                // Skips the five characters of "<FONT". Each round then takes one attribute, and a
                // ends up past its closing quote.
                int a = i + 5;
                while (a < stop) {
                    if (s[a] == QLatin1Char(' ')) {
                        ++a;
                        continue;
                    }
                    const char *const attrs[] = { "COLOR=", "BGCOLOR=", "FACE=", "SIZE=" };
                    int which = -1;
                    for (int k = 0; k < 4 && which < 0; ++k) {
                        if (startsWithTag(s, a, attrs[k]))
                            which = k;
                    }
                    // An unknown attribute is skipped up to the next blank, or to the end of the
                    // tag.
                    if (which < 0) {
                        const int blank = s.indexOf(QLatin1Char(' '), a);
                        a = blank < 0 || blank > stop ? stop : blank;
                        continue;
                    }
                    const int q1 = s.indexOf(QLatin1Char('"'), a);
                    const int q2 = q1 < 0 ? -1 : s.indexOf(QLatin1Char('"'), q1 + 1);
                    if (q1 < 0 || q2 < 0 || q1 > stop)
                        break; // no quoted value: the attributes end here
                    const QString value = s.mid(q1 + 1, q2 - q1 - 1);
                    if (which == 0)
                        fg = colorFromRef(CHtmlColor(value));
                    else if (which == 1)
                        bg = colorFromRef(CHtmlColor(value));
                    else if (which == 2)
                        cur.setFamily(value.left(31));
                    else {
                        // The size is relative to the current one: at 13 pixels, SIZE="3" gives 16
                        // and SIZE="-2" gives 11. Text that is not a number adds 0.
                        pixels += int(value.trimmed().toInt());
                        sizeChanged = true;
                    }
                    a = q2 + 1;
                }
                i = end < 0 ? int(s.size()) : end + 1;
                continue;
            }
            if (startsWithTag(s, i, "<CODE>")) {
                cur.setFamily(QStringLiteral("Courier New"));
                closeTag(i);
                continue;
            }
            if (startsWithTag(s, i, "</CODE>")) {
                cur = base;
                closeTag(i);
                continue;
            }
            if (startsWithTag(s, i, "<A HREF=")) {
                const int gt = s.indexOf(QLatin1Char('>'), i);
                // "<A HREF=" is 8 characters long. Quotes around the target stay in it here and
                // are taken off in OpenLinkAt.
                linkTarget = s.mid(i + 8, gt < 0 ? -1 : gt - i - 8);
                inLink = true;
                i = gt < 0 ? int(s.size()) : gt + 1;
                continue;
            }
            if (startsWithTag(s, i, "</A>")) {
                inLink = false;
                closeTag(i);
                continue;
            }
            if (startsWithTag(s, i, "<HR")) {
                const int gt = s.indexOf(QLatin1Char('>'), i);
                const QString tag = s.mid(i, gt < 0 ? -1 : gt - i);
                const int eq = tag.indexOf(QLatin1Char('='));
                // "<HR SIZE=4>" gives 4, taken from whatever follows the first '='. The rule
                // itself is drawn at the end of this round, after the line break has moved the pen
                // down.
                if (eq >= 0)
                    ruleThickness = tag.mid(eq + 1).trimmed().toInt();
                rulePending = true;
                lineBreak = true;
                i = gt < 0 ? int(s.size()) : gt + 1;
            } else if (startsWithTag(s, i, "<BR>")) {
                lineBreak = true;
                closeTag(i);
            } else {
                // Only the '<' is consumed, so "<X>" comes out as "<" and then, in the next round,
                // "X>".
                run = QStringLiteral("<"); // an unknown tag shows as text
                ++i;
            }
        } else {
            const int lt = s.indexOf(QLatin1Char('<'), i);
            run = s.mid(i, lt < 0 ? -1 : lt - i);
            i = lt < 0 ? int(s.size()) : lt;
        }

        // Works on a copy, so that bold, italic and the rest come from the counters each time and
        // do not stick in cur.
        QFont f = cur;
        f.setPixelSize(std::max(1, pixels));
        f.setBold(bold > 0);
        f.setItalic(italic > 0);
        f.setUnderline(underline > 0);
        f.setStrikeOut(strike > 0);
        const QFontMetrics fm(f);
        // Half the ascent, down for subscript and up for superscript: with an ascent of 12, 6
        // pixels. The same amount is taken off again after the run, so that the next run is back
        // on its line.
        const int shift = sub > 0 ? fm.ascent() / 2 : sup > 0 ? -fm.ascent() / 2 : 0;
        penY += shift;
        const int height = fm.height();
        if (lineBreak) {
            penY += height;
            penX = 0;
        } else if (!run.isEmpty() && r.top() < r.bottom() - 1) {
            // Words end after a blank; a line feed forces a break.
            QString line;
            int j = 0;
            bool startOfRun = true;
            // Puts out the collected piece and moves the pen: with more set to the start of the
            // next line, otherwise just past the piece, so the next run goes on in the same line.
            // A piece that would cross the bottom edge is neither drawn nor recorded, but the pen
            // still moves.
            auto flush = [&](bool more) {
                if (!line.isEmpty() && penY <= r.bottom() - height) {
                    if (p) {
                        p->setFont(f);
                        const int w = fm.horizontalAdvance(line);
                        p->fillRect(QRect(r.left() + penX, penY, w, height), bg);
                        p->setPen(fg);
                        p->drawText(QPoint(r.left() + penX, penY + fm.ascent()), line);
                    }
                    m_words.append(Word { line, QPoint(r.left() + penX, penY), bold > 0, italic > 0,
                        underline > 0, strike > 0, fg, bg, f.family(), f.pixelSize() });
                }
                penX += fm.horizontalAdvance(line);
                if (more) {
                    penY += height;
                    penX = 0;
                }
                line.clear();
            };
            while (j < run.size()) {
                QString word;
                bool forced = false;
                // Collects one word with its trailing blank. Carriage returns are dropped; a line
                // feed counts as a blank and ends the line.
                while (j < run.size()) {
                    const QChar c = run[j++];
                    if (c == QLatin1Char('\r'))
                        continue;
                    if (c == QLatin1Char('\n')) {
                        word += QLatin1Char(' ');
                        forced = true;
                        break;
                    }
                    // The code is read together with its marker, so it never reaches the tests
                    // above: "&para;" has code 10 and "&reg;" 13, the values of line feed and
                    // carriage return. A decoded "&nbsp;" is a blank that does not end the word.
                    if (c == QChar(1) && j < run.size()) {
                        const int code = run[j++].unicode() - 2;
                        word += code >= 0 && code < int(std::size(kEntities)) ? QChar(kEntities[code].ch)
                                                                              : QChar(u' ');
                        continue;
                    }
                    word += c;
                    if (c == QLatin1Char(' '))
                        break;
                }
                // Applies to the first word of a run only; a forced break is let through, so that
                // an empty line keeps its height.
                if (startOfRun && penX == 0 && line.isEmpty() && word.trimmed().isEmpty() && !forced) {
                    startOfRun = false;
                    continue; // leading blanks at the left edge
                }
                startOfRun = false;
                // The room left on this line: with r from 0 to 199 and the pen at 50 it is 147,
                // and a line that would become 147 or wider is broken before the word.
                const int limit = r.right() - r.left() - penX - 2;
                if (fm.horizontalAdvance(line + word) >= limit && (!line.isEmpty() || penX > 0))
                    flush(true); // a word that alone is too wide still forms a line
                line += word;
                if (forced)
                    flush(true);
            }
            // Puts out what is left without a line break; penX then marks the end of the run,
            // which the link rectangle below uses.
            flush(false);
            if (inLink) {
                const int endX = r.left() + penX;
                const int width = fm.horizontalAdvance(run);
                m_linkRects.append(QRect(QPoint(endX - width, penY), QPoint(endX, penY + height)));
                // Appended together with the rectangle, so that one index serves both lists in
                // OpenLinkAt.
                m_linkTargets.append(linkTarget);
            }
        }
        penY -= shift;
        if (rulePending) {
            if (p)
                p->fillRect(QRect(r.left() - m_leftMargin, penY, r.width() + m_leftMargin + m_rightMargin,
                                ruleThickness),
                    fg);
            penY += ruleThickness;
            penX = 0;
            rulePending = false;
        }
    }
}

// Uses the rectangles of the last Layout. The result tells whether a link was hit, not whether
// opening it worked: an "APP:" link without a matching entry also gives true.
bool CCtrlHtmlStatic::OpenLinkAt(QPoint pos)
{
    for (int k = 0; k < m_linkRects.size(); ++k) {
        if (!m_linkRects.at(k).contains(pos))
            continue;
        QString target = m_linkTargets.at(k);
        if (target.startsWith(QLatin1String("APP:")) || target.startsWith(QLatin1String("\"APP:"))) {
            // A quote may stand before "APP:" or after the colon. For "APP:help" in quotes the
            // part after the colon is help with a closing quote, which is chopped below.
            QString name = target.mid(target.indexOf(QLatin1Char(':')) + 1);
            if (target.startsWith(QLatin1Char('"')))
                target.remove(0, 1);
            if (name.startsWith(QLatin1Char('"')))
                name.remove(0, 1);
            if (name.endsWith(QLatin1Char('"')))
                name.chop(1);
            for (const AppLink &a : std::as_const(m_appLinks)) {
                // The QPointer turns null once its object is destroyed, so an entry whose window
                // is gone is passed over and the search goes on.
                if (a.name.compare(name, Qt::CaseInsensitive) == 0 && a.window) {
                    if (a.send)
                        a.send(a.message, a.wParam);
                    break;
                }
            }
            return true;
        }
        // The target goes to the shell as one argument, never as part of a
        // command line; the quotes of HREF="..." are not part of it.
        if (target.size() >= 2 && target.startsWith(QLatin1Char('"')) && target.endsWith(QLatin1Char('"')))
            target = target.mid(1, target.size() - 2);
        // A set openTarget takes the place of the shell call; its result is not used.
        if (openTarget)
            openTarget(target);
        else
            pf::shell::execute(target, QStringLiteral("open"), {}, {});
        return true;
    }
    return false;
}

void CCtrlHtmlStatic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Layout(&p);
}

void CCtrlHtmlStatic::mouseReleaseEvent(QMouseEvent *event)
{
    // A link opens on the release of the left button, judged by the release position alone.
    if (event->button() == Qt::LeftButton)
        OpenLinkAt(event->position().toPoint());
}

void CCtrlHtmlStatic::mouseMoveEvent(QMouseEvent *event)
{
    // Qt's hand cursor over links, the arrow elsewhere.
    bool over = false;
    for (const QRect &r : std::as_const(m_linkRects))
        over |= r.contains(event->position().toPoint());
    if (over)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}
