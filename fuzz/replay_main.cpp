// Feeds saved inputs to a fuzz target's entry point without libFuzzer, so that
// the seed corpus and every crash input found run as an ordinary test in every
// build. Arguments are files or folders; a folder's files run in name order,
// and a folder that does not exist (no crash found yet) is skipped. The empty
// input always runs first. With QUANTUM_INSTRUCTIONS naming an instruction
// set this processor lacks, it says so and returns 77, which CTest counts as
// skipped.

#include "cipher/instructions.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

namespace fs = std::filesystem;

void replay(const fs::path &file)
{
    // Named before it runs, so that the test's output shows which input failed.
    std::printf("%s\n", file.c_str());
    std::fflush(stdout);
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (const auto set = quantum::requestedInstructionSet(); set && !quantum::processorHas(*set)) {
        std::printf("SKIP: this processor has no %s\n", quantum::nameOf(*set));
        return 77;
    }
    LLVMFuzzerTestOneInput(nullptr, 0);
    int count = 1;
    for (int a = 1; a < argc; ++a) {
        const fs::path path = argv[a];
        if (fs::is_regular_file(path)) {
            replay(path);
            ++count;
            continue;
        }
        if (!fs::is_directory(path))
            continue;
        std::vector<fs::path> files;
        for (const fs::directory_entry &entry : fs::directory_iterator(path))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path &file : files)
            replay(file);
        count += int(files.size());
    }
    std::printf("%d inputs replayed\n", count);
    return 0;
}
