// Level 1 driven by its winning input file with each car, frame for frame as the executable
// runs it, ends in a pose pinned here: a change of the physics, the car or the course that
// moves it, or a compiler that computes it otherwise, shows here first. A change that means to
// move it says why and pins the new value (the failure prints it).

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/level/general.h"
#include "game/state/custom_player_prefs.h"
#include "game/vehicle/car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/store/progress.h"
#include "tests/game/cameras/level_one_run.h"

namespace game {
namespace {

// The run's end: the frame the level was won on and a hash of the car body's pose (the look of
// the car, its meshes and lights, may change without moving it).
struct RunEnd {
  long wonOnFrame = 0;
  std::uint64_t hash = 0;
};

// FNV-1a over the bits of positions and rotations.
class PoseHash {
 public:
  void add(float value) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    for (int byte = 0; byte < 4; ++byte) {
      hash_ = (hash_ ^ ((bits >> (8 * byte)) & 0xffu)) * kPrime;
    }
  }
  void add(const platform::Transform& transform) {
    platform::Vec3 p = transform.position();
    platform::Quat r = transform.rotation();
    for (float value : {p.x, p.y, p.z, r.x, r.y, r.z, r.w}) {
      add(value);
    }
  }
  std::uint64_t value() const { return hash_; }

 private:
  static constexpr std::uint64_t kPrime = 1099511628211u;
  std::uint64_t hash_ = 14695981039346656037u;
};

RunEnd driveLevelOne(const char* car) {
  LevelOneRun run;
  platform::Progress::setString(CustomPlayerPrefs::CurrectCar(), car);
  std::string error = run.start(kWinningDrive);
  EXPECT_EQ(error, "");
  RunEnd end;
  for (int frame = 0; frame < 60 * 30 && !LevelControls::levelComplete; ++frame) {
    run.frame();
  }
  end.wonOnFrame = run.engine().time().frameCount;
  const General* level = General::Instance.get().get();
  EXPECT_TRUE(level && level->thisCarController) << "no car drove";
  PoseHash hash;
  if (level && level->thisCarController) {
    hash.add(level->thisCarController->transform());
  }
  end.hash = hash.value();
  return end;
}

struct PinnedRun {
  const char* car;
  long wonOnFrame;
  std::uint64_t hash;
};

// The values are pinned for one build: the compiler, the processor and the build type, as CMake
// names them. Floating point may round otherwise under another compiler or other flags.
constexpr std::string_view kPinnedBuild = "GNU-x86_64-RelWithDebInfo";

class LevelOnePoseTest : public ::testing::TestWithParam<PinnedRun> {};

TEST_P(LevelOnePoseTest, EndsInItsPinnedPose) {
  RunEnd end = driveLevelOne(GetParam().car);
  char hash[32];
  std::snprintf(hash, sizeof hash, "0x%016llx", static_cast<unsigned long long>(end.hash));
  if (std::string_view(TIGHT_SPOT_BUILD) != kPinnedBuild) {
    GTEST_SKIP() << "pinned for " << kPinnedBuild << ", not " << TIGHT_SPOT_BUILD << ": this build "
                 << "wins on frame " << end.wonOnFrame << " with the pose hash " << hash;
  }
  EXPECT_EQ(end.wonOnFrame, GetParam().wonOnFrame);
  EXPECT_EQ(end.hash, GetParam().hash) << "the pose now hashes to " << hash;
}

INSTANTIATE_TEST_SUITE_P(Cars, LevelOnePoseTest,
                         ::testing::Values(PinnedRun{"Vantor", 402, 0xb30493cedaa81aa5},
                                           PinnedRun{"Jeep", 401, 0x986d49c480f73f23},
                                           PinnedRun{"Mustang", 374, 0x353dd9a85c507cbd}),
                         [](const ::testing::TestParamInfo<PinnedRun>& info) {
                           return std::string(info.param.car);
                         });

}  // namespace
}  // namespace game
