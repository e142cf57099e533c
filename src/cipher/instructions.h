#pragma once

#include <QStringView>

#include <optional>
#include <vector>

namespace quantum {

// The instructions the cipher's vector paths may use. Every choice gives the
// same lines, results, counts and running sums; the wider ones work many
// blocks at once.
enum class InstructionSet {
    scalar, // one block at a time, on any processor
    avx2,   // eight blocks at once
    avx512, // sixteen blocks at once (AVX-512 F, BW, DQ and VBMI)
};

// The set the cipher uses: the widest this processor has, or the one
// QUANTUM_INSTRUCTIONS names (avx512, avx2 or scalar), never above what the
// processor has. Read once; a UseInstructionSet in force comes first.
InstructionSet instructionSet();

bool processorHas(InstructionSet set);

// The sets this processor has, scalar first.
std::vector<InstructionSet> availableInstructionSets();

const char *nameOf(InstructionSet set);
std::optional<InstructionSet> instructionSetNamed(QStringView name);

// The set QUANTUM_INSTRUCTIONS names, if it names one.
std::optional<InstructionSet> requestedInstructionSet();

// Makes the cipher use `set` (capped by the processor) while it lives, so
// that tests and benchmarks can compare the paths in one process.
class UseInstructionSet {
public:
    explicit UseInstructionSet(InstructionSet set);
    ~UseInstructionSet();
    UseInstructionSet(const UseInstructionSet &) = delete;
    UseInstructionSet &operator=(const UseInstructionSet &) = delete;

private:
    int m_previous;
};

} // namespace quantum
