#pragma once

// Timed sequences: routines of a component that run across frames.
//
//   Sequence General::GameOverScreen() {
//     crashedImage->setActive(true);
//     co_await WaitSeconds(1.0f);          // game time: stops while the time scale is 0
//     co_await WaitRealtimeSeconds(0.5f);  // real time: runs while paused
//     co_await NextFrame();
//   }
//   startSequence(GameOverScreen());
//
// A started sequence runs at once up to its first wait. The engine resumes it after the frame
// callbacks of the frame in which its wait is over. It ends when it returns, when its
// component is disabled or destroyed, or when its object is deactivated.

#include <coroutine>
#include <exception>
#include <utility>

namespace platform {

enum class WaitClock { nextFrame, gameTime, realTime };

struct SequenceWait {
  WaitClock clock = WaitClock::nextFrame;
  double until = 0;  // on the wait's clock
};

class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // Per-frame game code does not throw; a throw escaping a sequence is a programming error.
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle handle) : handle_(handle) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { destroy(); }

  // Hands the coroutine to the engine's scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void destroy() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }
  Handle handle_;
};

// The clocks a wait is measured on; defined by the engine.
double sequenceClock(WaitClock clock);

struct SequenceAwaiter {
  WaitClock clock;
  double seconds;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const noexcept {
    handle.promise().wait = {clock, sequenceClock(clock) + seconds};
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time.
inline SequenceAwaiter WaitSeconds(float seconds) {
  return {WaitClock::gameTime, seconds};
}
// Waits `seconds` of unscaled real time.
inline SequenceAwaiter WaitRealtimeSeconds(float seconds) {
  return {WaitClock::realTime, seconds};
}
// Waits until the next frame.
inline SequenceAwaiter NextFrame() {
  return {WaitClock::nextFrame, 0};
}

}  // namespace platform
