#pragma once
// QFileDialog's static getters (getOpenFileName, getSaveFileName,
// getExistingDirectory) as dialog objects run through execModal, so tests
// answer them: the same dialog, set up as Qt's functions set it up, and the
// same answer (the path chosen, empty when cancelled).
//
// Threads: the UI thread only.

#include <QString>

class QWidget;

namespace pf::ui {

QString openFileName(
    QWidget *parent, const QString &caption = {}, const QString &folder = {}, const QString &filter = {});
QString saveFileName(
    QWidget *parent, const QString &caption = {}, const QString &folder = {}, const QString &filter = {});
QString existingDirectory(QWidget *parent, const QString &caption = {}, const QString &folder = {});

} // namespace pf::ui
