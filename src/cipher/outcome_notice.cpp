/*
 * Turns the per-line results of a command into English sentences for the user. The two notice
 * builders count the results that concern them, return early when there are none, and otherwise
 * compose a main sentence and a detail from the small wording helpers. The per-line reason and the
 * index list serve a line-by-line view of the same outcome. Everything is computed from the
 * arguments, with no state kept between calls.
 */
#include "cipher/outcome_notice.h"

#include "cipher/key_schedule.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

#include <initializer_list>

namespace quantum {

namespace {

// A notice names this many line numbers and counts the rest.
constexpr qsizetype namedLines = 5;

// Must agree with the results that encryptNotice and decryptNotice count, or noticedLines would
// list other lines than the notice speaks of. NotCiphertext is left out because such lines pass
// without a notice.
bool isNoticed(LineResult result)
{
    return result == LineResult::TooLong || result == LineResult::BeyondLatin1 ||
           result == LineResult::FailedCheck;
}

QString modeName(CipherMode mode)
{
    switch (mode) {
    case CipherMode::Proton:
        return QStringLiteral("Proton");
    case CipherMode::Electron:
        return QStringLiteral("Electron");
    case CipherMode::Photon:
        // Photon leaves the switch for the final return, which so also gives every path out of the
        // function a value.
        break;
    }
    return QStringLiteral("Photon");
}

QString number(qint64 n)
{
    // The fixed English locale groups thousands with commas, 12345 as "12,345", whatever the
    // system's locale, to suit the English sentences around it.
    return QLocale(QLocale::English).toString(n);
}

// "1 line", "3 lines".
QString lineCount(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 line") : number(count) + QStringLiteral(" lines");
}

// "line 4", "lines 2 and 3", "lines 1, 2, 3, 4, 5 and 7 more": the lines with
// one of these results, by their 1-based numbers.
QString lineList(const CipherOutcome &outcome, std::initializer_list<LineResult> results)
{
    // At most namedLines numbers are kept, while total goes on counting every match; their
    // difference is the "more" part.
    QStringList numbers;
    qsizetype total = 0;
    for (std::size_t i = 0; i < outcome.results.size(); ++i) {
        if (std::find(results.begin(), results.end(), outcome.results[i]) == results.end())
            continue;
        if (++total <= namedLines)
            numbers.append(number(static_cast<qint64>(i) + 1));
    }
    QString list = total == 1 ? QStringLiteral("line ") : QStringLiteral("lines ");
    // Seven matches leave five numbers and a total of 7, so the list ends in "and 2 more".
    if (total > numbers.size())
        return list + numbers.join(QStringLiteral(", ")) +
               QStringLiteral(" and %1 more").arg(number(total - numbers.size()));
    // Needs at least one match, since takeLast on an empty list is not allowed; callers ask for a
    // list only after counting a result above zero. With one match nothing remains to join, and
    // the number stands alone.
    const QString last = numbers.takeLast();
    if (!numbers.isEmpty())
        list += numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ");
    return list + last;
}

QString markedUntilEdited(qsizetype lines)
{
    return (lines == 1 ? QStringLiteral("It is") : QStringLiteral("They are")) +
           QStringLiteral(" marked in the text until it is edited or the next command runs.");
}

} // namespace

Notice encryptNotice(const CipherOutcome &outcome, bool passwordCut)
{
    const QString cut = QStringLiteral("Only the first %1 characters of the password are used: "
                                       "the rest does not change the key.")
                            .arg(passwordUnitsUsed);
    const qsizetype tooLong = outcome.count(LineResult::TooLong);
    const qsizetype beyondLatin1 = outcome.count(LineResult::BeyondLatin1);
    // With no line left over, the password remark becomes the main sentence itself; otherwise it
    // goes last in the detail.
    if (tooLong + beyondLatin1 == 0)
        return passwordCut ? Notice{cut, {}} : Notice{};

    const QString mode = modeName(outcome.mode);
    Notice notice;
    notice.text = (tooLong + beyondLatin1 == 1 ? QStringLiteral("%1 was not encrypted and is "
                                                                "still readable: %2.")
                                               : QStringLiteral("%1 were not encrypted and are "
                                                                "still readable: %2."))
                      .arg(lineCount(tooLong + beyondLatin1),
                           lineList(outcome, {LineResult::TooLong, LineResult::BeyondLatin1}));
    QStringList reasons;
    if (beyondLatin1 > 0)
        reasons.append(
            QStringLiteral("%1 (%2) %3 characters beyond Latin-1, which %4 cannot "
                           "encrypt. Use Electron or Proton for such text.")
                .arg(lineCount(beyondLatin1), lineList(outcome, {LineResult::BeyondLatin1}),
                     beyondLatin1 == 1 ? QStringLiteral("holds") : QStringLiteral("hold"), mode));
    if (tooLong > 0)
        reasons.append(QStringLiteral("%1 (%2) %3 too long for %4, which encrypts at most %5 "
                                      "characters a line. Break long lines into shorter ones.")
                           .arg(lineCount(tooLong), lineList(outcome, {LineResult::TooLong}),
                                tooLong == 1 ? QStringLiteral("is") : QStringLiteral("are"), mode,
                                number(longestEncipheredLine(outcome.mode))));
    reasons.append(markedUntilEdited(tooLong + beyondLatin1));
    if (passwordCut)
        reasons.append(cut);
    notice.detail = reasons.join(QStringLiteral("\n\n"));
    return notice;
}

Notice decryptNotice(const CipherOutcome &outcome)
{
    const qsizetype failed = outcome.count(LineResult::FailedCheck);
    // Judged by failed checks alone: a text in which nothing was deciphered but nothing failed
    // either gives an empty notice.
    if (failed == 0)
        return {};
    const QString lines = lineList(outcome, {LineResult::FailedCheck});
    const QString why =
        QStringLiteral("%1 (%2) %3 like %4 ciphertext but failed its check: wrong password, or "
                       "the line was changed.")
            .arg(lineCount(failed), lines,
                 failed == 1 ? QStringLiteral("looks") : QStringLiteral("look"),
                 modeName(outcome.mode));
    Notice notice;
    // One deciphered line is enough to show that the password can fit, so the main sentence then
    // names the failed lines instead of blaming the password. The detail gives both explanations
    // in either case.
    if (outcome.count(LineResult::Deciphered) == 0)
        notice.text = QStringLiteral("The password is probably wrong: no line was decrypted.");
    else
        notice.text = (failed == 1 ? QStringLiteral("%1 was not decrypted: %2.")
                                   : QStringLiteral("%1 were not decrypted: %2."))
                          .arg(lineCount(failed), lines);
    notice.detail = why + QStringLiteral("\n\n") + markedUntilEdited(failed);
    return notice;
}

QString lineLeftReason(LineResult result, CipherMode mode)
{
    // Covers NotCiphertext too, which no notice mentions, so a list of lines can still explain it.
    switch (result) {
    case LineResult::TooLong:
        return QStringLiteral("too long for %1, which encrypts at most %2 characters a line")
            .arg(modeName(mode), number(longestEncipheredLine(mode)));
    case LineResult::BeyondLatin1:
        return QStringLiteral("holds characters beyond Latin-1, which %1 cannot encrypt")
            .arg(modeName(mode));
    case LineResult::NotCiphertext:
        return QStringLiteral("not written in the characters of %1 ciphertext").arg(modeName(mode));
    case LineResult::FailedCheck:
        return QStringLiteral("looks like %1 ciphertext but failed its check: wrong password, or "
                              "the line was changed")
            .arg(modeName(mode));
    case LineResult::Empty:
    case LineResult::Enciphered:
    case LineResult::Deciphered:
        break;
    }
    return {};
}

std::vector<qsizetype> noticedLines(const CipherOutcome &outcome, qsizetype limit)
{
    std::vector<qsizetype> lines;
    // The limit is tested before each line, so the scan stops as soon as enough are found, and a
    // limit of zero or less gives an empty list. The indexes stay 0-based, one less than the
    // numbers lineList prints.
    for (std::size_t i = 0; i < outcome.results.size() && qsizetype(lines.size()) < limit; ++i)
        if (isNoticed(outcome.results[i]))
            lines.push_back(static_cast<qsizetype>(i));
    return lines;
}

} // namespace quantum
