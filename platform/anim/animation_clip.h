#pragma once

// Animation clips: keyframed paths of position and rotation over time, for the animated object
// itself and for named children below it. Positions follow a smooth curve through their keys
// (cubic Hermite with Catmull-Rom tangents, so the motion has no corners); rotations turn
// along the shortest arc between keys (slerp). Clips are hand-written JSON files in
// assets/anim/clips/<name>.json; assets/anim/README.md describes the format.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace platform {

struct PositionKey {
  float time = 0;
  Vec3 position;
};

struct RotationKey {
  float time = 0;
  Quat rotation;
};

// The keys of one transform. Keys are in increasing time; before the first key a path holds
// the first value, after the last key the last value.
class TransformTrack {
 public:
  // "" is the animated object itself; otherwise a child name or a path of names, "Arm/Hand".
  std::string path;
  std::vector<PositionKey> positions;
  std::vector<RotationKey> rotations;

  bool movesPosition() const { return !positions.empty(); }
  bool movesRotation() const { return !rotations.empty(); }
  Vec3 positionAt(float time) const;
  Quat rotationAt(float time) const;
};

class AnimationClip final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "AnimationClip";
  static constexpr std::string_view kFolder = "anim/clips";

  // `length` below the last key's time is raised to it.
  AnimationClip(std::vector<TransformTrack> tracks, float length, bool loop);

  const std::vector<TransformTrack>& tracks() const { return tracks_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }

  // The time within the clip for `seconds` of playing: wrapped into 0..length when looping,
  // otherwise held at the ends.
  float clipTime(double seconds, bool loop) const;

  // Reads a clip file. Null, after one log line naming the file and the field at fault, when
  // the file is missing or is not a valid clip.
  static std::shared_ptr<AnimationClip> loadFile(const std::filesystem::path& file);
  // The file of the clip `name`: assets/anim/clips/<name>.json.
  static std::filesystem::path fileFor(std::string_view name);

 private:
  std::vector<TransformTrack> tracks_;
  float length_;
  bool loop_;
};

}  // namespace platform
