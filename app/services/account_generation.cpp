/*
 * Holds the counter behind the marks; each advance adds one, so a mark taken earlier no longer
 * compares equal.
 */
#include "services/account_generation.h"

namespace detail_account_generation {
quint64 generation = 1;
}  // namespace detail_account_generation

quint64 AccountGeneration::current() { return detail_account_generation::generation; }

void AccountGeneration::advance() { ++detail_account_generation::generation; }

void AccountGeneration::Mark::require() const {
    if (!isCurrent()) throw Changed();
}
