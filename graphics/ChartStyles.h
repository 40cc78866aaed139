// The chart styles resource files name: colours of candlestick and box-plot elements, stored in
// the resource registry by name and shared with the charts that draw them.
#pragma once

#include <cstdint>

namespace TNC {

// Packed colours 0xTTBBGGRR.
class CandlesStyle {
public:
    uint32_t lineColor = 0x007D7D7D;
    uint32_t upColor = 0x000A0FF3;    // red
    uint32_t downColor = 0x00056E0F;  // green
    uint32_t textColor = 0x00111111;
    int kType = 0;  // 1: the bars of the "kline_usa" style
};

class BoxPlotStyle {
public:
    uint32_t lineColor = 0x007D7D7D;
    uint32_t backColor = 0x009999F8;
};

}  // namespace TNC
