#pragma once

#include <QString>

class QMimeData;

// What a copy puts on the clipboard: the text, marked as secret for clipboard
// managers (they then keep it out of their history) when any of its lines is
// not ciphertext.
QMimeData *clipboardData(const QString &text);
