#pragma once

#include "files/file_format.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quantum {

// The folder of the text files: the platform's per-user application-data
// folder of this program.
QString textFolder();

// Points the folder elsewhere, as tests do; an empty path restores the default.
void setTextFolder(const QString &path);

// folder + "/" + name + ".txt"; the name is taken exactly as typed.
QString textFilePath(const QString &name);

// Whether a name stays inside the folder: not absolute, no drive or root, no
// ".." component, no U+0000. Names that address subfolders are allowed.
bool isAllowedFileName(const QString &name);

bool textFileExists(const QString &name);

// The name under which the folder's listing shows a file: the text before its
// first "." when the rest is exactly ".txt"; nothing otherwise.
std::optional<QString> listedName(const QString &fileName);

// The listed names of the folder's files (no subfolders), in the order in which
// the file system returns them.
QStringList listTextFiles();

// What the user is told when a file cannot be written or read, with the path
// and the system's reason; nothing when all went well.
using FileError = std::optional<QString>;

// Writes the lines atomically: the file is either replaced whole or left as it
// was. The folder is created when missing, for its owner only (0700);
// subfolders are not. A new file is its owner's only (0600); a replaced one
// keeps its mode.
[[nodiscard]] FileError writeTextFile(const QString &name, const QStringList &lines);

// The lines and how they were read; no lines when there is an error.
struct TextFile : DecodedText {
    FileError error;
};
[[nodiscard]] TextFile readTextFile(const QString &name);

} // namespace quantum
