// Line series that keep their data in plain arrays a host streams into, possibly from a thread
// of its own, while the UI thread paints: a ring of y values over fixed x values (a strip
// chart), the same with error bars, and a double buffer whose producer fills the back buffer
// while the front one is shown. Each guards its arrays with its own spin lock.
#pragma once

#include "chart/CChartSeriesLine.h"
#include "framework/DataRangeHelper.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace TNC {

class CChartSeriesBufferLine : public CChartSeriesLine {
    UI_DECLARE_RUNTIME_CLASS(CChartSeriesBufferLine)

public:
    CChartSeriesBufferLine() = default;
    explicit CChartSeriesBufferLine(CChartCoordinate* coordinate) : m_coordinate(coordinate) {}
    ~CChartSeriesBufferLine() override;

    void OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty) override;
    void ShellSeriesAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    // Locked. Once the ring holds capacity values each new one overwrites the oldest.
    void AppendValue2(double y, int trackRange);
    void AppendVectorValue2(const double* ys, int count, int trackRange);
    // Locked; no ring and no limit.
    void AppendValuePair(double x, double y, int trackRange);
    void AppendValuePairs(const double* xs, const double* ys, int count, int trackRange);
    // Locked: x = start, start + step ...; the capacity becomes count.
    void InitVector1Data(int count, double start, double step);
    void Clear(int keepX);
    // Locked; 0 or the current capacity does nothing; stored values stay.
    void SetCapacity(uint32_t capacity);
    int GetCapacity() const { return int(m_capacity); }
    // 0 is ignored; a position at or past the stored count is taken modulo the count.
    void SetFirstPos(uint32_t position);
    uint32_t GetFirstPos() const { return m_first; }
    void SetValue2Offset(double offset) { m_offset = offset; }
    void GetRangeV2(double& min, double& max) const
    {
        min = m_range.Min();
        max = m_range.Max();
    }
    void Attach(CChartCoordinate* coordinate) { m_coordinate = coordinate; }
    // Not locked: for the UI thread.
    std::vector<double>& GetVector1() { return m_x; }
    std::vector<double>& GetVector2() { return m_y; }

protected:
    // The ring append of y (and of e into errors when given) under the caller's lock.
    void ringAppend(double y, const double* e);
    // After each marker; the error bar series draws its bar there.
    virtual void paintAfterMarker(ISurface*, size_t /*i*/, size_t /*k*/, VecFloat2 /*marker*/) {}
    void setFirstLocked(uint32_t position);

    CChartCoordinate* m_coordinate = nullptr;
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<double> m_errors;
    double m_offset = 0;
    uint32_t m_first = 0;
    uint32_t m_capacity = 0xFFFFFFFFu;
    std::atomic<int> m_lock{0};
    DataRangeHelper m_range;
    bool m_xSorted = true;  // ascending x: the visible points are found by binary search
};

class CChartSeriesLineErrorBar : public CChartSeriesBufferLine {
    UI_DECLARE_RUNTIME_CLASS(CChartSeriesLineErrorBar)

public:
    CChartSeriesLineErrorBar() = default;
    explicit CChartSeriesLineErrorBar(CChartCoordinate* coordinate) : CChartSeriesBufferLine(coordinate) {}

    // Locked; tracking widens the range by y - error and y + error.
    void AppendValue2(double y, double error, int trackRange);
    // Unlike the buffer line, the capacity stays.
    void InitVector1Data(int count, double start, double step);
    std::vector<double>& GetVector3() { return m_errors; }

protected:
    void paintAfterMarker(ISurface* surface, size_t i, size_t k, VecFloat2 marker) override;
};

class CChartSeriesDoubleBufferLine : public CChartSeriesLine {
    UI_DECLARE_RUNTIME_CLASS(CChartSeriesDoubleBufferLine)

public:
    CChartSeriesDoubleBufferLine() = default;
    explicit CChartSeriesDoubleBufferLine(CChartCoordinate* coordinate) : m_coordinate(coordinate) {}
    ~CChartSeriesDoubleBufferLine() override;

    void OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty) override;
    void ShellSeriesAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    // The single producer's append: the back buffer unlocked, the swap locked. 1 after a swap.
    int AppendBackValue2AndAutoSwap(double y);
    // A negative buffer is 0, another is taken modulo 2.
    void AppendValue2(int buffer, double y);
    void AppendValuePair(int buffer, double x, double y);
    void InitVector1Data(int count, double start, double step);
    void Clear(int buffer, int keepX);
    void ClearAll();
    void PresentSwapData();
    void SetCapacity(uint32_t capacity);
    int GetCapacity() const { return int(m_capacity); }
    // Buffers other than 0 and 1 are refused; 0 is ignored; positions wrap at the count.
    void SetFirstPos(int buffer, uint32_t position);
    void SetValue2Offset(double offset) { m_offset = offset; }
    std::vector<double>& GetVector1(int buffer) { return m_x[index(buffer)]; }
    std::vector<double>& GetVector2(int buffer) { return m_y[index(buffer)]; }
    // Widens min and max by buffer's values; buffers above 1 are refused.
    void GetVectorV2Range(int buffer, double& min, double& max) const;
    int GetFrontBufferIndex() const { return (m_back.load() + 1) % 2; }
    int GetBackBufferIndex() const { return m_back.load(); }
    int GetFrontBufferPointLength() const { return int(m_y[GetFrontBufferIndex()].size()); }
    int GetBackBufferPointLength() const { return int(m_y[GetBackBufferIndex()].size()); }
    uint32_t GetFirstPos(int buffer) const { return m_first[index(buffer)]; }
    void Attach(CChartCoordinate* coordinate) { m_coordinate = coordinate; }

private:
    static int index(int buffer) { return buffer < 0 ? 0 : buffer % 2; }
    void appendTo(int b, double y);

    CChartCoordinate* m_coordinate = nullptr;
    std::vector<double> m_x[2];
    std::vector<double> m_y[2];
    double m_offset = 0;
    uint32_t m_first[2] = {0, 0};
    std::atomic<int> m_back{1};
    uint32_t m_capacity = 100;
    std::atomic<int> m_lock{0};
};

}  // namespace TNC
