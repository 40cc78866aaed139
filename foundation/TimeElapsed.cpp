/*
 * Times intervals with the performance counter: the frequency is read once at construction, Start
 * stores the current count, and each query scales the count difference by 1000 over that
 * frequency.
 */
#include "foundation/TimeElapsed.h"

#include "win32/WinRuntime.h"

namespace TNC {

CTimeElapsed::CTimeElapsed()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    m_frequency = frequency.QuadPart;
    Start();
}

void CTimeElapsed::Start()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    m_start = now.QuadPart;
}

double CTimeElapsed::GetElapsedMicroseconds()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - m_start) * 1000.0 / static_cast<double>(m_frequency);
}

}  // namespace TNC
