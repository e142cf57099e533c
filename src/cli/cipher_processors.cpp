/*
 * Adapts the cipher's piece-by-piece encryption and decryption to the line processor interface.
 * Each processor owns a cipher state and the one command that runs on it, so a single command
 * spans all pieces of a text. process() hands back the resulting lines with a list of those left
 * and why, while closingNote() draws on what is known of the whole text and belongs after the last
 * piece.
 */
#include "cli/cipher_processors.h"

#include "cipher/cipher_state.h"
#include "cipher/commands.h"
#include "cipher/key_schedule.h"
#include "cipher/outcome_notice.h"

namespace quantum::cli {

namespace {

// The lines of a piece that the outcome says were left, with the reason.
std::vector<LeftLine> leftLines(const CipherOutcome &outcome,
                                std::initializer_list<LineResult> left)
{
    // The index counts from 0 within the piece, not within the text.
    std::vector<LeftLine> lines;
    for (std::size_t i = 0; i < outcome.results.size(); ++i)
        if (std::find(left.begin(), left.end(), outcome.results[i]) != left.end())
            lines.push_back({qsizetype(i), lineLeftReason(outcome.results[i], outcome.mode)});
    return lines;
}

class EncryptProcessor : public LineProcessor {
public:
    EncryptProcessor(CipherMode mode, const QString &password, bool noise)
        : m_encryption(m_state, mode, password, noise),
          m_passwordCut(password.size() > passwordUnitsUsed)
    {
    }

    ProcessedPiece process(const QStringList &lines) override
    {
        CipherOutcome outcome = m_encryption.next(lines);
        // Only the lines are moved out; leftLines still reads the results and the mode of the same
        // outcome.
        return {std::move(outcome.lines),
                leftLines(outcome, {LineResult::TooLong, LineResult::BeyondLatin1})};
    }

    QString closingNote() const override
    {
        // The window's words, told once at the end.
        return m_passwordCut ? encryptNotice(CipherOutcome{}, true).text : QString();
    }

private:
    // Declared before m_encryption because members are built in this order and its constructor is
    // given the state.
    CipherState m_state;
    Encryption m_encryption;
    bool m_passwordCut;
};

class DecryptProcessor : public LineProcessor {
public:
    DecryptProcessor(CipherMode mode, const QString &password)
        : m_decryption(m_state, password, mode)
    {
    }

    ProcessedPiece process(const QStringList &lines) override
    {
        CipherOutcome outcome = m_decryption.next(lines);
        m_deciphered += outcome.count(LineResult::Deciphered);
        m_failed += outcome.count(LineResult::FailedCheck);
        return {std::move(outcome.lines),
                leftLines(outcome, {LineResult::NotCiphertext, LineResult::FailedCheck})};
    }

    QString closingNote() const override
    {
        // The counts run over all pieces: 0 deciphered and 3 failed give the note, 1 deciphered
        // and 3 failed do not, nor does a text whose lines are all no ciphertext.
        if (m_deciphered == 0 && m_failed > 0)
            return QStringLiteral("The password is probably wrong: no line was decrypted.");
        return {};
    }

private:
    CipherState m_state;
    Decryption m_decryption;
    qint64 m_deciphered = 0;
    qint64 m_failed = 0;
};

} // namespace

std::unique_ptr<LineProcessor> encryptProcessor(CipherMode mode, const QString &password,
                                                bool noise)
{
    return std::make_unique<EncryptProcessor>(mode, password, noise);
}

std::unique_ptr<LineProcessor> decryptProcessor(CipherMode mode, const QString &password)
{
    return std::make_unique<DecryptProcessor>(mode, password);
}

} // namespace quantum::cli
