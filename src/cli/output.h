#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <memory>
#include <optional>

namespace quantum::cli {

// Where the result goes: standard output, or a file that is replaced whole
// when the command has succeeded and is left as it was otherwise.
class Output {
public:
    // An empty path is standard output.
    explicit Output(const QString &path);

    // Whether the output is ready; the error says why not.
    bool open();
    bool write(QByteArrayView bytes);
    // The file replaced, or standard output flushed.
    bool commit();

    const std::optional<QString> &error() const { return m_error; }

private:
    bool fail(const QString &reason);

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    std::optional<QString> m_error;
};

} // namespace quantum::cli
