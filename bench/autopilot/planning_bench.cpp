// How long the autopilot takes to plan each of the 45 courses from the car's start, on one
// core: the median and the slowest plan over the courses, for one car per benchmark, and the
// plans it could not make. The occupancy grid each plan searches is built beforehand and
// timed on its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/autopilot/course_reader.h"
#include "game/autopilot/occupancy_grid.h"
#include "game/autopilot/planner.h"
#include "game/level/general.h"
#include "game/state/custom_player_prefs.h"
#include "game/vehicle/car_controller.h"
#include "platform/core/log.h"
#include "platform/store/progress.h"
#include "tests/game/shipped_scene.h"

namespace {

using game::autopilot::CarShape;
using game::autopilot::CourseView;
using game::autopilot::OccupancyGrid;
using game::autopilot::Pose;

constexpr int kLevels = 45;
const char* const kCars[] = {"Vantor", "Jeep", "Mustang"};
// The car has registered with the level controller after its first frame.
constexpr int kFramesToSettle = 3;

struct Course {
  CourseView view;
  CarShape car;
  Pose start;
  std::unique_ptr<OccupancyGrid> grid;
  double gridSeconds = 0;
};

double secondsSince(std::chrono::steady_clock::time_point started) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Each level loaded in a fresh engine, as the executable starts it.
bool readCourse(int level, const char* car, Course& course, std::string& error) {
  game::ShippedScene scene;
  platform::Progress::setInt(game::keys::kLevelNumber, level - 1);
  platform::Progress::setString(game::CustomPlayerPrefs::CurrectCar(), car);
  if (!scene.load("Scene01")) {
    error = "Scene01 did not load";
    return false;
  }
  scene.engine.runFrames(kFramesToSettle);
  game::General* controller = game::General::Instance.get().get();
  if (!controller || !controller->thisCarController) {
    error = "no car in level " + std::to_string(level);
    return false;
  }
  const game::CarController& driven = *controller->thisCarController;
  if (!game::autopilot::readCourse(scene.engine, driven, course.view, error)) {
    return false;
  }
  course.car = game::autopilot::readCarShape(driven);
  course.start = game::autopilot::carPose(driven, course.car);
  auto started = std::chrono::steady_clock::now();
  course.grid = std::make_unique<OccupancyGrid>(course.view.course, course.car.height + 0.05f);
  course.gridSeconds = secondsSince(started);
  platform::Log::clear();
  return true;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void PlanEveryCourse(benchmark::State& state) {
  const char* car = kCars[state.range(0)];
  std::vector<Course> courses(kLevels);
  std::vector<double> gridSeconds;
  for (int level = 1; level <= kLevels; ++level) {
    std::string error;
    if (!readCourse(level, car, courses[level - 1], error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    gridSeconds.push_back(courses[level - 1].gridSeconds);
  }
  std::vector<double> slowest(kLevels, 0);
  int failures = 0;
  for (auto _ : state) {
    for (int i = 0; i < kLevels; ++i) {
      Course& course = courses[i];
      // As the autopilot plans: at the planned steering, then with tighter turns if need be.
      game::autopilot::PlannerSettings settings;
      game::autopilot::PlannerSettings tighter = settings;
      tighter.lockDegrees = settings.tighterLockDegrees;
      game::autopilot::Planner planner(*course.grid, course.car, settings);
      game::autopilot::Planner tighterPlanner(*course.grid, course.car, tighter);
      game::autopilot::Plan plan;
      std::string error;
      const game::autopilot::Box& spot = course.view.course.parkingSpot;
      auto started = std::chrono::steady_clock::now();
      bool found = planner.plan(course.start, spot, plan, error) ||
                   tighterPlanner.plan(course.start, spot, plan, error);
      slowest[i] = std::max(slowest[i], secondsSince(started));
      failures += found ? 0 : 1;
      benchmark::DoNotOptimize(plan);
    }
  }
  auto worst = std::max_element(slowest.begin(), slowest.end());
  state.counters["median_ms"] = median(slowest) * 1000;
  state.counters["worst_ms"] = *worst * 1000;
  state.counters["worst_level"] = static_cast<double>(worst - slowest.begin() + 1);
  constexpr double kTargetSeconds = 0.2;
  state.counters["levels_over_200ms"] = static_cast<double>(
      std::count_if(slowest.begin(), slowest.end(), [](double s) { return s > kTargetSeconds; }));
  state.counters["grid_median_ms"] = median(gridSeconds) * 1000;
  state.counters["failed_plans"] = failures;
  state.SetLabel(car);
}
BENCHMARK(PlanEveryCourse)->DenseRange(0, 2)->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
