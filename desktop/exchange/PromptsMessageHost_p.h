#pragma once
// The export file's container shows its messages through a MessageHost; in
// the engine they reach the user through IUserPrompts.

#include "desktop/file/MessageHost.h"
#include "platform/core/IUserPrompts.h"

class PromptsMessageHost : public MessageHost
{
public:
    explicit PromptsMessageHost(pf::IUserPrompts &prompts)
        : m_prompts(prompts)
    {
    }
    void showError(const QString &text, const QString &caption) override
    {
        m_prompts.error({ .text = text, .caption = caption });
    }
    bool askYesNo(const QString &text, const QString &caption) override
    {
        return m_prompts.askYesNo({ .text = text, .caption = caption });
    }

private:
    pf::IUserPrompts &m_prompts;
};
