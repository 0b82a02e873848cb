#pragma once
// The tests' IUserPrompts: answers from a table and records every prompt
// (its kind, text id and text, caption, style, owner, dialog). A row matches
// a prompt by its text id, or by a piece of its text (an empty piece matches
// every prompt); a prompt no row matches goes to the fallback when there is
// one, else gets the box's safe answer (Cancel where there is one, No in a
// Yes/No box, OK in an OK box; the replace question: No) and leaves the
// don't-show box unticked.

#include "platform/core/IUserPrompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class RecordingPrompts : public pf::IUserPrompts
{
public:
    enum class Kind { Box, DontShow, Replace };
    struct Asked
    {
        Kind kind = Kind::Box;
        pf::UserPrompt prompt;
    };

    // The answer to the prompts of a text id, or of a text that contains
    // `piece`.
    RecordingPrompts &answer(int textId, int button, bool dontShowAgain = false)
    {
        m_rows.append({ textId, QString(), button, dontShowAgain });
        return *this;
    }
    RecordingPrompts &answer(const QString &piece, int button, bool dontShowAgain = false)
    {
        m_rows.append({ 0, piece, button, dontShowAgain });
        return *this;
    }
    // Answers the prompts no row matches; dontShowAgain is null for a
    // plain box.
    using Fallback = std::function<int(const pf::UserPrompt &prompt, bool *dontShowAgain)>;
    Fallback fallback;
    RecordingPrompts &clearAnswers()
    {
        m_rows.clear();
        fallback = {};
        return *this;
    }

    // The answers of the replace questions, in order; the last one holds
    // for the rest.
    RecordingPrompts &answerReplace(QList<pf::ReplaceAnswer> answers)
    {
        m_replace = std::move(answers);
        return *this;
    }

    int messageBox(const pf::UserPrompt &prompt) override
    {
        asked.append({ Kind::Box, prompt });
        if (const Row *row = rowFor(prompt))
            return row->button;
        return fallback ? fallback(prompt, nullptr) : safeAnswer(prompt.style);
    }
    int askDontShow(const pf::UserPrompt &prompt, bool *dontShowAgain) override
    {
        asked.append({ Kind::DontShow, prompt });
        const Row *row = rowFor(prompt);
        if (!row && fallback)
            return fallback(prompt, dontShowAgain);
        const int button = row ? row->button : safeAnswer(prompt.style);
        if (dontShowAgain && button != pf::ui::IDCANCEL)
            *dontShowAgain = row && row->dontShowAgain;
        return button;
    }
    pf::ReplaceAnswer askReplace(const pf::UserPrompt &prompt) override
    {
        asked.append({ Kind::Replace, prompt });
        if (m_replace.isEmpty())
            return pf::ReplaceAnswer::No;
        return m_replace.size() > 1 ? m_replace.takeFirst() : m_replace.first();
    }

    // What was asked, first to last.
    QList<Asked> asked;
    const pf::UserPrompt &last() const { return asked.constLast().prompt; }
    QStringList texts() const
    {
        QStringList list;
        for (const Asked &a : asked)
            list.append(a.prompt.text);
        return list;
    }
    QList<int> textIds() const
    {
        QList<int> ids;
        for (const Asked &a : asked)
            ids.append(a.prompt.textId);
        return ids;
    }
    void clear() { asked.clear(); }

    // The answer of a box no row matches.
    static int safeAnswer(unsigned style)
    {
        switch (style & pf::ui::MB_TYPEMASK) {
        case pf::ui::MB_OK:
            return pf::ui::IDOK;
        case pf::ui::MB_YESNO:
            return pf::ui::IDNO;
        case pf::ui::MB_ABORTRETRYIGNORE:
            return pf::ui::IDABORT;
        default:
            return pf::ui::IDCANCEL;
        }
    }

private:
    struct Row
    {
        int textId;
        QString piece;
        int button;
        bool dontShowAgain;
    };
    const Row *rowFor(const pf::UserPrompt &prompt) const
    {
        for (const Row &row : m_rows) {
            if (row.textId ? row.textId == prompt.textId : prompt.text.contains(row.piece))
                return &row;
        }
        return nullptr;
    }

    QList<Row> m_rows;
    QList<pf::ReplaceAnswer> m_replace;
};
