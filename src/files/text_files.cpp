#include "files/text_files.h"

#include "files/file_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace quantum {

namespace {

QString &folderOverride()
{
    static QString path;
    return path;
}

QString cannotCreate(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

QString cannotOpen(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

QString notAllowed()
{
    return QStringLiteral("The file name is not allowed");
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The folder holds the user's texts, so it is made for its owner alone; the
// folders above it are made as usual. A folder that exists keeps its mode.
void makeFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return;
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QDir().mkdir(folder, ownerOnly | QFile::ExeOwner);
}

} // namespace

QString textFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void setTextFolder(const QString &path)
{
    folderOverride() = path;
}

QString textFilePath(const QString &name)
{
    return textFolder() + u'/' + name + QStringLiteral(".txt");
}

bool isAllowedFileName(const QString &name)
{
    // The system sees a path only up to U+0000, so the file written would not
    // be the one named.
    if (name.contains(QChar(u'\0')))
        return false;
    // Both separators count, so that a name means the same on every platform.
    QString path = name;
    path.replace(u'\\', u'/');
    if (path.startsWith(u'/') || QDir::isAbsolutePath(path))
        return false;
    if (path.size() >= 2 && isAsciiLetter(path.at(0)) && path.at(1) == u':')
        return false;
    return !QStringView(path).split(u'/').contains(u"..");
}

bool textFileExists(const QString &name)
{
    return QFileInfo(textFilePath(name)).isFile();
}

std::optional<QString> listedName(const QString &fileName)
{
    const qsizetype dot = fileName.indexOf(u'.');
    if (dot < 0 || QStringView(fileName).sliced(dot) != u".txt")
        return std::nullopt;
    return fileName.left(dot);
}

QStringList listTextFiles()
{
    // Hidden files too: the listing rule alone decides what is shown.
    const QStringList files =
        QDir(textFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    QStringList names;
    for (const QString &file : files)
        if (const auto name = listedName(file))
            names.append(*name);
    return names;
}

FileError writeTextFile(const QString &name, const QStringList &lines)
{
    const QString path = textFilePath(name);
    if (!isAllowedFileName(name))
        return cannotCreate(path, notAllowed());
    makeFolder(textFolder());
    // A new file is its owner's alone; a replaced one keeps its mode.
    const QFileInfo old(path);
    const QFile::Permissions mode = old.exists() ? old.permissions() : ownerOnly;
    // Unbuffered, so that every refused byte shows here: QSaveFile commits a
    // file whose buffered bytes the disk refused as if all were written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return cannotCreate(path, file.errorString());
    if (!file.setPermissions(mode)) // before a byte of the text is in it
        return cannotCreate(path, file.errorString());
    const QByteArray bytes = encodeLines(lines);
    // A short write sets no error; writing the rest then names the reason.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return cannotCreate(path, file.errorString()); // the unfinished file goes
        written += n;
    }
    if (!file.commit())
        return cannotCreate(path, file.errorString());
    return std::nullopt;
}

TextFile readTextFile(const QString &name)
{
    const QString path = textFilePath(name);
    if (!isAllowedFileName(name))
        return {{}, cannotOpen(path, notAllowed())};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, cannotOpen(path, file.errorString())};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, cannotOpen(path, file.errorString())};
    return {decodeText(bytes), std::nullopt};
}

} // namespace quantum
