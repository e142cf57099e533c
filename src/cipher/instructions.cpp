/*
 * Picks which vector path the cipher runs by probing the processor, reading an environment
 * variable and honouring a process-wide override. Each candidate passes through one cap, so a set
 * the processor lacks is never chosen. The override is shared by all threads and wins over the
 * cached choice.
 */
#include "cipher/instructions.h"

#include <QString>

#include <atomic>

namespace quantum {

namespace {

constexpr int noOverride = -1;
// Holds an InstructionSet as an int, or -1, which no enumerator equals.
std::atomic<int> overridden{noOverride};

InstructionSet widestOfProcessor()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vbmi"))
        return InstructionSet::avx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
        __builtin_cpu_supports("bmi2"))
        return InstructionSet::avx2;
#endif
    return InstructionSet::scalar;
}

InstructionSet capped(InstructionSet set)
{
    static const InstructionSet widest = widestOfProcessor();
    // Relies on the enumerators being declared narrowest to widest: with avx2 as widest, avx512
    // becomes avx2 and scalar stays.
    return set > widest ? widest : set;
}

} // namespace

std::optional<InstructionSet> instructionSetNamed(QStringView name)
{
    for (InstructionSet set :
         {InstructionSet::scalar, InstructionSet::avx2, InstructionSet::avx512})
        if (name.compare(QLatin1StringView(nameOf(set)), Qt::CaseInsensitive) == 0)
            return set;
    return std::nullopt;
}

std::optional<InstructionSet> requestedInstructionSet()
{
    return instructionSetNamed(qEnvironmentVariable("QUANTUM_INSTRUCTIONS"));
}

InstructionSet instructionSet()
{
    // Fixed at the first call. Without a recognised name it starts from avx512, which the cap
    // lowers to the processor's widest.
    static const InstructionSet chosen =
        capped(requestedInstructionSet().value_or(InstructionSet::avx512));
    const int forced = overridden.load(std::memory_order_relaxed);
    return forced == noOverride ? chosen : static_cast<InstructionSet>(forced);
}

bool processorHas(InstructionSet set)
{
    return capped(set) == set;
}

std::vector<InstructionSet> availableInstructionSets()
{
    std::vector<InstructionSet> sets;
    for (InstructionSet set :
         {InstructionSet::scalar, InstructionSet::avx2, InstructionSet::avx512})
        if (processorHas(set))
            sets.push_back(set);
    return sets;
}

const char *nameOf(InstructionSet set)
{
    switch (set) {
    case InstructionSet::scalar:
        return "scalar";
    case InstructionSet::avx2:
        return "avx2";
    case InstructionSet::avx512:
        break;
    }
    return "avx512";
}

// The exchange keeps the earlier override, so nested objects work if destroyed in reverse order.
UseInstructionSet::UseInstructionSet(InstructionSet set)
    : m_previous(overridden.exchange(static_cast<int>(capped(set))))
{
}

UseInstructionSet::~UseInstructionSet()
{
    overridden.store(m_previous);
}

} // namespace quantum
