#pragma once

#include <QStringList>

namespace quantum {

struct WorkingState;

// Packs (yap 1) or unpacks (yap 2) the memo's lines. Packing turns a line of
// hexadecimal digits into one symbol of goksel[0..255] per pair of digits
// (a last unpaired digit is dropped); unpacking turns each symbol back into
// two upper-case digits. A line that does not fit the direction, and every
// line for any other yap, stays as it was. Sets karsayg and karsayc.
QStringList net(WorkingState &s, const QStringList &lines, int yap);

} // namespace quantum
