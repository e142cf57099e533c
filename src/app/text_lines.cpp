#include "app/text_lines.h"

#include "app/background_command.h"
#include "text/line_arena.h"

#include <QThreadPool>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// A quarter of a gigabyte: several steps of a text of a few megabytes.
qint64 &limit()
{
    static qint64 bytes = qint64(256) << 20;
    return bytes;
}

qint64 bytesOf(const QStringList &lines)
{
    qint64 bytes = 0;
    for (const QString &line : lines)
        bytes += 2 * line.size() + listBytesPerLine;
    return bytes;
}

// Reads the lines before writing any, so that a list shared with the command
// that made it is not copied when it holds no U+0000.
void dropNul(QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (std::as_const(lines).at(i).contains(QChar(u'\0')))
            lines[i].remove(QChar(u'\0'));
}

// Freeing the steps the history lets go of, millions of strings after whole-text
// commands on a long text, takes a good part of a second: large ones are freed
// away from the window's thread, and their memory then goes back to the system.
template <typename Kept> void letGo(Kept kept, qint64 bytes)
{
    constexpr qint64 large = qint64(1) << 20;
    if (bytes < large)
        return;
    QThreadPool::globalInstance()->start([kept = std::move(kept)]() mutable {
        kept = {};
        releaseFreedMemory();
    });
}

// The pieces as one line, built at its length. A line grown in place from a
// command's line would keep the block around that line (LineArena).
QString joined(QStringView first, QStringView second, QStringView third = {})
{
    QString line;
    line.reserve(first.size() + second.size() + third.size());
    line.append(first).append(second).append(third);
    return line;
}

} // namespace

LineSplice insertion(const QStringList &lines, TextPosition start, TextPosition end,
                     const QString &text)
{
    LineSplice splice;
    splice.first = start.line;
    splice.caretBefore = end;
    QStringView prefix;
    QStringView suffix;
    if (!lines.isEmpty()) {
        splice.removed = lines.mid(start.line, end.line - start.line + 1);
        prefix = QStringView(lines.at(start.line)).first(start.column);
        suffix = QStringView(lines.at(end.line)).sliced(end.column);
    }
    // The lines between the first and the last are many when a long text is
    // pasted: they are written into blocks.
    quantum::LineArena arena;
    const QStringView typed(text);
    // Each kind of break is looked for again only once passed, so that a text
    // without carriage returns is not searched to its end at every line feed.
    qsizetype from = 0;
    qsizetype cr = typed.indexOf(u'\r');
    qsizetype lf = typed.indexOf(u'\n');
    while (cr >= 0 || lf >= 0) {
        const qsizetype at = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        const QStringView piece = typed.sliced(from, at - from);
        splice.inserted.append(splice.inserted.isEmpty() ? joined(prefix, piece)
                                                         : arena.copy(piece));
        from = at + (at == cr && lf == at + 1 ? 2 : 1);
        if (cr >= 0 && cr < from)
            cr = typed.indexOf(u'\r', from);
        if (lf >= 0 && lf < from)
            lf = typed.indexOf(u'\n', from);
    }
    const QStringView last = typed.sliced(from);
    const bool oneLine = splice.inserted.isEmpty();
    splice.inserted.append(joined(oneLine ? prefix : QStringView(), last, suffix));
    splice.caretAfter = {start.line + splice.inserted.size() - 1,
                         (oneLine ? prefix.size() : 0) + last.size()};
    return splice;
}

TextLines::TextLines()
{
    // Packing a million short lines takes a tenth of a second or so.
    m_packingCheck.setInterval(20);
    QObject::connect(&m_packingCheck, &QTimer::timeout, [this] { takePackedTexts(); });
}

void TextLines::setHistoryLimit(qint64 bytes)
{
    limit() = bytes;
}

qint64 TextLines::historyLimit()
{
    return limit();
}

qint64 TextLines::stepBytes(const LineSplice &splice)
{
    return bytesOf(splice.removed) + bytesOf(splice.inserted);
}

void TextLines::apply(LineSplice change)
{
    dropNul(change.inserted);
    const bool wholeText = change.kind == LineSplice::Kind::Command && change.first == 0 &&
                           change.removed.size() == m_lines.size();
    splice(change.first, change.removed.size(), change.inserted);
    if (m_done < m_steps.size()) { // the undone steps cannot be redone after a new one
        qint64 undoneBytes = 0;
        for (std::size_t i = m_done; i < m_steps.size(); ++i)
            undoneBytes += m_steps[i].bytes;
        m_historyBytes -= undoneBytes;
        letGo(std::vector<Step>(std::make_move_iterator(m_steps.begin() + qsizetype(m_done)),
                                std::make_move_iterator(m_steps.end())),
              undoneBytes);
        m_steps.resize(m_done);
        if (m_unchangedAt != nowhere && m_unchangedAt > m_done)
            m_unchangedAt = nowhere;
    }
    if (continuesLastStep(change)) {
        Step &last = m_steps.back();
        m_historyBytes -= last.bytes;
        last.inserted.list = std::move(change.inserted);
        last.caretAfter = change.caretAfter;
        last.bytes = bytesOf(last.removed.list) + bytesOf(last.inserted.list);
        m_historyBytes += last.bytes;
        return;
    }
    const qint64 bytes = stepBytes(change);
    if (bytes > limit()) {
        forgetHistory();
        m_unchangedAt = nowhere;
        letGo(std::move(change), bytes);
        return;
    }
    makeRoom(bytes);
    // A whole text is on show after its step: the step keeps only the text before.
    if (wholeText)
        change.inserted = {};
    // An edit's lines are kept apart from the lines a command wrote along with
    // them, which the history would otherwise hold for as long as the step.
    else
        for (QString &line : change.removed)
            line = quantum::lineApart(line);
    m_steps.push_back({change.kind,
                       change.first,
                       {std::move(change.removed), {}},
                       {std::move(change.inserted), {}},
                       change.caretBefore,
                       change.caretAfter,
                       bytes,
                       wholeText});
    ++m_done;
    m_historyBytes += bytes;
    if (wholeText)
        packHiddenTexts();
}

// Typed characters in a row, or erased ones, within one line: the step that
// a single undo takes back, unless the text was marked unchanged in between.
bool TextLines::continuesLastStep(const LineSplice &splice) const
{
    if (splice.kind == LineSplice::Kind::Command || m_done == 0 || m_unchangedAt == m_done)
        return false;
    const Step &last = m_steps.back();
    return last.kind == splice.kind && last.first == splice.first &&
           last.caretAfter == splice.caretBefore && splice.removed.size() <= 1 &&
           splice.inserted.size() <= 1 && last.inserted.size() == splice.removed.size();
}

void TextLines::makeRoom(qint64 bytes)
{
    std::size_t forgotten = 0;
    qint64 forgottenBytes = 0;
    while (forgotten < m_steps.size() && m_historyBytes - forgottenBytes + bytes > limit())
        forgottenBytes += m_steps[forgotten++].bytes;
    if (forgotten == 0)
        return;
    m_historyBytes -= forgottenBytes;
    letGo(std::vector<Step>(std::make_move_iterator(m_steps.begin()),
                            std::make_move_iterator(m_steps.begin() + qsizetype(forgotten))),
          forgottenBytes);
    m_steps.erase(m_steps.begin(), m_steps.begin() + qsizetype(forgotten));
    m_done -= forgotten;
    if (m_unchangedAt != nowhere)
        m_unchangedAt = m_unchangedAt < forgotten ? nowhere : m_unchangedAt - forgotten;
}

void TextLines::splice(qsizetype first, qsizetype removed, const QStringList &inserted)
{
    if (first == 0 && removed == m_lines.size()) {
        m_lines = inserted; // shares the list: a whole-text step copies nothing
        return;
    }
    const qsizetype common = std::min(removed, inserted.size());
    if (removed > common)
        m_lines.remove(first + common, removed - common);
    else if (inserted.size() > common)
        m_lines.insert(first + common, inserted.size() - common, QString());
    std::copy(inserted.begin(), inserted.end(), m_lines.begin() + first);
}

std::optional<TextPosition> TextLines::undo()
{
    if (m_done == 0)
        return std::nullopt;
    Step &step = m_steps[m_done - 1];
    show(step, step.removed, step.inserted);
    --m_done;
    return step.caretBefore;
}

std::optional<TextPosition> TextLines::redo()
{
    if (m_done == m_steps.size())
        return std::nullopt;
    Step &step = m_steps[m_done];
    show(step, step.inserted, step.removed);
    ++m_done;
    return step.caretAfter;
}

void TextLines::show(Step &step, KeptLines &shown, KeptLines &hidden)
{
    // Unpacked first: when memory runs out there, nothing has changed.
    QStringList lines = shown.lines();
    if (step.wholeText) {
        hidden = {m_lines, {}};
        m_lines = std::move(lines);
        shown = {};
        packHiddenTexts();
    } else {
        splice(step.first, hidden.size(), lines);
    }
}

void TextLines::forgetHistory()
{
    m_unchangedAt = m_unchangedAt == m_done ? 0 : nowhere;
    letGo(std::exchange(m_steps, {}), m_historyBytes);
    m_done = 0;
    m_historyBytes = 0;
    // A text still being packed is let go of where it is packed.
    m_packing.clear();
    m_packingCheck.stop();
}

// Lines not on show and not sharing their strings with the text on show, so
// that packing them can free more than it takes; whether it does, the packing
// finds out.
bool TextLines::mayPack(const QStringList &lines) const
{
    if (lines.isEmpty() || lines.constData() == m_lines.constData())
        return false;
    // Lines a command left as they were are shared with the text it made.
    qsizetype shared = 0;
    const qsizetype common = std::min(lines.size(), m_lines.size());
    for (qsizetype i = 0; i < common; ++i)
        shared += !lines.at(i).isEmpty() && lines.at(i).isSharedWith(m_lines.at(i));
    return shared <= lines.size() / 8;
}

void TextLines::packHiddenTexts()
{
    const auto beingPacked = [this](const QStringList &lines) {
        return std::any_of(m_packing.begin(), m_packing.end(), [&lines](const auto &packing) {
            return packing->lines.constData() == lines.constData();
        });
    };
    for (const Step &step : m_steps) {
        if (!step.wholeText)
            continue;
        for (const KeptLines *side : {&step.removed, &step.inserted}) {
            if (side->packed || side->staysList || !mayPack(side->list) || beingPacked(side->list))
                continue;
            auto packing = std::make_shared<Packing>();
            packing->lines = side->list;
            m_packing.push_back(packing);
            QThreadPool::globalInstance()->start([packing] {
                packing->packed = PackedLines::ifSmaller(packing->lines);
                packing->done.store(true, std::memory_order_release);
            });
        }
    }
    if (!m_packing.empty())
        m_packingCheck.start();
}

// Every side of the history that still holds a list packed by now, out of
// sight, takes the packed text in its place.
void TextLines::takePackedTexts()
{
    std::vector<QStringList> unpacked;
    qint64 unpackedBytes = 0;
    std::erase_if(m_packing, [&](const std::shared_ptr<Packing> &packing) {
        if (!packing->done.load(std::memory_order_acquire))
            return false;
        const QString *lines = packing->lines.constData();
        if (lines != m_lines.constData())
            for (Step &step : m_steps)
                for (KeptLines *side : {&step.removed, &step.inserted})
                    if (side->list.constData() == lines && !side->packed) {
                        if (!packing->packed) {
                            side->staysList = true;
                            continue;
                        }
                        side->packed = packing->packed;
                        unpacked.push_back(std::exchange(side->list, {}));
                    }
        if (packing->packed)
            unpackedBytes += bytesOf(packing->lines);
        unpacked.push_back(std::move(packing->lines));
        return true;
    });
    if (m_packing.empty())
        m_packingCheck.stop();
    letGo(std::move(unpacked), unpackedBytes);
}

qint64 TextLines::heldBytes() const
{
    // A text that more than one side keeps is counted once.
    std::set<const void *> counted{m_lines.constData()};
    qint64 bytes = 0;
    for (const Step &step : m_steps)
        for (const KeptLines *side : {&step.removed, &step.inserted}) {
            if (side->packed && counted.insert(side->packed.get()).second)
                bytes += side->packed->bytes();
            else if (!side->packed && counted.insert(side->list.constData()).second)
                bytes += bytesOf(side->list);
        }
    return bytes;
}

qsizetype TextLines::packedTexts() const
{
    std::set<const PackedLines *> packed;
    for (const Step &step : m_steps)
        for (const KeptLines *side : {&step.removed, &step.inserted})
            if (side->packed)
                packed.insert(side->packed.get());
    return qsizetype(packed.size());
}
