/*
 * Supplies the id set at build time and collects the icon's sizes from the PNG files among the
 * program's resources.
 */
#include "app/desktop_identity.h"

#include <QDirIterator>

QString desktopId()
{
    return QStringLiteral(QUANTUM_APP_ID);
}

QIcon appIcon()
{
    QIcon icon;
    QDirIterator png(QStringLiteral(":/icons/hicolor"), {QStringLiteral("*.png")}, QDir::Files,
                     QDirIterator::Subdirectories);
    while (png.hasNext())
        icon.addFile(png.next());
    return icon;
}
