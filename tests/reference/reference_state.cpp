#include "reference_state.h"

#include <QString>

namespace reference {

// The alphabet read plainly: the Base64 digits, then every other code point
// from the space up to U+00FF in order, then the controls.
State::State() : products(std::size_t(productSide) * productSide, 0)
{
    const QString base64 =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    int d = 0;
    for (QChar c : base64)
        digit[d++] = c.unicode();
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if (!base64.contains(QChar(c)))
            digit[d++] = c;
    for (char16_t c = 0; c < 0x20; ++c)
        digit[d++] = c;
    for (int p = 0; p < 256; ++p)
        digitPosition[digit[p]] = char16_t(p);
}

} // namespace reference
