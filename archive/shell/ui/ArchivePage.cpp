/*
 * Builds the labels, boxes and buttons that the sheet pages lay out, and turns table strings into
 * tips and file filters. Control ids become object names, which is how addToolTips later finds a
 * control and gives it the string of the same id. Browse clicks and Alt+B both end in the virtual
 * OnBrowse, so a page only overrides that. A control remembered by setFocusControl is handed out
 * once by initialFocus and then forgotten.
 */
#include "archive/shell/ui/ArchivePage.h"

#include "platform/shell/gui/FileIcons.h"
#include "platform/ui/strings/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QShortcut>
#include <QToolButton>

// The one tool of the Browse bar.
constexpr int kBrowseTool = 40070;

QString ArchiveControlTip(int id)
{
    const QString text = pf::loadString(id);
    const qsizetype nl = text.indexOf(QLatin1Char('\n'));
    // Without a line break the whole string is the tip: "Add\nAdd files" gives "Add files", plain
    // "Add" stays "Add".
    return (nl < 0 ? text : text.mid(nl + 1)).left(80);
}

QStringList ArchiveFileFilters(int id)
{
    // The example in the header splits into six parts, the last two empty. Pairs start at 0, 2 and
    // 4, and the empty part 4 ends the loop after two filters.
    const QStringList parts = pf::loadString(id).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString description = parts[i];
        // Qt takes "*.*" literally and would hide names without a dot, hence "*".
        const QString pattern = parts[i + 1] == QLatin1String("*.*") ? QStringLiteral("*") : parts[i + 1];
        // The description names the pattern in parentheses, which Qt reads.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // The text from the last parenthesis on is replaced, so "All Files (*.*)" becomes "All
        // Files (*)".
        description = (open < 0 ? description.trimmed() : description.left(open).trimmed())
            + QStringLiteral(" (") + pattern + QLatin1Char(')');
        filters << description;
    }
    return filters;
}

QPixmap ArchiveTypePixmap(const QString &archiveName)
{
    pf::shell::FileInfo info;
    pf::shell::FileIcons::instance().fileInfo(
        archiveName, false, pf::shell::shgfi::ICON | pf::shell::shgfi::USEFILEATTRIBUTES, &info);
    return info.icon.pixmap(32, 32);
}

QWidget *CArchivePage::initialFocus()
{
    // The guarded pointer is null if the control has been destroyed meanwhile, so the answer may
    // be null.
    QWidget *w = m_focus.data();
    m_focus = nullptr;
    return w;
}

QToolButton *CArchivePage::toolButton(
    int id, const QString &tip, const QKeySequence &key, std::function<void()> slot)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::number(id));
    b->setAutoRaise(true);
    b->setToolTip(tip);
    // A tip without a space gives -1 here, and left(-1) keeps the whole tip.
    b->setText(tip.left(tip.indexOf(QLatin1Char(' '))));
    connect(b, &QToolButton::clicked, this, slot);
    auto *s = new QShortcut(key, this);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this, slot);
    return b;
}

QLabel *CArchivePage::heading(int id, const QString &text)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(QString::number(id));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel *CArchivePage::label(int id, const QString &text)
{
    auto *l = new QLabel(text, this);
    // Id 0 leaves the label unnamed, so addToolTips cannot reach it.
    if (id)
        l->setObjectName(QString::number(id));
    return l;
}

QLabel *CArchivePage::pathLabel(int id, const QString &path)
{
    // Break opportunities after the separators, so a long path wraps
    // instead of widening the sheet past the screen.
    QString shown;
    // Room for the worst case, in which each character is a separator.
    shown.reserve(path.size() * 2);
    for (const QChar c : path) {
        shown += c;
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.'))
            shown += QChar(0x200B);
    }
    // The label's text holds extra zero-width spaces ("/a-b" grows from 4 to 6 characters), so it
    // must not be read back as a path.
    auto *l = label(id, shown);
    l->setWordWrap(true);
    return l;
}

void CArchivePage::fitPathBox(QComboBox *box)
{
    // Long folders in the box or its history do not widen the sheet.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(24);
}

void CArchivePage::makeEditable(QComboBox *box)
{
    box->setEditable(true);
    // Must follow setEditable, which creates the line edit and its default completer.
    box->setCompleter(nullptr);
}

QToolButton *CArchivePage::browseButton()
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::number(kBrowseTool));
    b->setText(QStringLiteral("..."));
    b->setAutoRaise(true);
    b->setToolTip(QStringLiteral("Browse (Alt+B)"));
    connect(b, &QToolButton::clicked, this, [this] { OnBrowse(); });
    // Alt+B wherever the focus is on the page.
    auto *key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_B), this);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    connect(key, &QShortcut::activated, this, [this] { OnBrowse(); });
    return b;
}

QComboBox *CArchivePage::addTargetRow(QGridLayout *grid, int &row, int headingId, int boxId, int columns)
{
    // With row 3 and 4 columns the heading fills row 3, the box takes columns 1 to 3 of row 4, and
    // row ends as 5. At least two columns are needed.
    grid->addWidget(heading(headingId, QStringLiteral("&Target Directory")), row++, 0, 1, columns);
    auto *line = new QHBoxLayout;
    auto *box = new QComboBox(this);
    box->setObjectName(QString::number(boxId));
    makeEditable(box);
    box->setInsertPolicy(QComboBox::NoInsert);
    fitPathBox(box);
    line->addWidget(box, 1);
    line->addWidget(browseButton());
    grid->addLayout(line, row++, 1, 1, columns - 1);
    return box;
}

void CArchivePage::addToolTips(std::initializer_list<int> ids)
{
    // Ids with no control on the page are skipped; controls must have their object names before
    // this runs.
    for (int id : ids)
        if (QWidget *w = findChild<QWidget *>(QString::number(id)))
            w->setToolTip(ArchiveControlTip(id));
}

QString CArchivePage::comboText(const QComboBox *box)
{
    return box->isEditable() ? box->lineEdit()->text() : box->currentText();
}
