// The threads that share the work of painting one large path: the surface's and the charts'.
// Internal to the library.
//
// A map of hundreds of thousands of vertices takes a hundred milliseconds or more to rasterise
// on one core, though its contours and its bands of rows are independent: the surface deals
// them to these workers. The calling thread always takes tasks itself and waits only for tasks
// another thread has begun, so a call never waits for a busy or missing worker: with no other
// thread it does all the work alone.
#pragma once

#include "graphics/GPathStorage.h"

#include <functional>
#include <vector>

namespace TNC {

// Paths of fewer vertices are worked on by the painting thread alone: handing them out would
// cost about what it saves.
constexpr unsigned kWorkerPathVertices = 32768;

// Threads that work on one call at most: the processor's, up to eight; 1 on one core.
int SurfaceWorkerCount();
// Caps SurfaceWorkerCount at count (0 lifts the cap), so that tests and benches can compare
// one thread with several.
void LimitSurfaceWorkers(int count);
// Runs task(0) to task(count - 1), each once, on the workers and the calling thread, and
// returns when all have run. The tasks must not throw.
void RunOnSurfaceWorkers(int count, const std::function<void(int)>& task);

// Runs of whole contours of the first `end` vertices of path, to deal out: where each of `parts`
// runs begins (each but the first at a move; a run may be empty) and, last, end.
std::vector<unsigned> ContourRuns(GPathStorage& path, unsigned end, int parts);

}  // namespace TNC
