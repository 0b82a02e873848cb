#pragma once
// The recorder's windows as tests answer them: passwords from a queue (an
// empty queue cancels), the start sheet's button and box from fields, and
// every call counted by kind.

#include "view/recorder/IRecorderWindows.h"

#include <QList>
#include <QStringList>

class TestRecorderWindows : public IRecorderWindows
{
public:
    QList<std::optional<QByteArray>> newPasswords, passwords;
    bool rememberAnswer = false;
    bool startAnswer = true;
    int hideAnswer = 0;
    QStringList asked; // "new:<prompt id>", "password:<prompt>", "start", "wizard"

    std::optional<QByteArray> askNewPassword(QWidget *, int promptId) override
    {
        asked.append(QStringLiteral("new:%1").arg(promptId));
        return newPasswords.isEmpty() ? std::nullopt : newPasswords.takeFirst();
    }
    std::optional<QByteArray> askPassword(
        QWidget *, const QString &prompt, const QByteArray &initial, bool *remember) override
    {
        asked.append(QStringLiteral("password:") + prompt);
        lastInitial = initial;
        if (remember)
            *remember = rememberAnswer;
        return passwords.isEmpty() ? std::nullopt : passwords.takeFirst();
    }
    bool runStartSheet(QWidget *, int *hide) override
    {
        asked.append(QStringLiteral("start"));
        *hide = hideAnswer;
        return startAnswer;
    }
    pf::HResult runWizard(IRecorderSession *, pf::IUnknown *) override
    {
        asked.append(QStringLiteral("wizard"));
        return pf::S_OK;
    }
    QByteArray lastInitial;
};
