#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What assistive technology sees of the text area: editable text of many
// lines, read by ranges of characters, with its caret and selection.
QAccessibleInterface *textAreaAccessibility(const QString &className, QObject *object);
