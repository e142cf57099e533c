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

QList<qsizetype> CipherOutcome::linesWith(LineResult result, qsizetype limit) const
{
    QList<qsizetype> numbers;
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
