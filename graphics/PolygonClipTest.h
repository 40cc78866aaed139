// Test hooks of the polygon clipper: make its allocations fail on purpose.
#pragma once

namespace PolygonClipTest {

// The calling thread's clip calls may then allocate `count` more times; the next allocation
// fails. A negative count lifts the limit.
void SetAllocationLimit(int count);

// Whether an allocation failed on the calling thread under a limit since the limit was set.
bool AllocationFailed();

}  // namespace PolygonClipTest
