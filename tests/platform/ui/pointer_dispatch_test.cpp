/*
 * Feeds touches and mouse input through whole frames and checks which graphic is hit and which
 * object then gets the press, click or drag. One fixture counts button clicks and asks the event
 * system directly what lies under a point; a second one adds dispatchers that log their events in
 * order. Input goes into the feed first and is acted on when a frame runs, so a test has to run a
 * frame between two steps that must be seen separately. The last test builds its own engine to
 * check the order of input and dispatch within a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/call_list.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_event_dispatcher.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event_system.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

// Screen 800 × 600, one pixel per canvas unit.
class PointerDispatch : public UiFixture {
 protected:
  // The listener keeps a reference to the caller's counter, so the counter has to live for as long
  // as the button can be clicked.
  Button& makeButton(const std::string& name, const RectLayout& layout, int& clicks,
                     SceneObject* parent = nullptr) {
    Image& image = makeImage(name, layout, parent);
    Button& button = image.sceneObject().addComponent<Button>();
    button.onClick().addListener([&clicks] { ++clicks; });
    return button;
  }

  // Asks the event system directly, with no touch and no frame, so changes to graphics show in the
  // very next call.
  std::string hitName(Vec2 point) {
    Graphic* hit = UiEventSystem::current().raycast(point);
    return hit ? hit->sceneObject().name() : "nothing";
  }
};

TEST_F(PointerDispatch, TopmostGraphicThatReceivesTouchesIsHit) {
  Image& back = makeImage("Back", at({0, 0}, {400, 400}));
  Image& front = makeImage("Front", at({100, 100}, {100, 100}));
  Image& child = makeImage("Child", at({0, 0}, {50, 50}), &back.sceneObject());
  // Back spans 0 to 400 and Front 100 to 200 on both axes, so this point lies in both and only the
  // drawing order decides.
  EXPECT_EQ(hitName({150, 150}), "Front") << "a later sibling is drawn over the earlier one";
  EXPECT_EQ(hitName({20, 20}), "Child") << "a child is drawn over its parent";
  EXPECT_EQ(hitName({300, 300}), "Back");
  EXPECT_EQ(hitName({700, 500}), "nothing");

  front.setRaycastTarget(false);
  EXPECT_EQ(hitName({150, 150}), "Back") << "touches pass through a graphic that ignores them";
  front.setRaycastTarget(true);
  // Only the raycast flag, the enabled state and the active state take a graphic out of the hit
  // test; its alpha plays no part.
  front.setColor(Color::clear());
  EXPECT_EQ(hitName({150, 150}), "Front") << "a transparent graphic still takes touches";
  front.setEnabled(false);
  EXPECT_EQ(hitName({150, 150}), "Back");
  child.sceneObject().setActive(false);
  EXPECT_EQ(hitName({20, 20}), "Back");
}

TEST_F(PointerDispatch, HigherSortingOrderCanvasIsOnTopWhateverItsPlace) {
  Canvas& overlay = makeCanvas("Overlay");
  makeImage("OnOverlay", at({0, 0}, {100, 100}), &overlay.sceneObject());
  // Made after the overlay's image, yet it loses at first: the order of the canvases is settled
  // before the order of the graphics inside them.
  makeImage("OnMain", at({0, 0}, {100, 100}));
  EXPECT_EQ(hitName({50, 50}), "OnOverlay") << "same order: the canvas enabled later";
  canvas->setSortingOrder(5);
  EXPECT_EQ(hitName({50, 50}), "OnMain");
  canvas->setEnabled(false);
  EXPECT_EQ(hitName({50, 50}), "OnOverlay") << "a disabled canvas takes no touches";
}

TEST_F(PointerDispatch, ButtonClicksOnlyWhenPressedAndReleasedOverIt) {
  int clicks = 0;
  Button& button = makeButton("Play", at({100, 100}, {100, 50}), clicks);

  tap(0, {150, 120});
  EXPECT_EQ(clicks, 1);

  // Each of the next three gestures misses one part of a click: the release over the button, the
  // press over it, or a release at all. The count therefore stays at the 1 from the tap above.
  feed.touchDown(0, {150, 120});
  frame();
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(button.targetGraphic()->tint(), Button::kPressedColor);
  // The move and the release run in separate frames, so the button is already left behind when the
  // finger lifts.
  feed.touchMove(0, {400, 400});
  frame();
  feed.touchUp(0, {400, 400});
  frame();
  EXPECT_EQ(clicks, 1) << "released elsewhere";
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(button.targetGraphic()->tint(), Button::kNormalColor);

  feed.touchDown(0, {400, 400});
  frame();
  feed.touchMove(0, {150, 120});
  frame();
  feed.touchUp(0, {150, 120});
  frame();
  EXPECT_EQ(clicks, 1) << "pressed elsewhere";

  feed.touchDown(0, {150, 120});
  frame();
  feed.touchCancel(0);
  frame();
  EXPECT_EQ(clicks, 1) << "a canceled touch does not click";
}

TEST_F(PointerDispatch, ButtonThatIsNotInteractableOrDisabledDoesNotClick) {
  int clicks = 0;
  Button& button = makeButton("Next", at({0, 0}, {100, 100}), clicks);
  button.setInteractable(false);
  // The tint changes as soon as the flag is set, with no frame in between.
  EXPECT_EQ(button.targetGraphic()->tint(), Button::kDisabledColor);
  tap(0, {50, 50});
  EXPECT_EQ(clicks, 0);

  button.setInteractable(true);
  button.setEnabled(false);
  tap(0, {50, 50});
  EXPECT_EQ(clicks, 0);

  button.setEnabled(true);
  tap(0, {50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerDispatch, TextOnAButtonHandsItTheClickAndLooksDoNotTouchTheColour) {
  int clicks = 0;
  Button& button = makeButton("Garage", at({0, 0}, {200, 100}), clicks);
  // The label fills the whole button and is its child, so it is the graphic that gets hit. It has
  // no handler of its own, and the press passes up to the button.
  makeRect("Label", at({0, 0}, {200, 100}), &button.sceneObject()).addComponent<Text>();
  Image& image = *button.getComponent<Image>();
  image.setColor({1, 1, 1, 0.28f});
  feed.touchDown(3, {100, 50});
  frame();
  EXPECT_EQ(hitName({100, 50}), "Label");
  // The press works through the tint and leaves the image's own colour alone. The drawn colour
  // combines the two: red is 1 times the pressed red, while alpha stays at 0.28.
  EXPECT_FLOAT_EQ(image.color().a, 0.28f);
  EXPECT_FLOAT_EQ(image.drawnColor().r, Button::kPressedColor.r);
  EXPECT_FLOAT_EQ(image.drawnColor().a, 0.28f);
  feed.touchUp(3, {100, 50});
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerDispatch, WiredOperationsAndArgumentsRunOnClick) {
  int clicks = 0;
  Button& button = makeButton("Level", at({0, 0}, {100, 100}), clicks);
  std::vector<float> received;
  CallArgument seven;
  seven.kind = CallArgument::Kind::number;
  seven.number = 7;
  // A persistent call carries its target, a name, the function and a fixed argument. The function
  // gets that argument back on the click, and the plain listener added by makeButton still runs
  // beside it.
  button.onClick().addPersistentCall(
      {&button, "SelectLevel",
       [&received](Component&, const CallArgument& a) { received.push_back(a.number); }, seven});
  tap(0, {10, 10});
  EXPECT_EQ(received, std::vector<float>{7});
  EXPECT_EQ(clicks, 1);
}

// A copy of the event's values, taken while it is delivered. The pressed object is kept by name,
// so a record stays readable whatever happens to the object later.
struct Recorded {
  PointerEventKind kind;
  Vec2 position;
  Vec2 delta;
  int pointerId;
  std::string pressed;
};

class RecordingDispatch : public PointerDispatch {
 protected:
  std::vector<Recorded> events;

  // Adds an entry for six event kinds to the object's dispatcher, reusing one that is already
  // there. The entries write to this fixture's list, so events from several objects would land in
  // one sequence.
  PointerEventDispatcher& listenTo(SceneObject& object) {
    auto* dispatcher = object.getComponent<PointerEventDispatcher>();
    if (!dispatcher) {
      dispatcher = &object.addComponent<PointerEventDispatcher>();
    }
    for (PointerEventKind kind : {PointerEventKind::pointerDown, PointerEventKind::pointerUp,
                                  PointerEventKind::pointerClick, PointerEventKind::beginDrag,
                                  PointerEventKind::drag, PointerEventKind::endDrag}) {
      // The kind is captured by value because the loop variable is gone by the time an event
      // arrives.
      dispatcher->addEntry(kind, [this, kind](const PointerEventData& e) {
        events.push_back({kind, e.position, e.delta, e.pointerId,
                          e.pointerPress ? e.pointerPress->name() : "none"});
      });
    }
    return *dispatcher;
  }

  // Reduces the log to its kinds, so a whole gesture can be compared with one expected sequence.
  std::vector<PointerEventKind> kinds() const {
    std::vector<PointerEventKind> list;
    for (const Recorded& r : events) {
      list.push_back(r.kind);
    }
    return list;
  }
};

using K = PointerEventKind;

TEST_F(RecordingDispatch, EntriesReceiveScreenPositionsEvenOnAScaledCanvas) {
  // 1600 over 800 and 1200 over 600 both give a scale of 2, so the wheel at canvas 100 to 200
  // covers pixels 200 to 400.
  InputSystem::current().setScreenSize(1600, 1200);
  canvas->setScaleMode(CanvasScaleMode::scaleWithScreenSize);
  canvas->setReferenceResolution({800, 600});
  SceneObject& wheel = makeImage("Wheel", at({100, 100}, {100, 100})).sceneObject();
  listenTo(wheel);
  feed.touchDown(2, {300, 300});  // canvas (150, 150): inside
  frame();
  feed.touchUp(2, {300, 300});
  frame();
  ASSERT_EQ(kinds(), (std::vector<K>{K::pointerDown, K::pointerUp, K::pointerClick}));
  // The position stays in pixels: 300, not the 150 canvas units used to find the wheel.
  EXPECT_EQ(events[0].position, Vec2(300, 300));
  EXPECT_EQ(events[0].pointerId, 2);
  EXPECT_EQ(events[0].pressed, "Wheel");

  events.clear();
  // Read as canvas units this point would be inside the wheel, so the tap fails the test if the
  // hit test forgets the scale.
  tap(2, {150, 150});  // canvas (75, 75): outside
  EXPECT_TRUE(events.empty());
}

TEST_F(RecordingDispatch, DragGoesToThePressedObjectWhereverThePointerIs) {
  SceneObject& wheel = makeImage("Wheel", at({0, 0}, {100, 100})).sceneObject();
  SceneObject& other = makeImage("Other", at({200, 0}, {100, 100})).sceneObject();
  listenTo(wheel);
  int otherEvents = 0;
  // Listens for drags on the object the finger passes over, to show that none are delivered there.
  other.addComponent<PointerEventDispatcher>().addEntry(
      K::drag, [&otherEvents](const PointerEventData&) { ++otherEvents; });

  feed.touchDown(0, {50, 50});
  frame();
  // A move of 5 pixels is too short to start a drag, so it adds nothing to the log.
  feed.touchMove(0, {55, 50});  // under the drag threshold
  frame();
  feed.touchMove(0, {250, 50});
  frame();
  frame();  // not moving: no drag event
  feed.touchMove(0, {260, 60});
  frame();
  feed.touchUp(0, {260, 60});
  frame();

  // The first move past the threshold gives both beginDrag and drag in one frame. On release the
  // pointer up comes before the end of the drag.
  EXPECT_EQ(kinds(), (std::vector<K>{K::pointerDown, K::beginDrag, K::drag, K::drag, K::pointerUp,
                                     K::endDrag}))
      << "no click: released over another object";
  EXPECT_EQ(events[2].position, Vec2(250, 50));
  // Measured from the previous position, 250 - 55 = 195, not from the press at 50. The short move
  // still counts as the previous position although it sent no event.
  EXPECT_EQ(events[2].delta, Vec2(195, 0));
  EXPECT_EQ(events[3].delta, Vec2(10, 10));
  EXPECT_EQ(events[4].position, Vec2(260, 60)) << "the up goes to the pressed object too";
  EXPECT_EQ(otherEvents, 0);
}

TEST_F(RecordingDispatch, WiredCallsRunBeforeEntriesAndCanReadTheEvent) {
  SceneObject& pedal = makeImage("Gas", at({0, 0}, {100, 100})).sceneObject();
  PointerEventDispatcher& dispatcher = listenTo(pedal);
  std::vector<std::string> order;
  Vec2 seenByWiredCall;
  CallArgument pressed;
  pressed.kind = CallArgument::Kind::flag;
  pressed.flag = true;
  // The wired calls for one kind sit in a list of their own, apart from the entries that listenTo
  // added.
  dispatcher.calls(K::pointerDown)
      .addPersistentCall({&dispatcher, "ToogleAccelerate",
                          [&](Component&, const CallArgument& a) {
                            order.push_back(a.flag ? "wired true" : "wired false");
                            // A wired call gets only its component and its fixed argument, so it
                            // reads the event through current().
                            seenByWiredCall = PointerEventData::current()->position;
                            // The entries write to this list, so it is still empty if the wired
                            // calls run first.
                            EXPECT_TRUE(events.empty());
                          },
                          pressed});
  feed.touchDown(0, {40, 30});
  frame();
  EXPECT_EQ(order, std::vector<std::string>{"wired true"});
  EXPECT_EQ(seenByWiredCall, Vec2(40, 30));
  EXPECT_EQ(kinds(), std::vector<K>{K::pointerDown});
  // The current event exists only during delivery and is null again once the frame is over.
  EXPECT_EQ(PointerEventData::current(), nullptr);
}

TEST_F(RecordingDispatch, DispatcherOnAnObjectTakesItsEventsFromTheButtonBelow) {
  int clicks = 0;
  Button& button = makeButton("Brake", at({0, 0}, {100, 100}), clicks);
  SceneObject& cover =
      makeImage("Cover", at({0, 0}, {100, 100}), &button.sceneObject()).sceneObject();
  // The cover is a child of the button, like a label, but its dispatcher takes the down, up and
  // click itself, so nothing passes up to the button.
  listenTo(cover);
  tap(0, {50, 50});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(kinds(), (std::vector<K>{K::pointerDown, K::pointerUp, K::pointerClick}));
}

TEST_F(PointerDispatch, TwoFingersHoldTwoButtonsAtOnce) {
  int gasClicks = 0;
  int brakeClicks = 0;
  Button& gas = makeButton("Gas", at({600, 0}, {100, 100}), gasClicks);
  Button& brake = makeButton("Brake", at({0, 0}, {100, 100}), brakeClicks);
  // Each finger has its own id, and the press is tracked by that id: lifting finger 0 must click
  // Gas and leave Brake held by finger 1.
  feed.touchDown(0, {650, 50});
  frame();
  feed.touchDown(1, {50, 50});
  frame();
  EXPECT_TRUE(gas.isPressed());
  EXPECT_TRUE(brake.isPressed());
  feed.touchUp(0, {650, 50});
  frame();
  EXPECT_EQ(gasClicks, 1);
  EXPECT_FALSE(gas.isPressed());
  EXPECT_TRUE(brake.isPressed()) << "the other finger still holds it";
  // The move and the release share one frame. The point (60, 40) is still on the brake, so the
  // click counts.
  feed.touchMove(1, {60, 40});
  feed.touchUp(1, {60, 40});
  frame();
  EXPECT_EQ(brakeClicks, 1);
  EXPECT_EQ(gasClicks, 1);
}

TEST_F(PointerDispatch, MouseLeftButtonIsAPointerToo) {
  int clicks = 0;
  makeButton("Quit", at({0, 0}, {100, 100}), clicks);
  feed.mouseMove({50, 50});
  feed.mouseDown(MouseButton::right);
  frame();
  feed.mouseUp(MouseButton::right);
  frame();
  EXPECT_EQ(clicks, 0) << "only the left button presses";
  // Both edges arrive before the frame runs. Looking only at whether the button is down at the end
  // of the frame would miss the click.
  feed.mouseDown(MouseButton::left);
  feed.mouseUp(MouseButton::left);
  frame();
  EXPECT_EQ(clicks, 1) << "a click within one frame still counts";
}

TEST_F(PointerDispatch, ObjectDestroyedWhilePressedGetsNothingMore) {
  int clicks = 0;
  Button& button = makeButton("Ad", at({0, 0}, {100, 100}), clicks);
  feed.touchDown(0, {50, 50});
  frame();
  // The button goes away between press and release, so the event system must not reach for the
  // object it recorded at the press.
  engine.destroy(button.sceneObject());
  feed.touchUp(0, {50, 50});
  frame();
  EXPECT_EQ(clicks, 0);
}

TEST(UiEventSystemOrder, RunsAfterInputInTheSameFrame) {
  Engine engine;
  InputSystem::current().setScreenSize(800, 600);
  // The canvas attaches the event system before anyone asked for input.
  SceneObject& root = engine.createObject("Canvas");
  root.addComponent<Canvas>();
  SceneObject& pad = engine.createObject("Pad", &root.transform());
  pad.addComponent<Image>();
  int downs = 0;
  pad.addComponent<PointerEventDispatcher>().addEntry(
      PointerEventKind::pointerDown, [&downs](const PointerEventData&) { ++downs; });
  InputSystem::current().feed().touchDown(0, {400, 300});
  // A single frame has to both take in the touch and deliver it. If the event system ran before
  // the input, the touch would wait for a second frame and the count would be 0.
  engine.runFrame();
  EXPECT_EQ(downs, 1);
}

}  // namespace
}  // namespace platform
