#pragma once

// What every harness here shares: the libFuzzer entry point each one defines, and the text of
// an input. A harness is built two ways: with libFuzzer (scripts/fuzz), and with replay_main.cpp
// into a plain test that runs the kept regression inputs in every test run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken promise of the code under test: reported and ended at once, so libFuzzer keeps the
// input that broke it.
[[noreturn]] inline void broken(const char* promise) {
  std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
  std::abort();
}

// Every line a rejected file produces is one short line.
inline void checkOneLine(std::string_view line) {
  if (line.find('\n') != std::string_view::npos || line.size() > 2000) {
    broken("an error line is one line of at most 2000 bytes");
  }
}

}  // namespace fuzz
