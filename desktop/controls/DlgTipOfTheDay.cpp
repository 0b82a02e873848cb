/*
 * Pages through tips read from a text file and keeps the position, the start-up choice and the
 * file's time in the profile. DoModal runs open, which reads the profile and the file and picks
 * the first text; Next and Previous then move m_current through show, and done writes the position
 * and the check box back. Index 0 of m_lines is the welcome text, so tips run from 1 to m_count.
 * m_fileOpen links the two ends: done saves only if open could read the file.
 */
#include "desktop/controls/DlgTipOfTheDay.h"

#include "desktop/controls/CtrlHtmlStatic.h"
#include "desktop/controls/CtrlSymbolButton.h"
#include "platform/registry/Profile.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTextStream>
#include <QVBoxLayout>

namespace {
const char kSection[] = "TipOfTheDay";
QString section()
{
    return QString::fromLatin1(kSection);
}
} // namespace

// Builds the stamp that open compares as plain text, so its form must stay stable. The C locale
// keeps day and month names independent of the user's language, and the day is padded with a blank
// to two places: day 5 gives "Mar  5", day 15 gives "Mar 15".
QString CDlgTipOfTheDay::TimeStampText(const QDateTime &time)
{
    const QLocale c = QLocale::c();
    const QDateTime t = time.toLocalTime();
    return c.toString(t, QStringLiteral("ddd MMM "))
        + QString::number(t.date().day()).rightJustified(2, QLatin1Char(' '))
        + c.toString(t, QStringLiteral(" hh:mm:ss yyyy"));
}

// Returns an empty list for a file that can't be opened as well as for one without valid lines.
// Only the first character decides whether a line counts, so a ";" further on is part of the tip.
QStringList CDlgTipOfTheDay::ValidLines(const QString &path)
{
    QStringList out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine(9998)).chopped(0);
        QString l = line;
        while (l.endsWith(QLatin1Char('\n')) || l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (l.isEmpty() || l[0] == QLatin1Char('\t') || l[0] == QLatin1Char(' ') || l[0] == QLatin1Char(';'))
            continue;
        out.append(l);
    }
    return out;
}

CDlgTipOfTheDay::CDlgTipOfTheDay(
    const QString &tipsFile, QWidget *parent, const QString &folder, pf::Profile *profile)
    : QDialog(parent)
    , m_profile(profile ? profile : &pf::Profile::program())
{
    setWindowTitle(QStringLiteral("Tip of the Day"));
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    m_path = dir + QLatin1Char('/') + (tipsFile.isEmpty() ? QStringLiteral("Tips.txt") : tipsFile);
    // Read here and not in open, so that a value the creator assigns to m_bStartup after
    // construction still counts. A profile without the entry shows the tips.
    m_bStartup = m_profile->GetProfileInt(section(), QStringLiteral("StartUp"), 1) != 0;

    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    m_side = new QWidget(this);
    pf::ui::setControlId(m_side, IDC_SIDE);
    m_side->setFixedWidth(56);
    body->addWidget(m_side);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_headerCtl = new CCtrlHtmlStatic(this);
    pf::ui::setControlId(m_headerCtl, IDC_TIPHEADER);
    m_headerCtl->setFixedHeight(64);
    m_headerCtl->SetMargins(10, 10);
    m_tip = new CCtrlHtmlStatic(this);
    pf::ui::setControlId(m_tip, IDC_TIPSTRING);
    m_tip->SetMargins(10, 20);
    QFont f = font();
    f.setPixelSize(QFontInfo(f).pixelSize() + 2);
    m_tip->SetOwnFont(f);
    m_tip->setMinimumSize(320, 140);
    texts->addWidget(m_headerCtl);
    texts->addWidget(m_tip, 1);
    body->addLayout(texts, 1);
    layout->addLayout(body, 1);
    auto *row = new QHBoxLayout;
    m_check = new QCheckBox(QStringLiteral("&Show tips at startup"), this);
    pf::ui::setControlId(m_check, IDC_STARTUP);
    row->addWidget(m_check);
    row->addStretch(1);
    m_prev = new CCtrlSymbolButton(this);
    pf::ui::setControlId(m_prev, IDC_PREV);
    m_prev->SetSymbol(16, QStringLiteral("Wingdings"), 239);
    m_next = new CCtrlSymbolButton(this);
    pf::ui::setControlId(m_next, IDC_NEXT);
    m_next->SetSymbol(16, QStringLiteral("Wingdings"), 240);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    pf::ui::setControlId(close, 1);
    close->setDefault(true);
    row->addWidget(m_prev);
    row->addWidget(m_next);
    row->addWidget(close);
    layout->addLayout(row);
    connect(m_next, &QPushButton::clicked, this, &CDlgTipOfTheDay::Next);
    connect(m_prev, &QPushButton::clicked, this, &CDlgTipOfTheDay::Previous);
    // Closing goes through the overridden done, which is what saves the position and the check
    // box.
    connect(close, &QPushButton::clicked, this, [this] { done(1); });
}

CDlgTipOfTheDay::~CDlgTipOfTheDay() = default;

void CDlgTipOfTheDay::setHeader(const QString &word)
{
    m_header = word;
    const QColor shadow = palette().color(QPalette::Dark);
    // The word is placed in the markup as it is, so it has to be valid HTML text. The rule below
    // it takes its colour from the palette at the time of the call.
    m_headerCtl->SetText(QStringLiteral("<br><b><font size=\"+8\" face=\"Times New Roman\">%1</font></b><br>"
                                        "<font color=\"%2,%3,%4\"><hr size=1></font>")
                             .arg(word)
                             .arg(shadow.red())
                             .arg(shadow.green())
                             .arg(shadow.blue()));
}

void CDlgTipOfTheDay::show(int tip)
{
    // Past the end: start again at tip 1.
    if (tip < 0 || tip >= m_lines.size())
        tip = 1;
    m_current = tip;
    m_text = m_lines.value(tip);
    if (!m_text.isEmpty())
        m_tip->SetText(m_text);
}

void CDlgTipOfTheDay::open()
{
    m_visible = m_bStartup;
    m_check->setChecked(m_bStartup);
    // The profile holds the tip shown last, so the next one is due: 4 becomes 5. A stored 0 stays
    // 0 and brings the welcome text again.
    int tip = m_profile->GetProfileInt(section(), QStringLiteral("TipNo"), 0);
    if (tip > 0)
        ++tip;
    // Must be read before the new stamp is written below: the old value tells a first run from a
    // changed file, and at the end it also chooses the header word.
    const QString stored = m_profile->GetProfileString(section(), QStringLiteral("TimeStamp"));
    QFileInfo fi(m_path);
    // The temporary QFile only tests that the file can be read and closes again at once;
    // m_fileOpen holds no handle.
    m_fileOpen = fi.isFile() && QFile(m_path).open(QIODevice::ReadOnly);
    if (m_fileOpen) {
        const QString stamp = TimeStampText(fi.lastModified()).trimmed();
        m_profile->WriteProfileString(section(), QStringLiteral("TimeStamp"), stamp);
        if (stored.isEmpty())
            tip = 0; // first run: the welcome text
        else if (stored != stamp)
            tip = 1; // the file changed
        m_lines = ValidLines(m_path);
        // The welcome line is not counted: 11 valid lines make 10 tips.
        m_count = std::max(0, int(m_lines.size()) - 1);
        if (m_lines.isEmpty()) {
            m_current = 0;
            m_text.clear();
        } else if (tip == 0) {
            m_current = 0;
            m_text = m_lines.first();
            m_tip->SetText(m_text);
        } else {
            // A stored last tip runs over here and wraps: with 11 lines and TipNo 10, tip is 11,
            // which show turns into 1.
            show(tip);
        }
    } else {
        // The path as it stands: file names are case-sensitive here, an
        // upper-cased path names no file.
        m_text = QStringLiteral("Tips file missing:\r\n\r\n%1").arg(QDir::toNativeSeparators(m_path));
        m_tip->SetText(m_text);
        m_next->setEnabled(false);
        m_prev->setEnabled(false);
    }
    setHeader(stored.isEmpty() ? QStringLiteral("Welcome") : QStringLiteral("Did you know..."));
}

void CDlgTipOfTheDay::Next()
{
    if (m_current == 0)
        setHeader(QStringLiteral("Did you know..."));
    if (m_count <= 0)
        return;
    // Wraps from the last tip to the first and never returns to the welcome text: with three tips,
    // 0 goes to 1, 2 to 3 and 3 to 1.
    show(m_current >= m_count ? 1 : m_current + 1);
}

void CDlgTipOfTheDay::Previous()
{
    if (m_current == 0)
        setHeader(QStringLiteral("Did you know..."));
    if (m_count <= 0)
        return;
    // Both the welcome text and tip 1 lead to the last tip, so with three tips 0 and 1 go to 3,
    // and 3 goes to 2.
    show(m_current <= 1 ? m_count : m_current - 1);
}

int CDlgTipOfTheDay::DoModal()
{
    // Has to come first, as it sets m_visible and the check box that done reads. With start-up
    // tips off the dialog is not shown, but the tip number still moves on and is saved.
    open();
    if (!m_visible) {
        done(1); // start-up tips are off: close unseen
        return 1;
    }
    return pf::ui::execModal(this);
}

void CDlgTipOfTheDay::done(int result)
{
    m_bStartup = m_check->isChecked();
    // Without a readable tips file the stored position and start-up choice stay untouched.
    // Clearing the flag makes a second call write nothing.
    if (m_fileOpen) {
        m_profile->WriteProfileInt(section(), QStringLiteral("TipNo"), m_current);
        m_profile->WriteProfileInt(section(), QStringLiteral("StartUp"), m_bStartup ? 1 : 0);
        m_fileOpen = false;
    }
    QDialog::done(result);
}

void CDlgTipOfTheDay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect side = m_side->geometry();
    const QRect header = m_headerCtl->geometry();
    const QRect tip = m_tip->geometry();
    // The frame encloses all three controls: its left and bottom edges come from the side panel,
    // its top from the header and its right from the tip. The dialog paints the panel's colour and
    // picture itself, as m_side is a plain widget that draws no background.
    const QRect frame(QPoint(side.left() - 2, header.top() - 2), QPoint(tip.right() + 2, side.bottom() + 2));
    p.fillRect(side, QColor(204, 204, 153));
    p.setPen(QColor(102, 135, 160));
    p.drawRect(frame.adjusted(1, 1, -1, -1));
    // The bulb: the style's information picture at the top of the side panel.
    style()
        ->standardIcon(QStyle::SP_MessageBoxInformation)
        .paint(&p, QRect(side.left() + 12, side.top() + 12, 32, 32));
}
