#pragma once
// The separator static of wizard pages: a text in the system highlight
// colour followed by an etched line to the right edge. The text carries the
// control id.

class QString;
class QWidget;

QWidget *makeSeparatorLabel(int id, const QString &text, QWidget *parent);
