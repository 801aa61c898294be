#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the program when a property of a fuzz target does not hold, so that libFuzzer keeps
// the input and a replay of the corpus fails.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
