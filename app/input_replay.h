#pragma once

// Plays an input file into a run (--inputs) and writes what a run was fed (--record), in the
// same format, so a recorded run replays frame for frame.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/input/input_script.h"

namespace platform {
class ComponentRegistry;
class Engine;
struct ComponentType;
}  // namespace platform

namespace app {

// The component whose operations a `call` event names: the level controller.
inline constexpr const char* kLevelControllerType = "General";

// Calls the level controller's operation named by `call` with its argument, as an input file's
// `call` event does; logs a warning when the scene has no level controller.
void callLevelOperation(platform::Engine& engine, const platform::ComponentRegistry& registry,
                        const platform::ScriptEvent& call);

class InputRecorder {
 public:
  // What the back ends fed since the last frame, stamped with the time before the frame.
  void recordFed(double now);
  void recordCall(const platform::ScriptEvent& call);
  // The seed of the run's draws, so the recording replays them too.
  void recordSeed(std::uint32_t seed) { script_.seed = seed; }
  bool write(const std::filesystem::path& file) const { return script_.write(file); }

 private:
  platform::InputScript script_;
};

class InputReplay {
 public:
  InputReplay(platform::InputScript script, const platform::ComponentRegistry& registry);

  // Every call names an operation of the level controller with the argument it takes;
  // otherwise one line naming the event.
  bool check(std::string& error) const;
  // Feeds and calls everything due by `now`; a press goes down now and up in the next frame.
  void playDue(platform::Engine& engine, double now, InputRecorder* recorder);
  bool finished() const { return next_ >= script_.events.size() && pendingRelease_.empty(); }

 private:
  struct Release {
    int finger;
    float x, y;
  };
  void play(platform::Engine& engine, const platform::ScriptEvent& event, InputRecorder* recorder);
  void call(platform::Engine& engine, const platform::ScriptEvent& event);
  void press(platform::Engine& engine, const platform::ScriptEvent& event);

  platform::InputScript script_;
  const platform::ComponentType* controller_;
  std::size_t next_ = 0;
  std::vector<Release> pendingRelease_;
  int nextPressFinger_;
};

}  // namespace app
