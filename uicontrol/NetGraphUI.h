// A force-directed graph layout in an early state: construction makes a random graph of 20
// nodes and 20 edges and relaxes the positions with springs and repulsion under a cooling
// schedule. The control draws nothing of it (only its background and border) and takes no input.
//
// The positions come from a generator of the control's own, seeded with the time in seconds:
// graphs built within one second start alike, and the process's rand() sequence is untouched.
#pragma once

#include "uicontrol/CControlUI.h"

#include <cstdint>

namespace TNC {

class NetGraphUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(NetGraphUI)

public:
    static constexpr int kNodeCount = 20;
    static constexpr int kEdgeCount = 20;

    struct Node {
        double x = 0, y = 0;    // position in pixels
        double dx = 0, dy = 0;  // displacement collected during one iteration
    };
    struct Edge {
        int a = 0, b = 0;  // node indexes
    };

    NetGraphUI();
    // Seeds the generator with seed instead of the time.
    explicit NetGraphUI(uint32_t seed);

    // No bounds check.
    const Node& GetNode(int index) const { return m_nodes[index]; }
    const Edge& GetEdge(int index) const { return m_edges[index]; }
    // Relaxation rounds the construction ran.
    int GetIterations() const { return m_iterations; }

    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;

private:
    void Build(uint32_t seed);

    Node m_nodes[kNodeCount];
    Edge m_edges[kEdgeCount];
    int m_iterations = 0;
};

}  // namespace TNC
