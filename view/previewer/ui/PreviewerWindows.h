#pragma once
// The previewer's windows (widgets): the viewer frame, the image viewer's
// splitter with its thumbnails and image panes, the text viewer's scroll
// view. installPreviewerWindows() hands their makers to the headless core
// (the library does it when it loads); tests that show windows call it too.
// Threading: the UI thread only.

void installPreviewerWindows();
void uninstallPreviewerWindows();
