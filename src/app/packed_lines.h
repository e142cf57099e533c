#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// What a list of lines holds besides its characters, per line, roughly: the
// list's entry and the string's header and allocation.
inline constexpr qint64 listBytesPerLine = 64;

// Lines kept compressed while out of sight, as the undo history keeps the
// texts it may show again, where a list of strings costs some 60 bytes a line
// besides two a character. The lines go in chunks of a few hundred thousand
// characters: the length of each line, then the characters, a byte each when
// every one of the chunk's is Latin-1 (ciphertexts, the radix commands'
// texts) and two otherwise, the whole compressed by zstd at its fastest.
class PackedLines {
public:
    // The lines packed, or nothing when that would save little: few lines
    // and characters, or characters that hardly compress.
    static std::shared_ptr<const PackedLines> ifSmaller(const QStringList &lines);

    qsizetype size() const { return m_size; }
    QStringList lines() const;
    // The compressed bytes it holds.
    qint64 bytes() const { return m_bytes; }

private:
    struct Chunk {
        QByteArray compressed;
        qsizetype lines;
        qsizetype units;
        bool isLatin1;
    };

    PackedLines() = default;
    void addChunk(const QString *lines, qsizetype count, qsizetype units);

    std::vector<Chunk> m_chunks;
    qsizetype m_size = 0;
    qint64 m_bytes = 0; // of the compressed chunks
};
