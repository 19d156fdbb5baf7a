#pragma once

// Counts the allocations the calling thread makes while `work` runs (this test program
// replaces the global operator new to do so).

#include <functional>

long countAllocationsDuring(const std::function<void()>& work);
