#pragma once
// "Dial-up Connection": choose the entry to dial, keep a default one. The
// list shows the entries in order, the default with " (Default)" after it;
// "&Set Default" makes the chosen entry the default, "Se&ttings" opens its
// settings, "&Dial" ends the dialog with it.
//
// Threading: the main thread only.

#include <QDialog>

#include <functional>

struct DialUpChoice;
class QComboBox;
class QPushButton;

class CDlgRasConnect final : public QDialog
{
public:
    static constexpr int kTemplate = 748;
    // `settings` empty: the settings button is greyed.
    CDlgRasConnect(DialUpChoice &choice, std::function<bool(const QString &)> settings, QWidget *parent);

    // Fills the list again, keeping the chosen entry where it still exists.
    void FillList();
    QComboBox *list() const { return m_list; }

private:
    void onDial();
    void onSetDefault();
    void onSettings();
    QString selectedEntry() const;

    DialUpChoice &m_choice;
    std::function<bool(const QString &)> m_settings;
    QComboBox *m_list = nullptr;
    QPushButton *m_settingsButton = nullptr;
};

// Runs the dialog modally over the choice; true for "&Dial".
bool RunRasConnectDialog(
    DialUpChoice &choice, const std::function<bool(const QString &)> &settings, QWidget *parent);
