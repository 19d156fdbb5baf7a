/*
 * Turns each report from the window system into one event of a common shape and pushes it, so
 * events queue in the order of the calls. Fields that a kind does not use are left empty, with key
 * `none`.
 */
#include "platform/input/input_feed.h"

namespace platform {
namespace {

constexpr std::size_t kTypicalEventsPerFrame = 64;

}  // namespace

InputFeed::InputFeed() {
  // Room made up front spares the queue from growing step by step during the first busy frames.
  pending_.reserve(kTypicalEventsPerFrame);
}

void InputFeed::touchDown(int fingerId, Vec2 position) {
  push({Kind::touchDown, fingerId, position, {}, Key::none});
}

void InputFeed::touchMove(int fingerId, Vec2 position) {
  push({Kind::touchMove, fingerId, position, {}, Key::none});
}

void InputFeed::touchUp(int fingerId, Vec2 position) {
  push({Kind::touchUp, fingerId, position, {}, Key::none});
}

void InputFeed::touchCancel(int fingerId) {
  push({Kind::touchCancel, fingerId, {}, {}, Key::none});
}

void InputFeed::mouseMove(Vec2 position) {
  push({Kind::mouseMove, 0, position, {}, Key::none});
}

void InputFeed::mouseDown(MouseButton button) {
  // The button number travels in the field that holds the finger id for touches.
  push({Kind::mouseDown, static_cast<int>(button), {}, {}, Key::none});
}

void InputFeed::mouseUp(MouseButton button) {
  push({Kind::mouseUp, static_cast<int>(button), {}, {}, Key::none});
}

void InputFeed::keyDown(Key key) {
  push({Kind::keyDown, 0, {}, {}, key});
}

void InputFeed::keyUp(Key key) {
  push({Kind::keyUp, 0, {}, {}, key});
}

void InputFeed::setAcceleration(Vec3 g) {
  push({Kind::acceleration, 0, {}, g, Key::none});
}

}  // namespace platform
