#pragma once
// The previewer's Open dialog: an address box with the typed-address
// history, completion of paths, addresses and folder placeholders, and a
// file browser. OK takes a URL or an existing file; anything else shows why
// and keeps the dialog open.
// Threading: the UI thread only.

#include <QDialog>

class QComboBox;
class QPushButton;

namespace pf::shell {
class Completer;
}

class COpenAddressDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit COpenAddressDialog(QWidget *parent);
    QString address() const { return m_address; }
    QComboBox *box() const { return m_box; }
    pf::shell::Completer *completer() const { return m_completer; }

    // The completion the previewer attaches to a host's edit (or an
    // editable combo box); false for any other widget.
    static bool attachCompletion(QWidget *edit, unsigned options);
    // The Open dialog over `parent`: the address chosen, empty when
    // cancelled.
    static QString run(QWidget *parent);

    void accept() override;

private:
    void browse();
    QComboBox *m_box;
    QPushButton *m_ok;
    pf::shell::Completer *m_completer;
    QString m_address;
};
