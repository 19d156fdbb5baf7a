/*
 * Chooses the scene's scale, fixed or steered by frame times. frameTook fills a batch, decide
 * judges it by its median, and changing mode drops a half-filled batch.
 */
#include "platform/render/render_scale.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

float steppedWithin(float scale) {
  float stepped = std::round(scale / RenderScale::kStep) * RenderScale::kStep;
  return std::clamp(stepped, RenderScale::kLowest, RenderScale::kHighest);
}

}  // namespace

void RenderScale::setFixed(float scale) {
  follow_ = false;
  value_ = steppedWithin(scale);
  count_ = 0;
}

void RenderScale::followFrameTime(float from) {
  follow_ = true;
  value_ = steppedWithin(from);
  count_ = 0;
}

void RenderScale::frameTook(float seconds) {
  // Written as a negated comparison so that NaN is turned away too.
  if (!follow_ || !(seconds > 0) || seconds > kHitchSeconds) {
    return;
  }
  frames_[static_cast<std::size_t>(count_++)] = seconds;
  if (count_ == kFramesPerDecision) {
    decide();
    count_ = 0;
  }
}

// The cost of a frame is mostly filling pixels, so it goes with the square of the scale.
void RenderScale::decide() {
  // Reorders the batch, which is finished with after this decision.
  auto middle = frames_.begin() + kFramesPerDecision / 2;
  std::nth_element(frames_.begin(), middle, frames_.end());
  const float typical = *middle;
  if (typical > kFrameBudgetSeconds * kLowerAbove) {
    // At scale 1 a typical 25 ms gives sqrt(16.7 / 25), about 0.82, which rounds down to 0.80.
    float fitting = value_ * std::sqrt(kFrameBudgetSeconds / typical);
    float lowered = std::max(fitting, value_ * (1.0f - kLargestCut));
    // Always at least a step, rounding down.
    value_ = std::max(kLowest, std::min(value_ - kStep, std::floor(lowered / kStep) * kStep));
    value_ = steppedWithin(value_);
    return;
  }
  float raised = std::min(kHighest, value_ + kStep);
  // Going from 0.5 to 0.55 costs 1.21 times as much, so the typical frame must be under about 11
  // ms.
  float expected = typical * (raised / value_) * (raised / value_);
  if (raised > value_ && expected < kFrameBudgetSeconds * kRaiseBelow) {
    value_ = steppedWithin(raised);
  }
}

}  // namespace platform
