// golvantrix-bench: Google Benchmark's own options, and --round-keys=FILE for
// the key script of the full round.
#include <benchmark/benchmark.h>

#include <cstring>

#include "round_keys.h"

int main(int argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--round-keys=", 13) == 0)
            set_round_keys(argv[i] + 13);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
