/*
 * Walks a list of entries for those marked -1, pairs each with an entry marked 1 of the same name,
 * and asks which of the two to remove. start() must come first: it finds the first pair and fills
 * the labels. After that each answer writes new marks straight into the caller's list and moves
 * on, until no pair is left and the dialog ends with Accepted. Cancel ends it at once, and the
 * marks set by earlier answers stay as they are.
 */
#include "archive/shell/DuplicateEntryDialog.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALStorage.h"
#include "archive/shell/ArchiveHelpers.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

using pf::loadString;

namespace {
QString entryName(const ALEntry *e)
{
    const char *n = e->m_storage->m_name.GetSafeName();
    return n ? QString::fromUtf8(n) : QString();
}

QString dateText(const ALEntry *e)
{
    const ALTimeDate &t = e->m_storage->m_timeDate;
    const QDateTime dt(QDate(t.m_year, t.m_month, t.m_day), QTime(t.m_hour, t.m_minute, t.m_second));
    const QLocale l = QLocale::system();
    QString timeFormat = l.timeFormat(QLocale::ShortFormat);
    // The size of the text matters more than the seconds here: "h:mm:ss AP" becomes "h:mm AP".
    timeFormat.remove(QLatin1String(":ss"));
    // The date fills the first "%s" only, the time the second.
    return loadString(
        IDS_DUP_MODIFIED, { l.toString(dt.date(), QLocale::LongFormat), l.toString(dt.time(), timeFormat) });
}
} // namespace

CDuplicateEntryDialog::CDuplicateEntryDialog(const QString &archivePath, ALEntryList &list, QWidget *parent)
    : QDialog(parent)
    , m_list(list)
{
    setWindowTitle(QStringLiteral("Velunor Archive - Remove duplicated entries"));
    auto *grid = new QGridLayout(this);
    // Labels without an id are fixed text; those with one are named so that they can be found. The
    // dialog is the parent and owns them all.
    auto label = [&](const QString &text, const char *id, int row, int column, int span = 1) {
        auto *l = new QLabel(text, this);
        if (id)
            l->setObjectName(QLatin1String(id));
        grid->addWidget(l, row, column, 1, span);
        return l;
    };
    label(loadString(IDS_DUP_ARCHIVE).replace(QLatin1String("%s"), archivePath), "1208", 0, 0, 2);
    label(QStringLiteral("contains duplicated entries with following name:"), nullptr, 1, 0, 2);
    m_name = label(QString(), "1049", 2, 0, 2);
    label(QStringLiteral("Which entry should be removed:"), nullptr, 3, 0, 2);
    m_size1 = label(QString(), "1050", 4, 0);
    m_date1 = label(QString(), "1051", 4, 1);
    m_size2 = label(QString(), "1022", 5, 0);
    m_date2 = label(QString(), "1024", 5, 1);
    auto button = [&](const QString &text, const char *id, int row, int column) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(id));
        grid->addWidget(b, row, column);
        return b;
    };
    connect(button(QStringLiteral("&First"), "1048", 6, 0), &QPushButton::clicked, this,
        [this] { chooseFirst(); });
    connect(button(QStringLiteral("&Second"), "1047", 6, 1), &QPushButton::clicked, this,
        [this] { chooseSecond(); });
    connect(button(QStringLiteral("Cancel"), "2", 7, 1), &QPushButton::clicked, this, &QDialog::reject);
}

// Resumes after the last m_first instead of at the head, so an entry already asked about is not
// asked again. When the list is used up both pointers become null, and a further call returns
// false.
bool CDuplicateEntryDialog::nextPair()
{
    ALEntry *e = m_started ? (m_first ? m_first->GetNextEntry() : nullptr) : m_list.GetFirstEntry();
    m_started = true;
    for (; e; e = e->GetNextEntry()) {
        if (e->GetMark() != -1)
            continue;
        const QString name = entryName(e);
        for (ALEntry *o = m_list.GetFirstEntry(); o; o = o->GetNextEntry()) {
            // The partner is searched from the head each time because the answers move the mark 1.
            // With A (1), B (-1) and C (-1) of one name, B is paired with A first; if A is chosen
            // for removal, B carries the 1 and C is then compared with B.
            if (o != e && o->GetMark() == 1 && entryName(o).compare(name, Qt::CaseInsensitive) == 0) {
                m_first = e;
                m_second = o;
                return true;
            }
        }
    }
    m_first = m_second = nullptr;
    return false;
}

void CDuplicateEntryDialog::showPair()
{
    m_name->setText(entryName(m_first));
    // A negative size is shown as 0; cast to unsigned it would become a huge number.
    m_size1->setText(FormatSizeText(pf::u64(std::max(0L, m_first->m_storage->GetSize()))));
    m_size2->setText(FormatSizeText(pf::u64(std::max(0L, m_second->m_storage->GetSize()))));
    m_date1->setText(dateText(m_first));
    m_date2->setText(dateText(m_second));
}

// Returns whether there is a question to show. In the other case done() is put off to the event
// loop, because a result set before exec() would be lost when exec() starts.
bool CDuplicateEntryDialog::start()
{
    m_started = false;
    m_first = m_second = nullptr;
    if (!nextPair()) {
        // Nothing to ask: the run ends with OK without being seen.
        QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
        return false;
    }
    showPair();
    return true;
}

// The chosen entry gets 0 and its partner 1, so one entry of the name remains as partner for later
// duplicates.
void CDuplicateEntryDialog::chooseFirst()
{
    if (!m_first)
        return;
    m_first->SetMarkState(0);
    m_second->SetMarkState(1);
    if (nextPair())
        showPair();
    else
        done(QDialog::Accepted);
}

void CDuplicateEntryDialog::chooseSecond()
{
    // Without a pair, before start() or after the last answer, a click does nothing.
    if (!m_first)
        return;
    m_second->SetMarkState(0);
    m_first->SetMarkState(1);
    if (nextPair())
        showPair();
    else
        done(QDialog::Accepted);
}
