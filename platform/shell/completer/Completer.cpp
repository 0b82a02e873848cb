/*
 * Fills a string list model with suggestions for the text in a line edit and leaves the matching
 * to QCompleter. Each edit by the user runs refresh, which gathers the candidates anew, puts them
 * in the model and then sets the prefix they are matched against. Candidates therefore have to
 * begin with the text as it was typed, even where the folder read has another path. One edit is
 * served at a time.
 */
#include "platform/shell/completer/Completer.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringListModel>

namespace pf::shell {

namespace {

// Both slashes count as separators; -1 when the text has neither.
int lastSeparator(const QString &s)
{
    return std::max(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\')));
}

// The items of a folder as "<prefix><name>", hidden ones included.
QStringList folderItems(const QString &folder, const QString &prefix)
{
    QStringList out;
    const QDir dir(folder);
    const auto entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &fi : entries)
        out.append(prefix + fi.fileName());
    return out;
}

} // namespace

Completer::Completer(const Sources &sources, QObject *parent)
    : QCompleter(parent)
    , m_sources(sources)
    , m_model(new QStringListModel(this))
{
    setModel(m_model);
    setCaseSensitivity(Qt::CaseInsensitive);
    setCompletionMode(QCompleter::PopupCompletion);
}

QStringList Completer::candidates(const QString &typed) const
{
    QStringList out;
    auto add = [&](const QStringList &list) {
        for (const QString &s : list) {
            // An entry found in two sources keeps its first place. The comparison is exact, so
            // spellings that differ in case both stay.
            if (!out.contains(s))
                out.append(s);
        }
    };
    if (m_sources.history)
        add(m_sources.history());
    if (m_sources.mru)
        add(m_sources.mru());
    const int sep = lastSeparator(typed);
    if (typed.startsWith(QLatin1Char('%'))) {
        const int close = typed.indexOf(QLatin1Char('%'), 1);
        // Names are offered for "%PER" and "%PERSONAL%", but no longer for "%PERSONAL%/do", where
        // the folder's items take over.
        if (m_sources.placeholders && (close < 0 || sep < 0))
            add(m_sources.placeholders());
        // In "%PERSONAL%/do" the closing sign is at 9 and the separator at 10: "%PERSONAL%" is
        // expanded, and the items are offered as "%PERSONAL%/" plus their names.
        if (close > 0 && sep > close && m_sources.expand) {
            // A placeholder folder and a separator: that folder's items.
            const QString head = typed.left(sep + 1);
            QString folderText = head;
            folderText.chop(1);
            const QString folder = m_sources.expand(folderText);
            if (!folder.isEmpty() && QFileInfo(folder).isDir())
                add(folderItems(folder, head));
        }
    } else if (m_sources.fileSystem && sep >= 0
        && (typed.startsWith(QLatin1Char('/')) || typed.startsWith(QLatin1Char('~')))) {
        QString folder = typed.left(sep + 1);
        if (folder.startsWith(QLatin1Char('~')))
            folder = QDir::homePath() + folder.mid(1);
        // The folder is read by its real path, but the items keep the typed "~/", or they would
        // not match the prefix.
        add(folderItems(folder, typed.left(sep + 1)));
    }
    if (m_options & FilterPrefixes) {
        // Leave out what only repeats the protocol or "www." part.
        static const QStringList noise { QStringLiteral("http://"), QStringLiteral("https://"),
            QStringLiteral("www."), QStringLiteral("http://www."), QStringLiteral("https://www.") };
        // Only entries equal to one of these go; a full address that begins with one stays.
        out.erase(std::remove_if(out.begin(), out.end(), [&](const QString &s) { return noise.contains(s); }),
            out.end());
    }
    return out;
}

void Completer::refresh(const QString &typed)
{
    m_model->setStringList(candidates(typed));
    // Set after the model, so that completionCount below counts matches in the new list.
    setCompletionPrefix(typed);
    if (m_edit && (m_options & AutoSuggest) && !typed.isEmpty() && completionCount() > 0)
        complete();
}

void Completer::attach(QLineEdit *edit, unsigned options)
{
    // Drops the former connection, so attaching the same edit twice does not refresh twice per
    // key.
    detach();
    m_edit = edit;
    m_options = options;
    if (!edit)
        return;
    // The default options, 27, include AutoSuggest (0x1) and so give the drop-down.
    setCompletionMode(options & AutoSuggest ? QCompleter::PopupCompletion : QCompleter::InlineCompletion);
    // The list is made for the text before the completer looks at it.
    connect(edit, &QLineEdit::textEdited, this, &Completer::refresh);
    edit->setCompleter(this);
    refresh(edit->text());
}

void Completer::detach()
{
    // m_edit is null once the edit is destroyed, so a late detach touches nothing.
    if (m_edit) {
        disconnect(m_edit, nullptr, this, nullptr);
        // A completer that someone else has set on the edit since then stays.
        if (m_edit->completer() == this)
            m_edit->setCompleter(nullptr);
    }
    m_edit.clear();
}

bool Completer::isDropDownVisible() const
{
    // popup() can be null with inline completion.
    return popup() && popup()->isVisible();
}

} // namespace pf::shell
