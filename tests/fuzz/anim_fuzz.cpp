// An animation clip file and an animator controller file: the reader rejects what it cannot
// use with one line, and a clip it accepts can be sampled at any time, including times that
// are not numbers, without reading outside its keys.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

std::filesystem::path scratchFile() {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("tight-spot-anim-fuzz-" + std::to_string(getpid()) + ".json");
  return file;
}

void sample(const platform::AnimationClip& clip) {
  const double times[] = {0,
                          clip.length() / 2,
                          clip.length(),
                          -1,
                          1e30,
                          std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (double seconds : times) {
    for (bool loop : {false, true}) {
      float at = clip.clipTime(seconds, loop);
      for (const platform::TransformTrack& track : clip.tracks()) {
        (void)track.positionAt(at);
        (void)track.rotationAt(at);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = [] {
    platform::AssetLibrary::setRoot(TIGHT_SPOT_SOURCE_DIR "/assets");
    platform::registerAnimationAssets();
    return true;
  }();
  (void)prepared;
  platform::Log::clear();
  {
    std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (auto clip = platform::AnimationClip::loadFile(scratchFile())) {
    sample(*clip);
  }
  (void)platform::AnimatorController::loadFile(scratchFile());
  for (const platform::LogLine& line : platform::Log::lines()) {
    fuzz::checkOneLine(line.text);
  }
  return 0;
}
