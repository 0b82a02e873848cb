#pragma once
// The prompts of the panel tests' command hosts: a Yes/No question goes to
// `questions` and is answered with answerYes (its box ticked when
// tickDontAsk), every other prompt goes to `messages` and is answered OK
// (a don't-show box ticked when tickDontAsk). What RecordingPrompts records
// stays there too.

#include "tests/support/RecordingPrompts.h"

#include <QStringList>

class PanelTestPrompts : public RecordingPrompts
{
public:
    PanelTestPrompts()
    {
        fallback = [this](const pf::UserPrompt &prompt, bool *dontShow) {
            if (dontShow)
                *dontShow = tickDontAsk;
            if ((prompt.style & pf::ui::MB_TYPEMASK) == pf::ui::MB_YESNO) {
                questions << prompt.text;
                return answerYes ? pf::ui::IDYES : pf::ui::IDNO;
            }
            messages << prompt.text;
            return pf::ui::IDOK;
        };
    }

    QStringList questions;
    QStringList messages;
    bool answerYes = true;
    bool tickDontAsk = false;
};
