#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Lines kept in one buffer of characters with the end of each, 8 bytes a
// line, where a list of strings costs some 60 bytes a line besides its
// characters: one byte a character when every one is Latin-1, as in
// ciphertexts and the radix commands' texts, else two.
class PackedLines {
public:
    // The lines packed, or nothing when that would save little: lines with
    // a character above U+00FF that are long on average, or few lines.
    static std::shared_ptr<const PackedLines> ifSmaller(const QStringList &lines);

    qsizetype size() const { return qsizetype(m_ends.size()); }
    QStringList lines() const;

private:
    PackedLines() = default;
    bool packLatin1(const QStringList &lines, qsizetype units);
    void packUtf16(const QStringList &lines, qsizetype units);

    bool m_isLatin1 = false; // m_latin1 holds the characters, else m_characters
    QByteArray m_latin1;
    QString m_characters;
    std::vector<qsizetype> m_ends;
};
