#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Lines kept in one buffer of characters with the end of each: 2 bytes a
// character and 8 a line, where a list of strings costs some 60 bytes a line
// besides its characters, more than a short line's own.
class PackedLines {
public:
    explicit PackedLines(const QStringList &lines);

    qsizetype size() const { return qsizetype(m_ends.size()); }
    QStringList lines() const;

private:
    QString m_characters;
    std::vector<qsizetype> m_ends;
};
