#pragma once
// Completion of typed paths and addresses (SHAutoComplete, IAutoComplete2):
// a QCompleter over merged sources in this order: the typed-URL history and
// the most-recently-used list (unless left out), the file system (the
// folder of the typed text, hidden items included), and placeholders: after
// "%" their names, and after a placeholder folder and a separator the items
// of the folder it expands to (through the injected expand callback).
// UI thread (widgets).

#include <QCompleter>
#include <QPointer>
#include <QStringList>

#include <functional>

class QLineEdit;
class QStringListModel;

namespace pf::shell {

class Completer : public QCompleter
{
    Q_OBJECT
public:
    // IAutoComplete2 options.
    enum : unsigned {
        AutoSuggest = 0x1,
        AutoAppend = 0x2,
        Search = 0x4,
        FilterPrefixes = 0x8,
        UseTab = 0x10
    };
    static constexpr unsigned kDefaultOptions = 27;

    struct Sources
    {
        std::function<QStringList()> history; // "URL History"
        std::function<QStringList()> mru;
        bool fileSystem = true;
        std::function<QStringList()> placeholders; // names such as "%PERSONAL%"
        // A placeholder text ("%PERSONAL%") to its folder; "" when none.
        std::function<QString(const QString &)> expand;
    };

    explicit Completer(const Sources &sources, QObject *parent = nullptr);
    // Serves the edit until it goes or detach() runs.
    void attach(QLineEdit *edit, unsigned options = kDefaultOptions);
    void detach();
    unsigned options() const { return m_options; }

    // The entries offered for a typed text, in source order, no doubles.
    QStringList candidates(const QString &typed) const;
    // Whether the suggestion drop-down shows now.
    bool isDropDownVisible() const;

private:
    void refresh(const QString &typed);
    Sources m_sources;
    QStringListModel *m_model;
    QPointer<QLineEdit> m_edit;
    unsigned m_options = kDefaultOptions;
};

} // namespace pf::shell
