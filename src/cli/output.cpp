#include "cli/output.h"

#include <QFileInfo>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quantum::cli {

Output::Output(const QString &path) : m_path(path) {}

bool Output::fail(const QString &reason)
{
    m_error = m_path.isEmpty() ? QStringLiteral("cannot write to standard output: %1").arg(reason)
                               : QStringLiteral("cannot write \"%1\": %2").arg(m_path, reason);
    return false;
}

bool Output::open()
{
    if (m_path.isEmpty())
        return true;
    // As the window saves its files: a new file is its owner's alone, a
    // replaced one keeps its mode, set before a byte of the text is in it.
    const QFileInfo old(m_path);
    if (old.isDir())
        return fail(QStringLiteral("it is a directory"));
    const QFile::Permissions mode =
        old.exists() ? old.permissions() : QFile::ReadOwner | QFile::WriteOwner;
    m_file = std::make_unique<QSaveFile>(m_path);
    // Unbuffered, so that every refused byte shows at once.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(m_file->errorString());
    if (!m_file->setPermissions(mode))
        return fail(m_file->errorString());
    return true;
}

bool Output::write(QByteArrayView bytes)
{
    const char *data = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        qint64 n = 0;
        if (m_file) {
            n = m_file->write(data, left);
            if (n <= 0)
                return fail(m_file->errorString());
        } else {
            n = ::write(STDOUT_FILENO, data, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail(QString::fromLocal8Bit(std::strerror(errno)));
        }
        data += n;
        left -= n;
    }
    return true;
}

bool Output::commit()
{
    if (m_file && !m_file->commit())
        return fail(m_file->errorString());
    return true;
}

} // namespace quantum::cli
