#pragma once
// "Cleanup System" (27124): what the Internet cleanup removes and whether
// only the entries of this session go. "Clean &All" checks and disables the
// four single boxes; "Do Cleanup" is enabled while one box is checked.
//
// Control ids (objectName): 6602 Clean All, 6604 cookies, 6605 history,
// 6606 temporary files, 6607 typed addresses, 6608 / 6609 the two radio
// buttons, 6601 / 6603 the headers, 1 "Do Cleanup", 2 Cancel.
//
// Threading: the UI thread.

#include "desktop/states/InternetCleanup.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

// The boxes of what the cleanup removes and the two radio buttons, shared
// by "Cleanup System" and the Internet options' Cleanup page: "Clean &All"
// checks and disables the four single boxes. `changed` follows each click.
class CCleanupBoxes : public QWidget
{
    Q_OBJECT
public:
    enum : int {
        IDC_ALL = 6602,
        IDC_COOKIES = 6604,
        IDC_HISTORY = 6605,
        IDC_FILES = 6606,
        IDC_TYPED = 6607,
        IDC_REMOVE_ALL = 6608,
        IDC_ONLY_NEW = 6609
    };
    explicit CCleanupBoxes(QWidget *parent = nullptr);
    ICleanupUi::Choice choice() const;
    // Puts the values in without a change report.
    void setChoice(const ICleanupUi::Choice &choice);

signals:
    void changed();

private:
    void clicked();
    void updateStates();

    QCheckBox *m_all, *m_cookies, *m_history, *m_files, *m_typed;
    QRadioButton *m_removeAll, *m_onlyNew;
    bool m_allWas = false;
};

class CDlgCleanupSystem : public QDialog
{
    Q_OBJECT
public:
    CDlgCleanupSystem(QWidget *parent, const ICleanupUi::Choice &initial, const QString &cancelText);
    ICleanupUi::Choice choice() const { return m_boxes->choice(); }
    // True for "Do Cleanup".
    bool DoModal();

private:
    CCleanupBoxes *m_boxes;
    QPushButton *m_ok;
};

// The dialog as the cleanup asks for it.
class CCleanupUi final : public ICleanupUi
{
public:
    explicit CCleanupUi(QWidget *owner)
        : m_owner(owner)
    {
    }
    std::optional<Choice> askCleanup(const Choice &initial, const QString &cancelText) override;

private:
    QWidget *m_owner;
};
