#pragma once
// A right click on the preview pane's toolbar belongs to the preview pane
// frame (the window class CWnd_PreviewFrame) the bar sits in: the context
// menu request walks up the parents to it. Nothing happens outside one.

#include <QPoint>

class QWidget;

// Sends the frame a context-menu request at the screen point; false when
// no parent of `clicked` is a preview frame.
bool SendContextMenuToPreviewFrame(QWidget *clicked, QPoint globalPos);
// Makes the bar widget's right clicks go up that way.
void InstallPreviewBarContextMenu(QWidget *barWidget);
