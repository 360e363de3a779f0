#pragma once

// A test binary that links tarnwick_failingallocator gets global allocation functions that can be
// made to fail on the calling thread, and a sweep that makes each allocation of a call fail in
// turn. Other threads always allocate.

#include <cstddef>
#include <functional>
#include <string>

namespace fixtures {

// From the n-th allocation on (counted from this call, 1 for the next one), every allocation
// of this thread through the global operator new fails; 0 lets them all succeed again.
void FailFrom(std::size_t n);
// The same for the n-th allocation alone.
void FailOnly(std::size_t n);
// The allocations asked for on this thread since the last FailFrom or FailOnly.
[[nodiscard]] std::size_t Allocations();

// Runs call freely, then again with its first allocation failing, once alone and once with
// every later one, then the same from its second on, and so on until a run needs no failing
// allocation. A run in which an allocation failed must raise EOutOfMemory or end as the free
// run did; every other run must end as the free run did: with the same text from describe
// (called with allocation working again), or with the same error. Gives what went wrong, or
// an empty text.
[[nodiscard]] std::string EveryAllocationFailing(const std::function<void()>& call,
                                                 const std::function<std::string()>& describe);

// A call and the description of what it leaves, for a table of such sweeps.
struct AllocationCase {
  std::function<void()> call;
  std::function<std::string()> describe;
};

}  // namespace fixtures
