/*
 * Turns each frame's touches and mouse state into handler calls on scene objects. frameStarted
 * finds or makes a Pointer for each finger and the mouse and steers it through press, move and
 * release. These hit-test with raycast, climb the parents to an object that handles the event kind
 * and call it through deliver. The targets chosen at the press stay in the Pointer, so later
 * events go to what was pressed and not to what lies under the finger now.
 */
#include "platform/ui/ui_event_system.h"

#include <algorithm>

#include "platform/core/class_state.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

constexpr std::size_t kTypicalPointers = 11;  // ten fingers and the mouse
constexpr int kLeftMouseButton = 0;

UiEventSystem*& instanceSlot() {
  static UiEventSystem* instance = nullptr;
  return instance;
}

// Empties the instance but keeps the object, so references from current() stay valid.
class FreshUi final : public ClassState {
 public:
  void resetToInitial() override {
    if (UiEventSystem* system = instanceSlot()) {
      system->reset();
    }
  }
};

bool receives(const Component& component) {
  return !component.isDestroyed() && component.isActiveAndEnabled();
}

// A switched-off handler does not count, so the climb in handlerAtOrAbove goes on past it to the
// parents.
template <class Handler>
bool hasHandler(const SceneObject& object) {
  for (const auto& component : object.components()) {
    if (receives(*component) && dynamic_cast<Handler*>(component.get())) {
      return true;
    }
  }
  return false;
}

// Events go to the first object, from the one hit upwards, that handles their kind: a text on
// a button hands the button its click.
template <class Handler>
SceneObject* handlerAtOrAbove(SceneObject* object) {
  for (; object; object = object->parent()) {
    if (hasHandler<Handler>(*object)) {
      return object;
    }
  }
  return nullptr;
}

// Asked separately because a graphic beside or below a switched-off canvas can itself still be
// enabled.
bool hidesItsGraphics(const SceneObject& object) {
  for (const auto& component : object.components()) {
    if (auto* canvas = dynamic_cast<Canvas*>(component.get()); canvas && !receives(*canvas)) {
      return true;
    }
  }
  return false;
}

// Depth first in drawing order, so the last graphic found is the one drawn on top.
void findTopmost(SceneObject& object, Vec2 point, Graphic*& topmost) {
  if (object.isDestroyed() || !object.activeInHierarchy() || hidesItsGraphics(object)) {
    return;
  }
  const auto& components = object.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    auto* graphic = dynamic_cast<Graphic*>(components[i].get());
    if (graphic && receives(*graphic) && graphic->raycastTarget() &&
        graphic->rectTransform().containsScreenPoint(point)) {
      topmost = graphic;
    }
  }
  // The parent's rectangle does not limit its children: one that sticks out is still hit. With a
  // panel, its button and the button's label all under the point, topmost ends as the label.
  for (Transform* child : object.transform().children()) {
    findTopmost(child->sceneObject(), point, topmost);
  }
}

}  // namespace

UiEventSystem& UiEventSystem::current() {
  static FreshUi freshUi;
  UiEventSystem*& instance = instanceSlot();
  if (!instance) {
    instance = new UiEventSystem();  // never freed, like the input system
  }
  // Attaches once per engine, as later calls find engine_ equal. Called before an engine exists,
  // it returns the system unattached, and a later call attaches it.
  if (Engine::exists() && instance->engine_ != &Engine::current()) {
    InputSystem::current();  // pointer events are made from what the input model reads
    instance->engine_ = &Engine::current();
    instance->engine_->addSystem(*instance);
  }
  return *instance;
}

UiEventSystem::UiEventSystem() : EngineSystem(SystemPhase::pointerEvents) {
  pointers_.reserve(kTypicalPointers);
}

void UiEventSystem::reset() {
  engine_ = nullptr;
  canvases_.clear();
  pointers_.clear();
  delivering_ = nullptr;
}

// Adding twice keeps the first place, which matters: among equal sorting orders the later canvas
// is on top. The canvas is not owned and must be removed before it dies.
void UiEventSystem::addCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
    canvases_.push_back(&canvas);
  }
}

void UiEventSystem::removeCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

Graphic* UiEventSystem::raycast(Vec2 screenPoint) const {
  Graphic* topmost = nullptr;
  int topmostOrder = 0;
  for (Canvas* canvas : canvases_) {
    if (!receives(*canvas) || !canvas->isRootCanvas()) {
      continue;
    }
    Graphic* hit = nullptr;
    findTopmost(canvas->sceneObject(), screenPoint, hit);
    // With >= the later of two canvases at the same order wins, matching the drawing: orders 0, 5,
    // 5, all hit, give the last.
    if (hit && (!topmost || canvas->sortingOrder() >= topmostOrder)) {
      topmost = hit;
      topmostOrder = canvas->sortingOrder();
    }
  }
  return topmost;
}

void UiEventSystem::frameStarted() {
  handleTouches();
  handleMouse();
}

// The reference holds only until a new id is added, since push_back may move the pointers.
UiEventSystem::Pointer& UiEventSystem::pointer(int id) {
  for (Pointer& pointer : pointers_) {
    if (pointer.id == id) {
      return pointer;
    }
  }
  Pointer fresh;
  fresh.id = id;
  pointers_.push_back(fresh);
  return pointers_.back();
}

void UiEventSystem::handleTouches() {
  for (Pointer& pointer : pointers_) {
    pointer.seen = false;
  }
  for (const Touch& touch : Input::touches()) {
    Pointer& finger = pointer(touch.fingerId);
    finger.seen = true;
    switch (touch.phase) {
      case TouchPhase::began:
        if (!finger.pressed) {
          press(finger, touch.position);
        }
        break;
      case TouchPhase::moved:
      case TouchPhase::stationary:
        move(finger, touch.position);
        break;
      case TouchPhase::ended:
      case TouchPhase::canceled:
        if (finger.pressed) {
          release(finger, touch.position, touch.phase == TouchPhase::canceled);
        }
        break;
    }
  }
  // A finger that vanished without ending (a lost back end event) lets go without a click.
  for (Pointer& finger : pointers_) {
    // The mouse is left out because no touch marks it seen; otherwise its press would be canceled
    // on the next frame.
    if (finger.id != kMousePointerId && finger.pressed && !finger.seen) {
      release(finger, finger.data.position, true);
    }
  }
}

void UiEventSystem::handleMouse() {
  Pointer& mouse = pointer(kMousePointerId);
  Vec2 position = Input::mousePosition();
  if (Input::getMouseButtonDown(kLeftMouseButton) && !mouse.pressed) {
    press(mouse, position);
  } else {
    move(mouse, position);
  }
  // Not an else: a button that went down and up within one frame gets both press and release, and
  // so can click.
  if (Input::getMouseButtonUp(kLeftMouseButton) && mouse.pressed) {
    release(mouse, position, false);
  }
}

// Calls the enabled handlers of this kind on this object alone. The outer event is put back at the
// end, as a handler may cause another delivery and eventBeingDelivered() must then be right again.
template <class Handler, class Call>
void UiEventSystem::deliver(SceneObject* object, PointerEventData& data, Call call) {
  if (!object || object->isDestroyed()) {
    return;
  }
  const PointerEventData* outer = delivering_;
  delivering_ = &data;
  const auto& components = object->components();
  // Handlers may add components; those join with the next event.
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components[i].get();
    if (auto* handler = dynamic_cast<Handler*>(component); handler && receives(*component)) {
      call(*handler);
    }
  }
  delivering_ = outer;
}

void UiEventSystem::press(Pointer& pointer, Vec2 position) {
  PointerEventData& data = pointer.data;
  data = PointerEventData{};
  data.pointerId = pointer.id;
  data.position = position;
  data.pressPosition = position;
  data.eligibleForClick = true;
  Graphic* hit = raycast(position);
  SceneObject* hitObject = hit ? &hit->sceneObject() : nullptr;
  data.pointerCurrentRaycast = hitObject;
  SceneObject* downTarget = handlerAtOrAbove<PointerDownHandler>(hitObject);
  // An object handling the down takes the press even when the click handler is a parent; release
  // then finds two different objects and sends no click.
  data.pointerPress = downTarget ? downTarget : handlerAtOrAbove<PointerClickHandler>(hitObject);
  data.pointerDrag = handlerAtOrAbove<DragHandler>(hitObject);
  pointer.pressed = true;
  deliver<PointerDownHandler>(downTarget, data,
                              [&data](PointerDownHandler& h) { h.onPointerDown(data); });
}

void UiEventSystem::move(Pointer& pointer, Vec2 position) {
  PointerEventData& data = pointer.data;
  data.delta = position - data.position;
  data.position = position;
  SceneObject* dragObject = data.pointerDrag.get();
  if (!pointer.pressed || !dragObject) {
    return;
  }
  // Pressed at (100, 100), a move to (106, 108) is exactly 10 pixels away and starts the drag.
  if (!data.dragging && Vec2::distance(position, data.pressPosition) >= kDragThresholdPixels) {
    data.dragging = true;
    // Dragging away from a control that is not the one dragged is not a click on it.
    if (SceneObject* pressed = data.pointerPress.get(); pressed && pressed != dragObject) {
      deliver<PointerUpHandler>(pressed, data,
                                [&data](PointerUpHandler& h) { h.onPointerUp(data); });
      data.eligibleForClick = false;
      data.pointerPress = nullptr;
    }
    deliver<BeginDragHandler>(dragObject, data,
                              [&data](BeginDragHandler& h) { h.onBeginDrag(data); });
  }
  // The first onDrag follows onBeginDrag in the same frame; motion before the threshold is not
  // sent. A still pointer sends nothing.
  if (data.dragging && data.delta != Vec2{}) {
    deliver<DragHandler>(dragObject, data, [&data](DragHandler& h) { h.onDrag(data); });
  }
}

void UiEventSystem::release(Pointer& pointer, Vec2 position, bool canceled) {
  // Moving first hands the last stretch to the drag, and may even start one, which can clear
  // pointerPress; so the press is read after it.
  move(pointer, position);
  PointerEventData& data = pointer.data;
  Graphic* hit = raycast(position);
  SceneObject* hitObject = hit ? &hit->sceneObject() : nullptr;
  data.pointerCurrentRaycast = hitObject;
  SceneObject* pressed = data.pointerPress.get();
  deliver<PointerUpHandler>(pressed, data, [&data](PointerUpHandler& h) { h.onPointerUp(data); });
  // The pointer need not be over the same graphic, only over one that climbs to the pressed
  // object.
  if (!canceled && pressed && data.eligibleForClick &&
      pressed == handlerAtOrAbove<PointerClickHandler>(hitObject)) {
    deliver<PointerClickHandler>(pressed, data,
                                 [&data](PointerClickHandler& h) { h.onPointerClick(data); });
  }
  if (data.dragging) {
    deliver<EndDragHandler>(data.pointerDrag.get(), data,
                            [&data](EndDragHandler& h) { h.onEndDrag(data); });
  }
  pointer.pressed = false;
  data.dragging = false;
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.pointerDrag = nullptr;
}

}  // namespace platform
