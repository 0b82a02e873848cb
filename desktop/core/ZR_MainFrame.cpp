#include "desktop/core/ZR_MainFrame.h"

CZR_MainFrame::CZR_MainFrame(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Velunor Desktop"));
    setObjectName(QStringLiteral("VDesktop:MainFrame"));
    resize(900, 640);
}
