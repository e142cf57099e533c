// Reading a text file from arbitrary bytes: decoding never yields a line break
// or U+0000 inside a line, a file on disk reads as its bytes decode, and saving
// the lines then opening them again gives the same lines.

#include "fuzz_input.h"

#include "files/file_format.h"
#include "files/text_files.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace quantum;

// The one loss the format has: a lone empty line is saved as the bare
// byte-order mark, which opens as no line.
QStringList afterSaving(const QStringList &lines)
{
    return lines == QStringList{QString()} ? QStringList{} : lines;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    fuzz::check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input file opens");
    fuzz::check(file.write(bytes) == bytes.size(), "the input file is written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QTemporaryDir folder;
    static const bool folderSet = (setTextFolder(folder.path()), true);
    fuzz::check(folder.isValid() && folderSet, "a temporary folder is made");

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = decodeText(bytes).lines;
    for (const QString &line : lines)
        fuzz::check(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(QChar(u'\0')),
                    "a decoded line holds no break and no U+0000", line);

    const QByteArray encoded = encodeLines(lines);
    fuzz::check(encoded.startsWith("\xFF\xFE"), "a saved file starts with FF FE");
    fuzz::check(decodeText(encoded).lines == afterSaving(lines), "decoding undoes encoding");

    writeBytes(textFilePath(QStringLiteral("input")), bytes);
    const TextFile opened = readTextFile(QStringLiteral("input"));
    fuzz::check(!opened.error && opened.lines == lines, "a file opens as its bytes decode");

    fuzz::check(!writeTextFile(QStringLiteral("saved"), lines), "the lines are saved");
    const TextFile reopened = readTextFile(QStringLiteral("saved"));
    fuzz::check(!reopened.error && reopened.lines == afterSaving(lines),
                "saving and opening again gives the same lines");
    return 0;
}
