/*
 * Owns the scene objects and drives them frame by frame: clocks first, then starts, physics steps,
 * updates, sequences, delayed calls, late updates, rendering, removal and a requested scene load.
 * Callbacks may create, destroy, enable or start things at nearly any point, so work is recorded
 * in lists and flags and swept later. Destruction marks objects at once but frees them in
 * removeDestroyed. Activation goes through notifyActivated and notifyDeactivated, whose flags keep
 * awake and onEnable from being repeated. Loops over growing lists use indexes, often with a count
 * fixed beforehand.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/asset.h"
#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/core/quoted_text.h"

namespace platform {
namespace {

Engine* currentEngine = nullptr;

// Sums of 1/60 s frames land a hair below round numbers; a wait of 1 s must not slip a frame.
constexpr double kClockTolerance = 1e-6;
// Deep enough that a pass nested in another (a scene loaded from a system's call) takes no
// allocation during the frame.
constexpr std::size_t kTypicalNestedSystemPasses = 4;

}  // namespace

double sequenceClock(WaitClock clock) {
  return Engine::current().sequenceClock(clock);
}

Engine::Engine() {
  systemPasses_.reserve(kTypicalNestedSystemPasses);
  ClassState::resetAll();
  AssetLibrary::clearCache();
  Log::clear();
  currentEngine = this;
}

// Sequence frames go first, while the objects their local variables may refer to still exist.
// currentEngine is cleared last, so destructors of components can still reach the engine, and only
// if a newer engine has not taken its place.
Engine::~Engine() {
  for (auto& sequence : sequences_) {
    if (sequence.handle) {
      sequence.handle.destroy();
    }
  }
  sequences_.clear();
  // Objects go without notifications: the program or the test is over.
  objects_.clear();
  if (currentEngine == this) {
    currentEngine = nullptr;
  }
}

Engine& Engine::current() {
  assert(currentEngine && "no engine has been created");
  return *currentEngine;
}

bool Engine::exists() {
  return currentEngine != nullptr;
}

// --- objects -----------------------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
  SceneObject& object = *objects_.back();
  // While a batch is open the object stays dormant: its active state is tracked, but its
  // components get no notifications until the batch closes.
  object.dormant_ = openBatches_ > 0;
  if (parent) {
    object.transform_->parent_ = parent;
    object.transform_->touch();
    parent->children_.push_back(object.transform_);
  }
  // The parent link has to be in place by now, because the active state is worked out from the
  // parent.
  activationChanged(object);
  return object;
}

void Engine::destroy(SceneObject& object) {
  if (object.isDestroyed()) {
    return;
  }
  markDestroyed(object);
  destroyedObjects_.push_back(&object);
  removalPending_ = true;
}

// Marks the whole subtree at once, so lookups and frame passes skip it from here on.
// enableNotified_ and awoken_ are left alone because removeDestroyed reads them to decide who
// still gets onDisable and onDestroy. Only the top object is put in destroyedObjects_; removal
// walks down from it.
void Engine::markDestroyed(SceneObject& object) {
  object.markDestroyed();
  for (auto& component : object.components_) {
    if (!component->isDestroyed()) {
      component->markDestroyed();
      endSequencesOf(*component);
      endInvocationsOf(*component);
    }
  }
  for (Transform* child : object.transform_->children_) {
    markDestroyed(child->sceneObject());
  }
}

void Engine::destroy(Component& component) {
  if (component.isDestroyed()) {
    return;
  }
  // An object cannot exist without its transform, so destroying the transform destroys the object.
  if (&component == component.sceneObject_->transform_) {
    destroy(*component.sceneObject_);
    return;
  }
  component.markDestroyed();
  endSequencesOf(component);
  endInvocationsOf(component);
  destroyedComponents_.push_back(&component);
  removalPending_ = true;
}

// A name with a slash is a path from a root object, with or without a leading slash: "/A/B/C"
// looks for a root "A" and asks its transform for "B/C". Roots sharing a name are tried in turn. A
// name without a slash matches objects at any depth, the earliest in objects_ winning. Inactive
// objects are not found either way.
SceneObject* Engine::find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    std::string_view path = name.front() == '/' ? name.substr(1) : name;
    std::string_view rootName = path.substr(0, path.find('/'));
    for (SceneObject* root : rootObjects()) {
      if (root->name() != rootName || !root->activeInHierarchy()) {
        continue;
      }
      if (rootName.size() == path.size()) {
        return root;
      }
      Transform* found = root->transform().find(path.substr(rootName.size() + 1));
      if (found && found->sceneObject().activeInHierarchy()) {
        return &found->sceneObject();
      }
    }
    return nullptr;
  }
  for (const auto& object : objects_) {
    if (!object->isDestroyed() && object->activeInHierarchy() && object->name() == name) {
      return object.get();
    }
  }
  return nullptr;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (!object->isDestroyed() && object->activeInHierarchy() && object->compareTag(tag)) {
      return object.get();
    }
  }
  return nullptr;
}

std::vector<SceneObject*> Engine::findObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  for (const auto& object : objects_) {
    if (!object->isDestroyed() && object->activeInHierarchy() && object->compareTag(tag)) {
      found.push_back(object.get());
    }
  }
  return found;
}

std::vector<SceneObject*> Engine::rootObjects() const {
  std::vector<SceneObject*> roots;
  for (const auto& object : objects_) {
    if (!object->isDestroyed() && object->transform_->parent_ == nullptr) {
      roots.push_back(object.get());
    }
  }
  return roots;
}

// --- construction batches ---------------------------------------------------------------

Engine::ConstructionBatch::ConstructionBatch(Engine& engine)
    : engine_(engine), firstObject_(engine.objects_.size()) {
  // The batch is remembered as a starting index into objects_, so nothing may be removed from that
  // list while the batch is open.
  ++engine_.openBatches_;
}

void Engine::ConstructionBatch::abandon() {
  abandoned_ = true;
  // All are marked before any is detached, so that the next loop can tell a parent inside the
  // batch, which goes too, from one outside it, which must forget the child.
  for (std::size_t i = firstObject_; i < engine_.objects_.size(); ++i) {
    engine_.objects_[i]->markDestroyed();
  }
  // Detach from parents outside the batch so nothing points at the dropped objects.
  for (std::size_t i = firstObject_; i < engine_.objects_.size(); ++i) {
    Transform* transform = engine_.objects_[i]->transform_;
    if (Transform* parent = transform->parent_; parent && !parent->sceneObject().isDestroyed()) {
      auto& siblings = parent->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), transform), siblings.end());
    }
  }
  engine_.objects_.erase(engine_.objects_.begin() + static_cast<std::ptrdiff_t>(firstObject_),
                         engine_.objects_.end());
}

Engine::ConstructionBatch::~ConstructionBatch() {
  // Lowered before the notifications, so objects created by an awake below are not left dormant
  // when this was the only open batch.
  --engine_.openBatches_;
  if (abandoned_) {
    return;
  }
  // Callbacks may create objects and make objects_ reallocate, so the built ones are copied out
  // first. Objects made by the callbacks are not visited here.
  std::vector<SceneObject*> built;
  for (std::size_t i = firstObject_; i < engine_.objects_.size(); ++i) {
    built.push_back(engine_.objects_[i].get());
  }
  // Every object is woken before the first notification, so a callback that activates another
  // built object has its full effect at once.
  for (SceneObject* object : built) {
    object->dormant_ = false;
  }
  // Notifications may activate, deactivate or destroy other built objects; each object is
  // looked at in turn with the state it has by then.
  for (SceneObject* object : built) {
    if (object->isDestroyed() || !object->activeInHierarchy_) {
      continue;
    }
    // The size is read again on each turn because awake may add components. A component already
    // notified on being attached is not notified twice.
    for (std::size_t c = 0; c < object->components_.size(); ++c) {
      if (!object->activeInHierarchy_) {
        break;
      }
      engine_.notifyActivated(*object->components_[c]);
    }
  }
}

// --- lifecycle --------------------------------------------------------------------------

void Engine::activationChanged(SceneObject& object) {
  SceneObject* parent = object.parent();
  propagateActive(object, parent ? parent->activeInHierarchy_ : true);
}

// Recomputes the active state from the top down. An object whose state does not change ends the
// walk there, since its children depend on their parent only through that state.
void Engine::propagateActive(SceneObject& object, bool parentActive) {
  bool active = object.activeSelf_ && parentActive && !object.isDestroyed();
  if (active == object.activeInHierarchy_) {
    return;
  }
  object.activeInHierarchy_ = active;
  if (!object.dormant_) {
    for (std::size_t c = 0; c < object.components_.size(); ++c) {
      if (object.activeInHierarchy_ != active) {
        break;  // a callback turned the object back
      }
      Component& component = *object.components_[c];
      active ? notifyActivated(component) : notifyDeactivated(component);
    }
  }
  if (object.activeInHierarchy_ != active) {
    return;
  }
  // Copied because callbacks further down may add or move children while the loop runs.
  std::vector<Transform*> children = object.transform_->children_;
  for (Transform* child : children) {
    propagateActive(child->sceneObject(), object.activeInHierarchy_);
  }
}

// Can be called again at any time: awoken_ and enableNotified_ let each step through only when it
// is due. Both are raised before their callback, so a callback that leads back here does not run
// itself again.
void Engine::notifyActivated(Component& component) {
  SceneObject& object = *component.sceneObject_;
  if (component.isDestroyed() || object.dormant_ || !object.activeInHierarchy_) {
    return;
  }
  if (!component.awoken_) {
    component.awoken_ = true;
    if (component.updatable_) {
      // Components join live_ as they wake, so this order is also the order of their updates.
      live_.push_back(&component);
    }
    component.awake();
    // awake may have destroyed the component or switched its object off, in which case onEnable
    // must not follow.
    if (component.isDestroyed() || !object.activeInHierarchy_) {
      return;
    }
  }
  if (component.enabled_ && !component.enableNotified_) {
    // startSequence accepts only components with this flag raised, so sequences can begin in
    // onEnable but are refused during the first awake.
    component.enableNotified_ = true;
    if (!component.started_ && !component.startQueued_ && component.updatable_) {
      component.startQueued_ = true;
      pendingStart_.push_back(&component);
    }
    component.onEnable();
  }
}

// Only a component that was told it is enabled is told otherwise. Its sequences end here, while
// its delayed calls carry on. The flag drops before onDisable, so a sequence started from there is
// refused.
void Engine::notifyDeactivated(Component& component) {
  if (!component.enableNotified_) {
    return;
  }
  component.enableNotified_ = false;
  endSequencesOf(component);
  component.onDisable();
}

void Engine::componentAttached(Component& component) {
  notifyActivated(component);
}

void Engine::enabledChanged(Component& component) {
  if (component.enabled_) {
    notifyActivated(component);
  } else {
    notifyDeactivated(component);
  }
}

// --- sequences and delayed calls ----------------------------------------------------------

double Engine::sequenceClock(WaitClock clock) const {
  switch (clock) {
    case WaitClock::gameTime:
      return time_.time;
    case WaitClock::realTime:
      return time_.unscaledTime;
    case WaitClock::nextFrame:
      return static_cast<double>(time_.frameCount);
  }
  return 0;
}

void Engine::startSequence(Component& owner, Sequence sequence) {
  // From here the engine owns the coroutine frame and has to destroy it on every path, including
  // the refusal below.
  Sequence::Handle handle = sequence.release();
  if (!handle) {
    return;
  }
  if (!owner.enableNotified_ || owner.isDestroyed()) {
    Log::warning("A sequence of an inactive component on '" +
                 quotedForLine(owner.sceneObject().name()) + "' was not started");
    handle.destroy();
    return;
  }
  // Listed before its first run, so that the body can already end its owner's sequences, itself
  // included. The index is kept instead of a reference because the body may start further
  // sequences and make the list reallocate.
  sequences_.push_back({&owner, handle, false});
  std::size_t index = sequences_.size() - 1;
  handle.resume();
  if (handle.done()) {
    sequences_[index].ended = true;
  }
}

// Only marks them. A sequence may be ending itself from inside its own body, so its frame is
// destroyed later, in compactSequences.
void Engine::endSequencesOf(const Component& owner) {
  for (auto& sequence : sequences_) {
    if (sequence.owner == &owner) {
      sequence.ended = true;
    }
  }
}

std::size_t Engine::runningSequenceCount() const {
  return static_cast<std::size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                                [](const RunningSequence& s) { return !s.ended; }));
}

void Engine::resumeSequences() {
  // Sequences started during this pass have already run to their first wait and are looked at from
  // the next frame on.
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (sequences_[i].ended) {
      continue;
    }
    const SequenceWait& wait = sequences_[i].handle.promise().wait;
    // The frame clock compares strictly: a wait until frame 10 resumes in frame 11. The other
    // clocks allow the tolerance: a wait until 1.0 is ready at 0.9999999.
    bool ready = wait.clock == WaitClock::nextFrame
                     ? static_cast<double>(time_.frameCount) > wait.until
                     : sequenceClock(wait.clock) + kClockTolerance >= wait.until;
    if (!ready) {
      continue;
    }
    // The handle is copied because resuming may start other sequences and move the entries of the
    // list.
    Sequence::Handle handle = sequences_[i].handle;
    handle.resume();
    if (handle.done()) {
      sequences_[i].ended = true;
    }
  }
  compactSequences();
}

void Engine::compactSequences() {
  for (auto& sequence : sequences_) {
    if (sequence.ended && sequence.handle) {
      sequence.handle.destroy();
      sequence.handle = {};
    }
  }
  std::erase_if(sequences_, [](const RunningSequence& s) { return !s.handle; });
}

void Engine::addInvocation(Component& owner, std::function<void()> call, float delay,
                           float period) {
  if (owner.isDestroyed()) {
    return;
  }
  // Due times are in scaled game time, so they stand still at a time scale of 0. A call added with
  // no delay during update still runs in the same frame, as invocations follow the updates.
  invocations_.push_back({&owner, std::move(call), time_.time + delay, period, false});
}

void Engine::endInvocationsOf(const Component& owner) {
  for (auto& invocation : invocations_) {
    if (invocation.owner == &owner) {
      invocation.ended = true;
    }
  }
}

void Engine::runInvocations() {
  // Calls added by a call wait for the next frame, even with no delay, so a call that schedules
  // itself again cannot loop here.
  const std::size_t count = invocations_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Invocation& invocation = invocations_[i];
    if (invocation.ended || time_.time + kClockTolerance < invocation.at) {
      continue;
    }
    // The entry is settled before the call, so a call that runs once no longer counts as invoking
    // while it runs. Repeats are counted from the due time, not from the frame: due at 1.0 with
    // period 0.5 and run at 1.03, the next is due at 1.5. With period 0.01 it would be due at
    // 1.03, and so run in the next frame.
    if (invocation.period < 0) {
      invocation.ended = true;
    } else {
      // A period shorter than the frame runs once per frame, not in bursts.
      invocation.at = std::max(invocation.at + invocation.period, time_.time);
    }
    invocation.call();
  }
  std::erase_if(invocations_, [](const Invocation& i) { return i.ended; });
}

// --- the frame --------------------------------------------------------------------------

void Engine::addSystem(EngineSystem& system) {
  // upper_bound places the system after those of the same phase, so within a phase they are called
  // in the order they were attached.
  auto place = std::upper_bound(
      systems_.begin(), systems_.end(), system.phase(),
      [](SystemPhase phase, const AttachedSystem& attached) { return phase < attached.phase; });
  std::size_t index = static_cast<std::size_t>(place - systems_.begin());
  systems_.insert(place, {&system, system.phase()});
  // A pass that is at or past the new place has moved on by one: it neither calls the system
  // it is calling twice nor skips the next one.
  for (std::size_t& reached : systemPasses_) {
    // In A, B, C with a pass calling B at 1, an insertion at 1 moves B to 2 and the pass with it,
    // so the new system misses this pass. An insertion at 2 leaves the pass alone, and the new
    // system is called next.
    if (index <= reached) {
      ++reached;
    }
  }
}

// Systems may be added or removed while the systems are being called (the input system
// attaches itself the first time it is asked for): a removed one is blanked and swept out
// once no pass is running.
void Engine::removeSystem(EngineSystem& system) {
  for (AttachedSystem& attached : systems_) {
    if (attached.system == &system) {
      attached.system = nullptr;
    }
  }
  // Erasing during a pass would shift the entries under the positions held in systemPasses_.
  if (systemPasses_.empty()) {
    std::erase_if(systems_, [](const AttachedSystem& attached) { return !attached.system; });
  }
}

std::vector<EngineSystem*> Engine::systems() const {
  std::vector<EngineSystem*> attached;
  for (const AttachedSystem& entry : systems_) {
    if (entry.system) {
      attached.push_back(entry.system);
    }
  }
  return attached;
}

template <class Call>
void Engine::forEachSystem(Call call) {
  // Each running pass keeps its position in systemPasses_, where addSystem can correct it. It is
  // reached by index because a nested pass may make that vector grow. Passes end in the reverse
  // order of their beginning, so popping the back removes this one.
  const std::size_t pass = systemPasses_.size();
  systemPasses_.push_back(0);
  for (; systemPasses_[pass] < systems_.size(); ++systemPasses_[pass]) {
    if (EngineSystem* system = systems_[systemPasses_[pass]].system) {
      call(*system);
    }
  }
  systemPasses_.pop_back();
  if (systemPasses_.empty()) {
    std::erase_if(systems_, [](const AttachedSystem& attached) { return !attached.system; });
  }
}

void Engine::runFrame(float unscaledSeconds) {
  time_.frameCount += 1;
  time_.unscaledDeltaTime = unscaledSeconds;
  time_.unscaledTime += unscaledSeconds;
  // Only game time is capped and scaled. After a long stall the game slows down instead of leaping
  // ahead, while unscaledTime takes the whole gap.
  time_.deltaTime = std::min(unscaledSeconds, kMaximumFrameSeconds) * time_.timeScale;
  time_.time += time_.deltaTime;

  forEachSystem([](EngineSystem& system) { system.frameStarted(); });
  runStarts();
  runFixedSteps();
  callEveryLiveComponent<&Component::update>();
  resumeSequences();
  runInvocations();
  callEveryLiveComponent<&Component::lateUpdate>();
  forEachSystem([](EngineSystem& system) { system.render(); });
  // Removal and scene loading come after the component passes and rendering, so what was destroyed
  // during those passes stays in memory until they are over.
  removeDestroyed();
  performSceneLoad();
  forEachSystem([](EngineSystem& system) { system.frameEnded(); });
}

void Engine::runFrames(int count, float unscaledSeconds) {
  for (int i = 0; i < count; ++i) {
    runFrame(unscaledSeconds);
  }
}

// Frames must last longer than zero, or the clock never reaches the end. The tolerance keeps one
// second of 1/60 s frames at 60 frames when their sum falls just short.
void Engine::runFor(double seconds, float unscaledSeconds) {
  double end = time_.unscaledTime + seconds - kClockTolerance;
  while (time_.unscaledTime < end) {
    runFrame(unscaledSeconds);
  }
}

void Engine::runStarts() {
  // Components enabled by another's start are started in the same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* component = pendingStart_[i];
    // Cleared even when the start is skipped, so a component disabled before its start is queued
    // again the next time it is enabled.
    component->startQueued_ = false;
    if (component->isDestroyed() || !component->enableNotified_ || component->started_) {
      continue;
    }
    component->started_ = true;
    component->start();
  }
  pendingStart_.clear();
}

// Spends the frame's game time in steps of fixed length and carries the rest over: with steps of
// 0.02, a frame of 0.05 takes two and leaves 0.01 for the next frame.
void Engine::runFixedSteps() {
  time_.fixedAccumulator += time_.deltaTime;
  int steps = 0;
  while (time_.fixedAccumulator + kClockTolerance >= time_.fixedDeltaTime &&
         steps < kMaxFixedStepsPerFrame) {
    // While this is raised, Time::deltaTime() returns the fixed step, so the same component code
    // works in fixedUpdate and update.
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    callEveryLiveComponent<&Component::fixedUpdate>();
    float step = time_.fixedDeltaTime;
    forEachSystem([step](EngineSystem& system) { system.fixedStep(step); });
    time_.inFixedStep = false;
    time_.fixedAccumulator -= time_.fixedDeltaTime;
    ++steps;
  }
  // At the limit the backlog is cut to one step at most, so slow frames do not pile up ever more
  // physics work.
  if (steps == kMaxFixedStepsPerFrame) {
    time_.fixedAccumulator = std::min<double>(time_.fixedAccumulator, time_.fixedDeltaTime);
  }
}

template <void (Component::*callback)()>
void Engine::callEveryLiveComponent() {
  // Components made during the pass wait for the next one; destroyed ones are skipped.
  const std::size_t count = live_.size();
  // Entries leave live_ only in removeDestroyed, which therefore must not run inside this loop.
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = live_[i];
    if (component->started_ && component->enableNotified_ && !component->isDestroyed()) {
      (component->*callback)();
    }
  }
}

void Engine::removeDestroyed() {
  while (removalPending_) {
    removalPending_ = false;
    std::vector<SceneObject*> objects;
    objects.swap(destroyedObjects_);
    std::vector<Component*> components;
    components.swap(destroyedComponents_);

    // Collect every component going away, descendants included, before calling anyone.
    std::vector<Component*> leaving = components;
    std::vector<SceneObject*> stack = objects;
    std::vector<SceneObject*> leavingObjects;
    while (!stack.empty()) {
      SceneObject* object = stack.back();
      stack.pop_back();
      leavingObjects.push_back(object);
      for (auto& component : object->components_) {
        leaving.push_back(component.get());
      }
      for (Transform* child : object->transform_->children_) {
        stack.push_back(&child->sceneObject());
      }
    }
    // All onDisable calls come before the first onDestroy, and nothing has been freed yet, so
    // leaving components can still reach one another.
    for (Component* component : leaving) {
      if (component->enableNotified_) {
        component->enableNotified_ = false;
        component->onDisable();
      }
    }
    for (Component* component : leaving) {
      if (component->awoken_) {
        component->awoken_ = false;  // a component can be listed twice: with its object too
        component->onDestroy();
      }
    }
    // Sequence frames and list entries that refer to leaving components have to go before the
    // components are freed below.
    compactSequences();
    std::erase_if(invocations_, [](const Invocation& i) { return i.ended; });
    std::erase_if(live_, [](Component* c) { return c->isDestroyed(); });
    std::erase_if(pendingStart_, [](Component* c) { return c->isDestroyed(); });

    for (Component* component : components) {
      if (component->sceneObject_->isDestroyed()) {
        continue;  // goes with its object
      }
      auto& owned = component->sceneObject_->components_;
      std::erase_if(owned, [component](const auto& c) { return c.get() == component; });
    }
    // Only a surviving parent has to forget the child; a parent that is leaving is freed along
    // with it.
    for (SceneObject* object : objects) {
      if (Transform* parent = object->transform_->parent_;
          parent && !parent->sceneObject().isDestroyed()) {
        std::erase(parent->children_, object->transform_);
      }
    }
    std::erase_if(objects_, [](const auto& object) { return object->isDestroyed(); });
  }
}

// --- scenes -----------------------------------------------------------------------------

void Engine::loadScene(std::string name) {
  // Only recorded here, so the calling component is not destroyed in the middle of its own
  // callback. Of several requests before the load, the last one counts.
  pendingScene_ = std::move(name);
  sceneLoadPending_ = true;
}

void Engine::performSceneLoad() {
  if (!sceneLoadPending_) {
    return;
  }
  // Lowered before loading, so a request made by a component waking in the new scene stays pending
  // for the next frame.
  sceneLoadPending_ = false;
  loadSceneNow(pendingScene_);
}

bool Engine::loadSceneNow(const std::string& name) {
  if (!sceneLoader_) {
    Log::error("Scene '" + quotedForLine(name) + "' cannot be loaded: no scene loader is set");
    return false;
  }
  // Kept roots survive with everything below them; kept_ is looked at on roots only.
  for (SceneObject* root : rootObjects()) {
    if (!root->kept_) {
      destroy(*root);
    }
  }
  // The old objects are gone before the systems hear of it and before the loader runs, so lookups
  // made while the new scene is built cannot find them.
  removeDestroyed();
  forEachSystem([](EngineSystem& system) { system.sceneUnloaded(); });
  // The loader has written the one line that says why.
  if (!sceneLoader_(*this, name)) {
    return false;
  }
  activeScene_ = name;
  return true;
}

void Engine::notifyApplicationQuit() {
  if (quitNotified_) {
    return;
  }
  // Raised before the callbacks, so a second call, even from one of them, does nothing.
  quitNotified_ = true;
  for (const auto& object : objects_) {
    for (std::size_t c = 0; c < object->components_.size(); ++c) {
      Component& component = *object->components_[c];
      if (component.awoken_ && !component.isDestroyed()) {
        component.onApplicationQuit();
      }
    }
  }
}

// --- time -------------------------------------------------------------------------------

float Time::deltaTime() {
  const TimeState& t = Engine::current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
  return Engine::current().time().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
  return Engine::current().time().fixedDeltaTime;
}
double Time::time() {
  return Engine::current().time().time;
}
double Time::unscaledTime() {
  return Engine::current().time().unscaledTime;
}
float Time::timeScale() {
  return Engine::current().time().timeScale;
}
// Negative scales become 0, which stops game time while unscaled time runs on. The new scale
// reaches deltaTime from the next frame.
void Time::setTimeScale(float scale) {
  Engine::current().time().timeScale = std::max(0.0f, scale);
}
long Time::frameCount() {
  return Engine::current().time().frameCount;
}

}  // namespace platform
