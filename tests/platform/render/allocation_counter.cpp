/*
 * Replaces the global operator new and delete with malloc and free, adding to a per-thread tally
 * only while the given work runs.
 */
#include "tests/platform/render/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool counting = false;
thread_local long count = 0;
}  // namespace

long countAllocationsDuring(const std::function<void()>& work) {
  count = 0;
  counting = true;
  work();
  counting = false;
  return count;
}

void* operator new(std::size_t size) {
  if (counting) {
    ++count;
  }
  // Malloc may return null for zero bytes, which would look like failure, so one is asked for.
  if (void* memory = std::malloc(size ? size : 1)) {
    return memory;
  }
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
