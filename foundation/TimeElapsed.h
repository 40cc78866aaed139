// A stopwatch over the high-resolution performance counter.
#pragma once

#include <cstdint>

namespace TNC {

class CTimeElapsed {
public:
    CTimeElapsed();

    void Start();
    // Milliseconds, with a fraction, since construction or the last Start; the name keeps
    // the interface's spelling.
    double GetElapsedMicroseconds();

private:
    int64_t m_start = 0;
    int64_t m_frequency = 1;
};

}  // namespace TNC
