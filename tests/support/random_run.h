#pragma once

// The seed and the rounds of a seeded random test. Each area's test names a fixed seed and its own
// number of rounds, which is what CI runs; two variables change them for a run by hand or a longer
// run (scripts/random-long: ten seeds, ten times the rounds):
//   IVRA_RANDOM_SEED    another seed, for every random test of the run (to repeat a failed run too);
//   IVRA_RANDOM_ROUNDS  a whole factor for every area's rounds (1 unless given).
// The run prints its seed and rounds ("random run <name>: seed S, rounds R"), so that a failure can be
// repeated and the long run can report what it ran.

#include <QtGlobal>

#include <cstdio>
#include <optional>

struct RandomRun {
    quint32 seed = 0;
    int rounds = 0;
};

namespace detail_random_run {
inline std::optional<qint64> wholeVariable(const char* name) {
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}
}  // namespace detail_random_run

inline RandomRun randomRun(const char* name, quint32 fixedSeed, int rounds) {
    using namespace detail_random_run;
    RandomRun run{fixedSeed, rounds};
    if (const std::optional<qint64> seed = wholeVariable("IVRA_RANDOM_SEED")) run.seed = quint32(*seed);
    if (const std::optional<qint64> factor = wholeVariable("IVRA_RANDOM_ROUNDS"); factor && *factor >= 1 && *factor <= 1000)
        run.rounds = int(qint64(rounds) * *factor);
    std::printf("random run %s: seed %u, rounds %d\n", name, unsigned(run.seed), run.rounds);
    std::fflush(stdout);
    return run;
}
