#pragma once

// How much of the screen's resolution the 3D scene is drawn at; the interface is always drawn
// at full resolution over it. Fixed (1 by default), or following the frame time: it lowers
// itself when frames run past the frame budget and rises again when there is room, never below
// the share at which cones and the car's outline still read clearly on a phone. Following the
// frame time it also says whether frames have room for smoothing the scene's edges where that
// is dear (a software rasteriser): taken only at full resolution with plenty to spare, and the
// first thing given up when frames run long.

#include <array>

namespace platform {

class RenderScale {
 public:
  // At this share of a 1280×720 screen level 1's farthest cones still show their shape and the
  // car its outline; the interface, drawn at full resolution, is not affected.
  static constexpr float kLowest = 0.4f;
  static constexpr float kHighest = 1.0f;
  // Scales are whole steps, so the scene's drawing target is remade only at a real change.
  static constexpr float kStep = 0.05f;
  static constexpr float kFrameBudgetSeconds = 1.0f / 60.0f;
  // Frames looked at before each decision.
  static constexpr int kFramesPerDecision = 20;
  // The typical frame of a decision's frames running past this share of the budget lowers the
  // scale, one under this share with the scale a step higher raises it.
  static constexpr float kLowerAbove = 1.05f;
  static constexpr float kRaiseBelow = 0.8f;
  // Loading a scene or compiling a shader is no sign of what drawing costs.
  static constexpr float kHitchSeconds = 0.25f;
  // How far one decision lowers the scale at most.
  static constexpr float kLargestCut = 0.25f;
  // Typical frames at full resolution under this share of the budget have room for the edge
  // smoothing, which costs a software rasteriser up to about a third more.
  static constexpr float kSmoothBelow = 0.6f;

  float value() const { return value_; }
  bool followsFrameTime() const { return follow_; }
  bool roomToSmooth() const { return roomToSmooth_; }

  // Clamped to kLowest..kHighest and rounded to a whole step; `smoothEdges` grants the edge
  // smoothing wherever it is dear, whatever it costs.
  void setFixed(float scale, bool smoothEdges = false);
  // Starts from `from` (clamped and stepped as a fixed scale is). By default that is the floor:
  // the scale then climbs while frames leave room, where starting at full resolution made the
  // rasteriser's largest buffers for the first frames and kept them for the whole run.
  void followFrameTime(float from = kLowest);

  // The time the last frame took to make, drawing included, without any wait for the display.
  void frameTook(float seconds);

 private:
  void decide();

  float value_ = kHighest;
  bool follow_ = false;
  bool roomToSmooth_ = false;
  std::array<float, kFramesPerDecision> frames_{};
  int count_ = 0;
};

}  // namespace platform
