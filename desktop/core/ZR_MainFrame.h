#pragma once
// The desktop program's main window.

#include <QMainWindow>

class CZR_MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit CZR_MainFrame(QWidget *parent = nullptr);
};
