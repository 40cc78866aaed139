// The running minimum and maximum of a series of values; NaN values are ignored.
#pragma once

#include <limits>

namespace TNC {

class DataRangeHelper {
public:
    void Add(double x)
    {
        // Comparisons with NaN are false, so a NaN changes neither bound.
        if (x > m_max)
            m_max = x;
        if (x < m_min)
            m_min = x;
    }
    // The largest finite double until a value was added.
    double Min() const { return m_min; }
    // Its negative until a value was added.
    double Max() const { return m_max; }
    void Reset()
    {
        m_min = std::numeric_limits<double>::max();
        m_max = -std::numeric_limits<double>::max();
    }

private:
    double m_min = std::numeric_limits<double>::max();
    double m_max = -std::numeric_limits<double>::max();
};

}  // namespace TNC
