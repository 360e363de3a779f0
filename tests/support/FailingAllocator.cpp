/*
 * Replaces the global operator new and delete so that chosen allocations of the calling thread
 * fail, and sweeps a call through such failures. Each form of new goes through Allocate, which
 * counts the request and checks the count against the thread's failure point. The sweep sets that
 * point, runs the call through Outcome, which clears it again, and compares what the run left with
 * the result of a first run.
 */
#include "tests/support/FailingAllocator.h"

#include <cstdlib>
#include <new>

#include "platform/runtime/Exceptions.h"

namespace {

// Number of the first allocation to fail, counted from 1; with 0 none fails.
thread_local std::size_t failFrom = 0;
thread_local bool failOne = false;  // only the allocation failFrom fails
thread_local std::size_t allocations = 0;

// Counts before it decides, so refused requests count too: with failFrom 2, request 1 succeeds and
// 2 and 3 fail, or 3 succeeds again when failOne is set.
void* Allocate(std::size_t size, std::size_t alignment) {
  ++allocations;
  if (failFrom != 0 && (failOne ? allocations == failFrom : allocations >= failFrom)) {
    return nullptr;
  }
  // malloc(0) may return null, which the callers would take for a failed allocation.
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc wants a multiple of the alignment: 70 bytes at alignment 32 become 96.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  if (void* p = Allocate(size, alignment)) return p;
  throw std::bad_alloc();
}

// Lets allocations succeed again, keeping the count.
void Disarm() {
  failFrom = 0;
}

// How a run ended: "" when it completed, else the error it raised.
std::string Outcome(const std::function<void()>& call, bool& outOfMemory) {
  outOfMemory = false;
  try {
    call();
  } catch (const EOutOfMemory&) {
    Disarm();
    // The text returned for this case is empty as well, so only this flag tells it from a
    // completed run.
    outOfMemory = true;
  } catch (const std::bad_alloc&) {
    Disarm();
    return "std::bad_alloc";
  } catch (const std::exception& error) {
    // Disarmed before the text is built, as building it may allocate.
    Disarm();
    return std::string("error: ") + error.what();
  }
  Disarm();
  return {};
}

}  // namespace

namespace fixtures {

void FailFrom(std::size_t n) {
  failFrom = n;
  failOne = false;
  allocations = 0;
}

void FailOnly(std::size_t n) {
  FailFrom(n);
  failOne = true;
}

std::size_t Allocations() {
  return allocations;
}

std::string EveryAllocationFailing(const std::function<void()>& call,
                                   const std::function<std::string()>& describe) {
  bool outOfMemory = false;
  const std::string freeError = Outcome(call, outOfMemory);
  const std::string freeResult = freeError.empty() ? describe() : freeError;
  for (std::size_t n = 1;; ++n) {
    for (const bool one : {false, true}) {
      one ? FailOnly(n) : FailFrom(n);
      const std::string error = Outcome(call, outOfMemory);
      // Disarm leaves the count standing; it is read here before the strings below can add to it.
      const bool failed = allocations >= n;
      const std::string which = "allocation " + std::to_string(n) +
                                (!failed ? " (none failing)"
                                 : one   ? " alone failing"
                                         : " on failing");
      if (outOfMemory) {
        // Running out of memory is accepted only when an allocation was made to fail.
        if (failed) continue;
        return which + ": Out of memory";
      }
      const std::string result = error.empty() ? describe() : error;
      if (result != freeResult) return which + ": " + result + " instead of " + freeResult;
      // The sweep ends well only here: a call that makes 3 allocations in each run gets through n
      // = 1 to 3 and returns at n = 4.
      if (!failed) return {};
    }
  }
}

}  // namespace fixtures

void* operator new(std::size_t size) {
  // Alignment 0 takes the malloc path in Allocate.
  return AllocateOrThrow(size, 0);
}
void* operator new[](std::size_t size) {
  return AllocateOrThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* p) noexcept {
  // free takes memory from malloc and aligned_alloc alike, so no form of delete needs the size or
  // alignment.
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
