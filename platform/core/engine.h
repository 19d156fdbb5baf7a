#pragma once

// The engine: owns every scene object and runs the frame.
//
// One frame, in this order:
//   1. systems read input and dispatch pointer events (EngineSystem::frameStarted);
//   2. start of every enabled component that has not started yet;
//   3. physics steps at the fixed rate: as many 0.02 s steps of scaled time as the scaled
//      frame time calls for (none while the time scale is 0, at most kMaxFixedStepsPerFrame);
//      each step runs every fixedUpdate, then the systems advance the physics world and
//      deliver contact and trigger notifications (EngineSystem::fixedStep);
//   4. every update;
//   5. timed sequences and delayed calls whose wait is over are resumed;
//   6. every lateUpdate (cameras);
//   7. rendering, then the after-render callbacks of the rendering camera (EngineSystem::render);
//   8. destroyed objects are removed; a requested scene load happens here, after the frame
//      (EngineSystem::frameEnded runs last).
//
// Components are called in the order they were created, so a run is repeatable.
//
// Systems are called in the order of their phase, whatever order they were attached in (two
// of one phase in the order they were attached):
//   display         the renderer: at the frame's start it takes the window's drawable size,
//                   which the input and the interface of that frame lay out against; it is
//                   also the one system that draws (step 7);
//   deviceInput     the window's input back end: hands the screen size to the input model, and
//                   at the frame's end feeds what holds over to the next frame (key tilt);
//   input           the input model: works out this frame's touches, keys and acceleration;
//   pointerEvents   the interface's pointer events, made from the input just read;
//   physics         the physics world: one world step per fixed step, then its contacts;
//   audio           the sound device: at the frame's end its voices follow the sources.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace platform {

inline constexpr float kFixedStepSeconds = 0.02f;
inline constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
// A long stall is not made up with a burst of physics steps.
inline constexpr float kMaximumFrameSeconds = 1.0f / 3.0f;
inline constexpr int kMaxFixedStepsPerFrame = 17;

// Where a system stands in each of the frame's system passes (see the top of this file).
enum class SystemPhase { display, deviceInput, input, pointerEvents, physics, audio };

// A back end taking part in the frame: input, physics, rendering, audio.
class EngineSystem {
 public:
  explicit EngineSystem(SystemPhase phase) : phase_(phase) {}
  virtual ~EngineSystem() = default;
  SystemPhase phase() const { return phase_; }
  virtual void frameStarted() {}
  virtual void fixedStep(float stepSeconds) { (void)stepSeconds; }
  virtual void render() {}
  virtual void frameEnded() {}
  // Every object of the old scene has been removed; the new one is about to be built.
  virtual void sceneUnloaded() {}

 private:
  SystemPhase phase_;
};

struct TimeState {
  double time = 0;          // scaled seconds since the engine started
  double unscaledTime = 0;  // real seconds since the engine started
  double fixedTime = 0;     // scaled seconds of physics steps taken
  float deltaTime = 0;      // scaled seconds of this frame
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = kFixedStepSeconds;
  float timeScale = 1;
  long frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
};

class Engine {
 public:
  // A new engine resets every class-wide value of the game and becomes the current engine.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  // --- objects ---
  SceneObject& createObject(std::string name, Transform* parent = nullptr);
  // The object and its descendants test as destroyed at once; their components get
  // onDisable and onDestroy when they are removed at the end of the frame.
  void destroy(SceneObject& object);
  void destroy(Component& component);
  // The first active object with this name; a name with '/' is a path from a root object.
  SceneObject* find(std::string_view name) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType() const {
    for (const auto& object : objects_) {
      if (!object->isDestroyed() && object->activeInHierarchy()) {
        if (T* found = object->getComponent<T>()) {
          return found;
        }
      }
    }
    return nullptr;
  }
  std::vector<SceneObject*> rootObjects() const;
  std::size_t objectCount() const { return objects_.size(); }

  // While a batch is open, new objects get no notifications; closing it runs the creation and
  // enable notifications of everything it built that is active, in the order it was built.
  class ConstructionBatch {
   public:
    explicit ConstructionBatch(Engine& engine);
    ~ConstructionBatch();
    ConstructionBatch(const ConstructionBatch&) = delete;
    ConstructionBatch& operator=(const ConstructionBatch&) = delete;
    // Drops everything built so far without notifying anyone (a rejected file).
    void abandon();

   private:
    Engine& engine_;
    std::size_t firstObject_;
    bool abandoned_ = false;
  };

  // --- the frame ---
  void runFrame(float unscaledSeconds = kHeadlessFrameSeconds);
  void runFrames(int count, float unscaledSeconds = kHeadlessFrameSeconds);
  // Runs frames until `seconds` of unscaled time have passed.
  void runFor(double seconds, float unscaledSeconds = kHeadlessFrameSeconds);

  // Takes its place by phase; one attached during a pass over the systems is called in that
  // pass if its place is still to come.
  void addSystem(EngineSystem& system);
  void removeSystem(EngineSystem& system);
  // In the order they are called.
  std::vector<EngineSystem*> systems() const;

  // --- time ---
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }

  // --- scenes ---
  // Builds the named scene; on failure it logs one line saying why and returns false.
  using SceneLoader = std::function<bool(Engine&, const std::string& sceneName)>;
  void setSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  // Happens at the end of the current frame.
  void loadScene(std::string name);
  // Loads at once, between frames (the executable's first scene, tests).
  bool loadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  void setActiveSceneName(std::string name) { activeScene_ = std::move(name); }

  // --- application ---
  void quit() { quitRequested_ = true; }
  // The program is ending in order (quit, window closed, time up): every component that has
  // woken and is not destroyed hears it once. The executable calls it before it exits.
  void notifyApplicationQuit();
  bool quitRequested() const { return quitRequested_; }
  void setTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
  int targetFrameRate() const { return targetFrameRate_; }
  // Seconds of no input before the screen may dim; negative keeps it awake.
  void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }
  int sleepTimeout() const { return sleepTimeout_; }

  double sequenceClock(WaitClock clock) const;
  std::size_t runningSequenceCount() const;

 private:
  friend class Component;
  friend class SceneObject;
  friend class Transform;

  struct RunningSequence {
    Component* owner;
    Sequence::Handle handle;
    bool ended;
  };
  struct Invocation {
    Component* owner;
    std::function<void()> call;
    double at;
    double period;  // negative: once; 0: every frame
    bool ended;
  };

  // Lifecycle.
  void activationChanged(SceneObject& object);
  void propagateActive(SceneObject& object, bool parentActive);
  void notifyActivated(Component& component);
  void notifyDeactivated(Component& component);
  void componentAttached(Component& component);
  void enabledChanged(Component& component);
  void markDestroyed(SceneObject& object);
  void endSequencesOf(const Component& owner);
  void endInvocationsOf(const Component& owner);

  // Frame steps.
  void runStarts();
  void runFixedSteps();
  template <void (Component::*callback)()>
  void callEveryLiveComponent();
  void resumeSequences();
  void runInvocations();
  void compactSequences();
  void removeDestroyed();
  void performSceneLoad();
  template <class Call>
  void forEachSystem(Call call);

  void startSequence(Component& owner, Sequence sequence);
  void addInvocation(Component& owner, std::function<void()> call, float delay, float period);

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> live_;  // awoken components that take callbacks, in creation order
  std::vector<Component*> pendingStart_;
  std::vector<SceneObject*> destroyedObjects_;
  std::vector<Component*> destroyedComponents_;
  std::deque<RunningSequence> sequences_;
  std::deque<Invocation> invocations_;
  struct AttachedSystem {
    EngineSystem* system;  // null once removed during a pass, swept out after it
    SystemPhase phase;
  };
  std::vector<AttachedSystem> systems_;
  // The place each running pass over the systems has reached (passes nest when a system's
  // call loads a scene).
  std::vector<std::size_t> systemPasses_;
  TimeState time_;
  int openBatches_ = 0;
  bool removalPending_ = false;

  SceneLoader sceneLoader_;
  std::string activeScene_;
  std::string pendingScene_;
  bool sceneLoadPending_ = false;

  bool quitRequested_ = false;
  bool quitNotified_ = false;
  int targetFrameRate_ = -1;
  int sleepTimeout_ = 0;
};

// Short access to the current engine's clock, for game code.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static double time();
  static double unscaledTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static long frameCount();
};

}  // namespace platform
