#pragma once
// The open-location dialog (717) of the internal web browser's Open
// command: an address box with an icon per entry listing the addresses
// typed earlier ("URL History" of the program's key), OK only with a text,
// Browse to add a local file. A text that begins with a placeholder is
// turned into the path it names before the dialog closes.
//
// Threading: the UI thread. Shown through pf::ui::execModal (DoModal), so
// tests answer it.

#include "platform/com/ComPtr.h"

#include <QDialog>

class CShellAutoComplete;
class IPathResolver;
class QComboBox;
class QPushButton;

class CDlgOpenLocation : public QDialog
{
    Q_OBJECT
public:
    enum { IDD = 717, IDC_COMBO = 1005, IDC_ADDRESS = 1006, IDC_BROWSE = 1006, IDC_ICON = 1007 };

    // The resolver (not owned, may be null) expands placeholder texts.
    explicit CDlgOpenLocation(QWidget *parent = nullptr, IPathResolver *resolver = nullptr);
    ~CDlgOpenLocation() override;

    int DoModal();
    // The address to open, valid after OK.
    QString result() const { return m_result; }
    QComboBox *addressBox() const { return m_address; }
    QPushButton *okButton() const { return m_ok; }
    // Browse's file dialog; tests give the chosen path (empty: cancelled).
    void setFileChooser(std::function<QString(QWidget *)> chooser) { m_chooser = std::move(chooser); }

    static QString historyKey() { return QStringLiteral("Software\\Corvana\\Velunor Desktop\\URL History"); }

public slots:
    void accept() override;
    void OnBrowse();

private:
    void FillHistory();
    void UpdateOk();
    QIcon iconOf(const QString &address) const;

    QComboBox *m_combo = nullptr;
    QComboBox *m_address = nullptr;
    QPushButton *m_ok = nullptr;
    QIcon m_defaultIcon;
    QString m_result;
    pf::ComPtr<IPathResolver> m_resolver;
    std::unique_ptr<CShellAutoComplete> m_completion;
    std::function<QString(QWidget *)> m_chooser;
};
