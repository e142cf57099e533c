#include "app/clipboard_data.h"

#include "cipher/ciphertext_form.h"

#include <QMimeData>

QMimeData *clipboardData(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    // The hint that password managers such as KeePassXC give; Klipper and
    // CopyQ keep data so marked out of their history.
    if (quantum::holdsPlaintext(text))
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    return data;
}
