// Helpers shared by the fuzz targets.
#pragma once

#include <cstdio>
#include <cstdlib>

// A broken promise of a reader is a finding, as a crash is: print where and abort.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)
