#pragma once
// The window the dial-up manager needs: the connect dialog ("Dial-up
// Connection"). The program implements it (desktop/web/ui); tests give
// fakes. Without one, "Connect..." dials nothing.
//
// Ownership: the host keeps it alive as long as the manager it handed it to.
// Threading: the main thread only; the call returns when the dialog closed.

#include <QString>
#include <QStringList>

#include <functional>

struct DialUpChoice
{
    // The entries to offer, in order, and the default one (may be empty).
    QStringList entries;
    QString defaultName;
    // The entry "Dial" chose.
    QString chosen;
};

class IDialUpDialogs
{
public:
    virtual ~IDialUpDialogs() = default;
    // True when "Dial" ended it with choice.chosen set; choice.defaultName
    // comes back as "Set Default" left it, whichever button ended it.
    // `settings` opens an entry's settings ("Settings"); with none the
    // button is greyed.
    virtual bool connectDialog(DialUpChoice &choice, const std::function<bool(const QString &)> &settings)
        = 0;
};
