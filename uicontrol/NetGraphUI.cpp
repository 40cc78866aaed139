/*
 * Builds a fixed-size graph when the control is constructed, then relaxes it. Nodes start at
 * random positions in a 400-pixel square, with one edge per node index. Then come about 500
 * relaxation rounds. Each round runs twenty spring sweeps over the edges and then one repulsion
 * pass over all node pairs, collecting every move in the nodes' dx and dy before applying them
 * together. Painting and clicks do nothing.
 */
#include "uicontrol/NetGraphUI.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(NetGraphUI)

namespace {

constexpr double kRestLength = 100;
constexpr double kSpring = -0.02;
constexpr double kRepulsionReach = 200;
constexpr int kSpringSweeps = 20;
constexpr int kArea = 400;

}  // namespace

// The time in seconds, cut to 32 bits, seeds the control's own generator.
NetGraphUI::NetGraphUI() : NetGraphUI(uint32_t(std::time(nullptr))) {}

NetGraphUI::NetGraphUI(uint32_t seed) { Build(seed); }

void NetGraphUI::Build(uint32_t seed)
{
    std::minstd_rand random(seed);
    for (int k = 1; k <= kNodeCount; ++k) {
        Node& node = m_nodes[k - 1];
        node.x = double(random() % kArea);
        node.y = double(random() % kArea);
        // Node k−1 gets the edge from floor(√k) to (k+1) mod 20: k=9 gives 3→10 and k=20 gives
        // 4→1, so every edge starts at one of nodes 1 to 4.
        m_edges[k - 1] = Edge{int(std::sqrt(double(k))), (k + 1) % kNodeCount};
    }
    // Each round multiplies the temperature by 0.001^(1/500), so it falls to 0.001, ending the
    // loop, after about 500 rounds; m_iterations counts them.
    const double cooling = std::pow(0.001, 0.002);
    double temperature = 1.0;
    m_iterations = 0;
    while (temperature > 0.001) {
        temperature += (0 - temperature) * (1 - cooling);
        ++m_iterations;
        // Springs: nearer than the rest length pushes apart, farther pulls together.
        for (int sweep = 0; sweep < kSpringSweeps; ++sweep) {
            for (const Edge& e : m_edges) {
                if (e.a == e.b)
                    continue;
                Node& a = m_nodes[e.a];
                Node& b = m_nodes[e.b];
                double dx = (b.x + b.dx) - (a.x + a.dx);
                double dy = (b.y + b.dy) - (a.y + a.dy);
                if (dx == 0)
                    dx = (double(random()) - 0.5) * 1e-6;
                if (dy == 0)
                    dy = (double(random()) - 0.5) * 1e-6;
                dx = std::trunc(dx);
                dy = std::trunc(dy);
                const double d = std::max(std::sqrt(dx * dx + dy * dy), 0.01);
                // Force over distance, so f·dx is a move along the edge: at d=50, f=−0.02 and a
                // moves a fiftieth of the gap away from b; at d=200, f=0.01 and a moves a
                // hundredth of it closer.
                const double f = (kRestLength - d) * kSpring / d;
                a.dx += f * dx;
                a.dy += f * dy;
                b.dx -= f * dx;
                b.dy -= f * dy;
            }
        }
        // Repulsion between every pair closer than the reach, from the positions only.
        for (int i = 0; i < kNodeCount; ++i) {
            for (int j = i + 1; j < kNodeCount; ++j) {
                Node& p = m_nodes[i];
                Node& q = m_nodes[j];
                const double dx = p.x - q.x, dy = p.y - q.y;
                const double d = std::max(std::sqrt(dx * dx + dy * dy), 0.01);
                if (d >= kRepulsionReach)
                    continue;
                // Push strength in pixels: 1 below 50 pixels apart, else a logistic curve slowly
                // falling with distance (0.5 at d=100); each node moves k along the line between
                // the two.
                const double k = d < 50 ? 1.0 : 1.0 / (std::exp((d / 100 - 1) * 0.05) + 1);
                p.dx += k / d * dx;
                p.dy += k / d * dy;
                q.dx -= k / d * dx;
                q.dy -= k / d * dy;
            }
        }
        for (Node& node : m_nodes) {
            node.x += node.dx;
            node.y += node.dy;
            node.dx = node.dy = 0;
        }
    }
}

int NetGraphUI::OnLButtonUp(WPARAM, LPARAM) { return 0; }

int NetGraphUI::DoPaint(ISurface*, RECT*) { return 0; }

}  // namespace TNC
