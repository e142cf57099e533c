#pragma once

#include <QByteArrayView>

#include <optional>

namespace quantum::cli {

// The offset of the first byte that is not part of well-formed UTF-8 (no
// overlong forms, no surrogates, nothing above U+10FFFF, no sequence cut off
// at the end), or nothing when all of them are.
std::optional<qsizetype> firstInvalidUtf8(QByteArrayView bytes);

} // namespace quantum::cli
