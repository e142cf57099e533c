#pragma once

#include "cli/options.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace quantum::cli {

// A line of a piece that the command left as it was, and why.
struct LeftLine {
    qsizetype index = 0; // within the piece
    QString reason;
};

struct ProcessedPiece {
    QStringList lines;
    std::vector<LeftLine> left;
};

// What a command does to the text, one piece after another, carrying its
// state from each piece to the next as over the whole text at once.
class LineProcessor {
public:
    virtual ~LineProcessor() = default;
    virtual ProcessedPiece process(const QStringList &lines) = 0;
    // What the user must know about the whole run, told at the end; empty
    // when there is nothing.
    virtual QString closingNote() const { return {}; }
};

std::unique_ptr<LineProcessor> radixProcessor(RadixConversion conversion);

} // namespace quantum::cli
