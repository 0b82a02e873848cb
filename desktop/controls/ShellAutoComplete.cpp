/*
 * Ties a line edit to a shell completer whose sources are callbacks set up in Attach. Detach also
 * runs from Attach and the destructor, so an object serves one edit at a time.
 */
#include "desktop/controls/ShellAutoComplete.h"

#include "interfaces/IPathResolver.h"

#include <QAbstractItemView>
#include <QLineEdit>

CShellAutoComplete::~CShellAutoComplete()
{
    Detach();
}

bool CShellAutoComplete::Attach(
    QLineEdit *edit, bool noHistory, IPathResolver *resolver, bool contractionTable)
{
    Detach();
    if (!edit)
        return false;
    // The callbacks below capture the bare pointer, so the resolver is held here until Detach has
    // detached the completer.
    m_resolver = pf::ComPtr<IPathResolver>(resolver);
    pf::shell::Completer::Sources sources;
    if (!noHistory) {
        // Taken over at this point: a later change to `history` or `recent` counts from the next
        // Attach.
        sources.history = history;
        sources.mru = recent;
    }
    sources.fileSystem = true;
    if (IPathResolver *r = m_resolver.get()) {
        sources.placeholders = [r, contractionTable] {
            QStringList names;
            const int count = r->GetPlaceholderCount(contractionTable);
            for (int i = 0; i < count; ++i) {
                QString name;
                if (r->GetPlaceholderName(i, &name, contractionTable) == pf::S_OK)
                    names.append(name);
            }
            return names;
        };
        sources.expand = [r](const QString &text) {
            QString path;
            return r->ExpandPath(text, &path, 4096) == pf::S_OK ? path : QString();
        };
    }
    // Ours, not the edit's: an edit deletes a completer it is the parent of.
    m_completer = new pf::shell::Completer(sources);
    m_completer->attach(edit, pf::shell::Completer::kDefaultOptions);
    return true;
}

void CShellAutoComplete::Detach()
{
    if (m_completer) {
        m_completer->detach();
        if (m_completer->popup())
            m_completer->popup()->hide();
        // Later: the completer may be inside one of its own signals.
        m_completer->deleteLater();
        m_completer.clear();
    }
    m_resolver.reset();
}

// Walks back over the digits before the final ")". In "Copy (12)", 9 characters, i runs from 7 to
// the "(" at 5 and "Copy " remains. "(2)" stays, as nothing would be left, and so does "a()",
// having no digit.
bool StripNumberSuffix(QString &text)
{
    if (text.size() <= 1 || !text.endsWith(QLatin1Char(')')))
        return false;
    int i = int(text.size()) - 2;
    while (i >= 0 && text[i].isDigit())
        --i;
    if (i > 0 && text[i] == QLatin1Char('(') && i + 1 < text.size() - 1 && text[i + 1].isDigit()) {
        text.truncate(i);
        return true;
    }
    return false;
}
