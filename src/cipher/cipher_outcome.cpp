/*
 * Creates the outcome of a run over a list of lines, completes it and answers questions about it.
 * The entries of lines and results belong together by index. An outcome starts either with a copy
 * of the input or with blank lines, which keepUnwrittenLines later fills from the input where no
 * result was written.
 */
#include "cipher/cipher_outcome.h"

#include <algorithm>

namespace quantum {

CipherOutcome untouchedOutcome(CipherMode mode, const QStringList &lines)
{
    CipherOutcome outcome;
    outcome.mode = mode;
    outcome.lines = lines;
    outcome.results.assign(static_cast<std::size_t>(lines.size()), LineResult::Empty);
    return outcome;
}

CipherOutcome blankOutcome(CipherMode mode, qsizetype lines)
{
    CipherOutcome outcome;
    outcome.mode = mode;
    outcome.lines.resize(lines);
    outcome.results.assign(static_cast<std::size_t>(lines), LineResult::Empty);
    return outcome;
}

void keepUnwrittenLines(CipherOutcome &outcome, const QStringList &lines)
{
    // The input needs at least as many lines as there are results, in the same order.
    for (std::size_t i = 0; i < outcome.results.size(); ++i)
        if (outcome.results[i] != LineResult::Enciphered &&
            outcome.results[i] != LineResult::Deciphered)
            outcome.lines[qsizetype(i)] = lines[qsizetype(i)];
}

QList<qsizetype> CipherOutcome::linesWith(LineResult result, qsizetype limit) const
{
    QList<qsizetype> numbers;
    // Numbers count from 1, and the search stops once limit of them are found.
    for (std::size_t i = 0; i < results.size() && numbers.size() < limit; ++i)
        if (results[i] == result)
            numbers.append(static_cast<qsizetype>(i) + 1);
    return numbers;
}

qsizetype CipherOutcome::count(LineResult result) const
{
    return std::count(results.begin(), results.end(), result);
}

} // namespace quantum
