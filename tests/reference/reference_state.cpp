#include "reference_state.h"

#include <QString>

namespace reference {

// The alphabet read plainly: the Base64 digits, then every other code point
// from the space up to U+00FF in order, then the controls.
State::State() : hizk(std::size_t(hizkSide) * hizkSide, 0)
{
    const QString base64 =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    int d = 0;
    for (QChar c : base64)
        gorsel[d++] = c.unicode();
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if (!base64.contains(QChar(c)))
            gorsel[d++] = c;
    for (char16_t c = 0; c < 0x20; ++c)
        gorsel[d++] = c;
    for (int p = 0; p < 256; ++p)
        gorme[gorsel[p]] = char16_t(p);
}

} // namespace reference
