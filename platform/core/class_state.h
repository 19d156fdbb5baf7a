#pragma once

// Class-wide state of game components (static flags, singletons, broadcast events) lives for
// the whole program and survives scene loads. A fresh engine puts every piece back to its
// initial value, so each test and each run starts clean.

#include <utility>

namespace platform {

class ClassState {
 public:
  ClassState();
  ClassState(const ClassState&) = delete;
  ClassState& operator=(const ClassState&) = delete;
  virtual ~ClassState();
  virtual void resetToInitial() = 0;

  // Called by every new engine.
  static void resetAll();
};

// A class-wide value: `static inline ClassWide<bool> gameOver{false};`
template <class T>
class ClassWide final : public ClassState {
 public:
  ClassWide() : initial_(), value_() {}
  ClassWide(T initial) : initial_(initial), value_(std::move(initial)) {}

  ClassWide& operator=(T value) {
    value_ = std::move(value);
    return *this;
  }
  operator T&() { return value_; }
  operator const T&() const { return value_; }
  T& get() { return value_; }
  const T& get() const { return value_; }
  // Lets pointer-like values be used directly: `General::Instance->CurrentStars`.
  T& operator->() { return value_; }

  void resetToInitial() override { value_ = initial_; }

 private:
  T initial_;
  T value_;
};

}  // namespace platform
