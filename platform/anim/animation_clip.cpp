/*
 * Turns clip files into keyed tracks and samples them at a given time. loadFile passes the parsed
 * JSON to readClip and readTrack, which throw FieldError at the first mistake; loadFile catches it
 * and logs one line. For playback, clipTime maps played seconds to a time in the clip, and
 * positionAt and rotationAt then sample each track there. Sampling divides by the gaps between
 * keys, so it relies on strictly increasing key times; the reader enforces this, and tracks built
 * in code must keep to it as well.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_file_reader.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace platform {
namespace {

using anim_file::FieldError;

// The index of the last key at or before `time`; keys hold at least two entries and `time`
// lies strictly between the first and the last key.
template <class Key>
std::size_t segmentStart(const std::vector<Key>& keys, float time) {
  // upper_bound finds the first key later than `time`, and one step back is the segment's start.
  // With keys at 0, 1 and 3, time 1 finds index 2 and returns 1.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Key& key) { return t < key.time; });
  return static_cast<std::size_t>(after - keys.begin()) - 1;
}

// Catmull-Rom tangent for uneven key spacing; the end keys look only at their one neighbour.
Vec3 tangentAt(const std::vector<PositionKey>& keys, std::size_t i) {
  std::size_t before = i == 0 ? 0 : i - 1;
  std::size_t after = std::min(i + 1, keys.size() - 1);
  // With at least two keys the span is above zero, even at the ends. For times 0, 1, 3 and x
  // values 0, 2, 3 the tangent is (2 - 0) / 1 = 2 at the first key and (3 - 0) / 3 = 1 at the
  // middle one.
  float span = keys[after].time - keys[before].time;
  return (keys[after].position - keys[before].position) / span;
}

template <class Key>
void readKeyTimes(const std::vector<Key>& keys, std::string_view path) {
  for (std::size_t i = 1; i < keys.size(); ++i) {
    // Equal times are refused too, since they would make a segment of zero length to divide by.
    if (keys[i].time <= keys[i - 1].time) {
      throw FieldError(anim_file::element(path, i), "key times must increase");
    }
  }
}

// Keys: [{"t": 0, "position": [x, y, z], "rotation": [x, y, z]}, ...]; either value may be
// left out of a key, not both.
TransformTrack readTrack(std::string path, const nlohmann::json& keys, std::string_view field) {
  TransformTrack track;
  track.path = std::move(path);
  anim_file::requireArray(keys, field);
  if (keys.empty()) {
    throw FieldError(std::string(field), "a path needs at least one key");
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::string keyField = anim_file::element(field, i);
    const nlohmann::json& key = anim_file::requireObject(keys[i], keyField);
    anim_file::requireOnly(key, keyField, {"t", "position", "rotation"});
    if (!key.contains("t")) {
      throw FieldError(anim_file::member(keyField, "t"), "missing");
    }
    float time = anim_file::readNumber(key["t"], anim_file::member(keyField, "t"));
    if (time < 0) {
      throw FieldError(anim_file::member(keyField, "t"), "must not be negative");
    }
    if (!key.contains("position") && !key.contains("rotation")) {
      throw FieldError(keyField, "a key needs a position, a rotation or both");
    }
    // Positions and rotations go into separate lists, so a key that leaves one out does not
    // interrupt that path. With positions at 0 and 2 and only a rotation at 1, the position runs
    // from 0 to 2 in one segment.
    if (key.contains("position")) {
      track.positions.push_back(
          {time, anim_file::readVec3(key["position"], anim_file::member(keyField, "position"))});
    }
    if (key.contains("rotation")) {
      Vec3 euler = anim_file::readVec3(key["rotation"], anim_file::member(keyField, "rotation"));
      track.rotations.push_back({time, Quat::euler(euler)});
    }
  }
  // Checked after the split, so the index in the message counts position keys, not entries of the
  // file's list.
  readKeyTimes(track.positions, anim_file::member(field, "position keys"));
  readKeyTimes(track.rotations, anim_file::member(field, "rotation keys"));
  return track;
}

std::shared_ptr<AnimationClip> readClip(const nlohmann::json& file) {
  anim_file::requireObject(file, "");
  anim_file::requireOnly(file, "", {"loop", "length", "keys", "children"});
  bool loop = file.contains("loop") && anim_file::readFlag(file["loop"], "loop");
  // A missing length becomes 0, which the constructor raises to the last key's time.
  float length = file.contains("length") ? anim_file::readNumber(file["length"], "length") : 0;
  if (length < 0) {
    throw FieldError("length", "must not be negative");
  }
  std::vector<TransformTrack> tracks;
  if (file.contains("keys")) {
    tracks.push_back(readTrack("", file["keys"], "keys"));
  }
  if (file.contains("children")) {
    const nlohmann::json& children = anim_file::requireObject(file["children"], "children");
    for (const auto& [path, keys] : children.items()) {
      std::string field = anim_file::member("children", path);
      // The empty path is reserved for the animated object itself, whose keys belong in "keys".
      if (path.empty()) {
        throw FieldError(field, "a child path must not be empty; use \"keys\"");
      }
      tracks.push_back(readTrack(path, keys, field));
    }
  }
  if (tracks.empty()) {
    throw FieldError("keys", "a clip needs \"keys\" or \"children\"");
  }
  return std::make_shared<AnimationClip>(std::move(tracks), length, loop);
}

}  // namespace

Vec3 TransformTrack::positionAt(float time) const {
  if (positions.empty()) {
    return {};
  }
  // Written so that a time that is not a number holds the first key instead of indexing past
  // the last.
  if (!(time > positions.front().time)) {
    return positions.front().position;
  }
  // Leaving here at the last key also guarantees that key i + 1 exists below.
  if (time >= positions.back().time) {
    return positions.back().position;
  }
  std::size_t i = segmentStart(positions, time);
  const PositionKey& a = positions[i];
  const PositionKey& b = positions[i + 1];
  float span = b.time - a.time;
  float s = (time - a.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  // Hermite weights: h00 and h01 scale the two key positions, h10 and h11 their tangents. Halfway,
  // at s = 0.5, they are 0.5, 0.5, 0.125 and -0.125.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are per second while s runs from 0 to 1 over the segment, so each is multiplied by
  // the span.
  return a.position * h00 + tangentAt(positions, i) * (h10 * span) + b.position * h01 +
         tangentAt(positions, i + 1) * (h11 * span);
}

Quat TransformTrack::rotationAt(float time) const {
  if (rotations.empty()) {
    return Quat::identity();
  }
  if (!(time > rotations.front().time)) {
    return rotations.front().rotation;
  }
  if (time >= rotations.back().time) {
    return rotations.back().rotation;
  }
  std::size_t i = segmentStart(rotations, time);
  const RotationKey& a = rotations[i];
  const RotationKey& b = rotations[i + 1];
  return Quat::slerp(a.rotation, b.rotation, (time - a.time) / (b.time - a.time));
}

AnimationClip::AnimationClip(std::vector<TransformTrack> tracks, float length, bool loop)
    : tracks_(std::move(tracks)), length_(std::max(length, 0.0f)), loop_(loop) {
  // The longest track decides. A given length of 1 with a last position key at 1.5 and a last
  // rotation key at 2 becomes 2.
  for (const TransformTrack& track : tracks_) {
    if (!track.positions.empty()) {
      length_ = std::max(length_, track.positions.back().time);
    }
    if (!track.rotations.empty()) {
      length_ = std::max(length_, track.rotations.back().time);
    }
  }
}

float AnimationClip::clipTime(double seconds, bool loop) const {
  // A clip whose keys are all at time 0 can have no length; fmod by zero would give no number.
  if (length_ <= 0) {
    return 0;
  }
  if (loop) {
    // fmod keeps the sign of the played time, so a negative result is shifted up by one length.
    // With length 2, 5 s gives 1 and -0.5 s gives 1.5. Working in double keeps long playing times
    // precise.
    double wrapped = std::fmod(seconds, static_cast<double>(length_));
    return static_cast<float>(wrapped < 0 ? wrapped + length_ : wrapped);
  }
  return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(length_)));
}

std::filesystem::path AnimationClip::fileFor(std::string_view name) {
  return AssetLibrary::root() / kFolder / (std::string(name) + ".json");
}

std::shared_ptr<AnimationClip> AnimationClip::loadFile(const std::filesystem::path& file) {
  std::optional<nlohmann::json> parsed = anim_file::readFile(file, "Animation clip");
  if (!parsed) {
    return nullptr;
  }
  try {
    return readClip(*parsed);
  } catch (const FieldError& error) {
    // The field is empty when the root itself is not an object, so the line says "file" instead.
    Log::error(quotedForLine(file.string()) + ": " +
               (error.field.empty() ? "file" : quotedForLine(error.field)) + ": " + error.what());
    return nullptr;
  }
}

}  // namespace platform
