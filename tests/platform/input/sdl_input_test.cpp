// The SDL back end fed with hand-made SDL events, checked in the input model the game reads.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input.h"
#include "platform/render/screen.h"

namespace platform {
namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// Builds SDL events by hand and passes them straight to the back end, without a window or SDL's
// own queue. The helpers start from a zeroed event, so fields they do not set are 0.
class SdlInputTest : public ::testing::Test {
 protected:
  Engine engine;
  std::unique_ptr<SdlInput> input;

  SdlInputTest() {
    // With no window to ask, the screen size is given here; the expected pixels below follow from
    // 800 by 600. The back end is also added as a system, because the wheel's fingers and the key
    // tilt advance with the frames.
    InputSystem::current().setScreenSize(kScreenWidth, kScreenHeight);
    input = SdlInput::install();
    engine.addSystem(*input);
  }
  // Members are destroyed in reverse order, input before engine, so the engine has to let go of
  // the back end first.
  ~SdlInputTest() override { engine.removeSystem(*input); }

  void frame() { engine.runFrame(); }
  void send(const SDL_Event& event) { input->handleEvent(&event); }

  // Positions are fractions of the window from its top-left corner, 0 to 1. The default touch id
  // is an ordinary one, not SDL_MOUSE_TOUCHID, which marks touches made from the mouse.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
  }
  static SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                               Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    return event;
  }
  static SDL_Event mouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
  }
  static SDL_Event keyEvent(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    event.key.repeat = repeat;
    return event;
  }
  static SDL_Event wheel(int steps) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = steps;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
  }
  static float spread() {
    return Vec2::distance(Input::getTouch(0).position, Input::getTouch(1).position);
  }
};

TEST_F(SdlInputTest, FingersAreSmallIdsOnTheDrawableWithTheOriginBottomLeft) {
  send(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.1f));
  send(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  // 0.25 * 800 = 200 across; y is turned over, (1 - 0.1) * 600 = 540.
  EXPECT_EQ(Input::getTouch(0).position, Vec2(200, 540)) << "near the top of the window";
  EXPECT_EQ(Input::getTouch(1).fingerId, 1);
  EXPECT_EQ(Input::getTouch(1).position, Vec2(400, 300));

  send(finger(SDL_FINGERMOTION, 9001, 0.375f, 0.25f));
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::moved);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(100, -90));

  send(finger(SDL_FINGERUP, 9001, 0.375f, 0.25f));
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::ended);
  // The ended touch needs one more frame to leave the list. After that the other finger has index
  // 0, so the new finger is at index 1 although it gets id 0.
  frame();
  send(finger(SDL_FINGERDOWN, 5, 0.0f, 1.0f));
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(1).fingerId, 0) << "the lifted finger's id is free again";
  EXPECT_EQ(Input::getTouch(1).position, Vec2(0, 0));
}

TEST_F(SdlInputTest, TheLeftButtonIsOneFingerAndTheMouseStillHasItsPosition) {
  send(mouseMotion(100, 100));
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).position, Vec2(100, 500));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 500));
  EXPECT_FALSE(Input::getMouseButton(0)) << "the interface must not see one press twice";

  send(mouseMotion(130, 90));
  frame();
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(30, 10));
  EXPECT_EQ(Input::getAxis(kMouseXAxis), 3.0f);

  send(mouseButton(SDL_MOUSEBUTTONUP, 130, 90));
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 130, 90, SDL_BUTTON_RIGHT));
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::ended);
  EXPECT_TRUE(Input::getMouseButtonDown(1));
}

TEST_F(SdlInputTest, WithoutTouchStylePlayTheLeftButtonIsAMouseButton) {
  input->setMouseAsFinger(false);
  // No motion came before, so the click itself has to set the pointer position: (10, 600 - 20).
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(10, 580));
}

TEST_F(SdlInputTest, SdlsOwnCopiesOfTouchesAndClicksAreDropped) {
  // SDL can repeat a touch as a mouse event and a click as a touch event, marked by these two ids.
  // Taking them in would count one gesture twice.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::getMouseButton(0));
}

TEST_F(SdlInputTest, KeysArePressedOnceWithTheBackButtonAsEscape) {
  send(keyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
  send(keyEvent(SDL_KEYDOWN, SDLK_w));
  send(keyEvent(SDL_KEYDOWN, SDLK_F12));
  send(keyEvent(SDL_KEYDOWN, SDLK_7));
  frame();
  EXPECT_TRUE(Input::getKeyDown(Key::escape));
  EXPECT_TRUE(Input::getKeyDown(Key::w));
  EXPECT_TRUE(Input::getKeyDown(Key::f12));
  EXPECT_TRUE(Input::getKeyDown(Key::digit7));

  send(keyEvent(SDL_KEYDOWN, SDLK_w, 1));
  frame();
  EXPECT_TRUE(Input::getKey(Key::w));
  EXPECT_FALSE(Input::getKeyDown(Key::w)) << "a repeat is not a new press";

  send(keyEvent(SDL_KEYUP, SDLK_w));
  frame();
  EXPECT_TRUE(Input::getKeyUp(Key::w));
}

TEST_F(SdlInputTest, TheWheelPinchesTwoFingersAroundThePointerThenLiftsThem) {
  send(mouseMotion(400, 100));
  send(wheel(1));
  frame();
  frame();  // the wheel's fingers go down at the end of the frame that had the wheel step
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::began);
  // The fingers first land at the starting spread and move a frame later, so the game sees an
  // ordinary pinch: began, then moved.
  EXPECT_FLOAT_EQ(spread(), SdlInput::kWheelPinchStartSpread);
  EXPECT_EQ((Input::getTouch(0).position + Input::getTouch(1).position) * 0.5f, Vec2(400, 500));

  frame();
  EXPECT_FLOAT_EQ(spread(), SdlInput::kWheelPinchStartSpread + SdlInput::kWheelPinchPixelsPerStep)
      << "wheel up spreads the fingers: zoom in";
  EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::moved);

  send(wheel(-2));
  frame();
  frame();
  // Steps add up within one pinch: +1 and -2 leave it one step below the starting spread.
  EXPECT_FLOAT_EQ(spread(), SdlInput::kWheelPinchStartSpread - SdlInput::kWheelPinchPixelsPerStep);

  // The two frames beyond the idle limit leave room for the lift to show as ended and for the
  // touches to drop off the list.
  for (int i = 0; i < SdlInput::kWheelPinchIdleFrames + 2; ++i) {
    frame();
  }
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, ControlDragMirrorsASecondFingerAboutWhereTheDragStarted) {
  send(keyEvent(SDL_KEYDOWN, SDLK_LCTRL));
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 300, 200));
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  send(mouseMotion(350, 200));
  frame();
  // The drag began at (300, 400) and moved 50 to the right, so the mirrored finger goes 50 to the
  // left: 2 * 300 - 350 = 250.
  EXPECT_EQ(Input::getTouch(0).position, Vec2(350, 400));
  EXPECT_EQ(Input::getTouch(1).position, Vec2(250, 400));
  EXPECT_FLOAT_EQ(spread(), 100);

  send(keyEvent(SDL_KEYUP, SDLK_LCTRL));
  frame();
  EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::ended);
  EXPECT_NE(Input::getTouch(0).phase, TouchPhase::ended) << "the mouse finger stays down";
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfKeysAndFingers) {
  send(keyEvent(SDL_KEYDOWN, SDLK_UP));
  send(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  frame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  // After the focus is lost, no lift events are sent here, so the back end must let go by itself.
  // Fingers end as canceled, which the game can tell from a real lift; keys have no such state and
  // show as up.
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(focus);
  frame();
  EXPECT_TRUE(Input::getKeyUp(Key::upArrow));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::canceled);
}

TEST_F(SdlInputTest, AccelerometerReadingsBecomeGTowardsTheGround) {
  SDL_Event event{};
  event.type = SDL_SENSORUPDATE;
  event.sensor.data[0] = 0;
  // At rest the sensor measures the push against gravity, +1 g on y, in metres per second squared.
  // The model wants g towards the ground, so the reading is divided by SDL_STANDARD_GRAVITY and
  // its sign turned: -1.
  event.sensor.data[1] = SDL_STANDARD_GRAVITY;  // held upright, at rest
  event.sensor.data[2] = 0;
  send(event);
  frame();
  EXPECT_NEAR(Input::acceleration().y, -1.0f, 1e-5f);
  EXPECT_NEAR(Input::acceleration().x, 0.0f, 1e-5f);
}

// The keys stand in for the device, so the player's hold applies to them as to a real tilt.
TEST_F(SdlInputTest, TheTiltKeysGoThroughThePlayersTiltAdjustment) {
  if (input->hasAccelerometer()) {
    GTEST_SKIP() << "this machine tilts for real";
  }
  // As the expected value below shows, 0.2 is a dead zone and 0.5 a gain: what lies above 0.2 is
  // stretched over the remaining 0.8, then halved. A raw lean of 0.6 would read (0.6 - 0.2) / 0.8
  // * 0.5 = 0.25.
  InputSystem::current().setTiltAdjustment({0, 0.2f, 0.5f});
  send(keyEvent(SDL_KEYDOWN, SDLK_RIGHT));
  engine.runFor(1);
  EXPECT_FLOAT_EQ(Input::rawAcceleration().x, SdlInput::kKeyTiltLean);
  EXPECT_FLOAT_EQ(Input::acceleration().x, (SdlInput::kKeyTiltLean - 0.2f) / 0.8f * 0.5f);
  send(keyEvent(SDL_KEYUP, SDLK_RIGHT));
  engine.runFor(1);
  EXPECT_EQ(Input::acceleration().x, 0);
}

TEST_F(SdlInputTest, WithoutAnAccelerometerTheSideKeysLeanTheDeviceAndItSpringsBack) {
  if (input->hasAccelerometer()) {
    GTEST_SKIP() << "this machine tilts for real";
  }
  send(keyEvent(SDL_KEYDOWN, SDLK_LEFT));
  frame();
  frame();
  // Read after just two frames to catch the lean on its way, between level and its full value.
  float firstLean = Input::acceleration().x;
  EXPECT_LT(firstLean, 0) << "left leans the device to the left";
  EXPECT_GT(firstLean, -SdlInput::kKeyTiltLean) << "smoothly, not at once";
  engine.runFor(1);
  EXPECT_FLOAT_EQ(Input::acceleration().x, -SdlInput::kKeyTiltLean);
  EXPECT_EQ(Input::acceleration().y, 0);
  EXPECT_EQ(Input::acceleration().z, 0);

  send(keyEvent(SDL_KEYUP, SDLK_LEFT));
  frame();
  frame();
  EXPECT_GT(Input::acceleration().x, -SdlInput::kKeyTiltLean) << "let go, it springs back";
  engine.runFor(1);
  EXPECT_EQ(Input::acceleration().x, 0);

  send(keyEvent(SDL_KEYDOWN, SDLK_d));
  engine.runFor(1);
  EXPECT_FLOAT_EQ(Input::acceleration().x, SdlInput::kKeyTiltLean) << "D leans right";
  send(keyEvent(SDL_KEYDOWN, SDLK_a));
  engine.runFor(1);
  EXPECT_EQ(Input::acceleration().x, 0) << "both sides held: level";
  // Both keys go up and the lean settles before the sensor event, so that the keys are at rest
  // when the reading arrives.
  send(keyEvent(SDL_KEYUP, SDLK_a));
  send(keyEvent(SDL_KEYUP, SDLK_d));
  engine.runFor(1);

  SDL_Event reading{};
  reading.type = SDL_SENSORUPDATE;
  reading.sensor.data[0] = -0.5f * SDL_STANDARD_GRAVITY;
  send(reading);
  // The reading of -0.5 g turns to +0.5. It must still stand many frames later: keys that fed a
  // zero lean while at rest would wipe it out.
  engine.runFor(0.5);
  EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-5f) << "at rest the keys feed nothing";
}

TEST(SdlInputWindowTest, AResizedWindowSetsBothScreenSizesAndScalesTheMouse) {
  // A machine without a display gets the offscreen driver, chosen before SDL starts video. A
  // driver named in the environment is left alone.
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("input", 0, 0, 320, 240, SDL_WINDOW_RESIZABLE);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  Engine engine;
  auto input = SdlInput::install();
  SDL_SetWindowSize(window, 640, 360);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  // The event's size fields, data1 and data2, stay 0, so the right size has to come from the
  // window that windowID names.
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resized.window.windowID = SDL_GetWindowID(window);
  input->handleEvent(&resized);
  int drawableWidth = 0, drawableHeight = 0;
  SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
  // On a dense display the drawable can have more pixels than the window size says. If SDL gives 0
  // for it, the window size is the one to expect.
  if (drawableWidth == 0) {
    SDL_GetWindowSize(window, &drawableWidth, &drawableHeight);
  }
  EXPECT_EQ(Input::screenWidth(), drawableWidth);
  EXPECT_EQ(Input::screenHeight(), drawableHeight);
  EXPECT_EQ(Screen::width(), drawableWidth);
  EXPECT_EQ(Screen::height(), drawableHeight);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 0;
  motion.motion.y = 0;
  input->handleEvent(&motion);
  engine.runFrame();
  EXPECT_EQ(Input::mousePosition(), Vec2(0, static_cast<float>(drawableHeight)))
      << "the window's top-left corner";

  // As a fresh engine does, something else puts the model on another size: the next frame
  // brings it back to the drawable.
  InputSystem::current().setScreenSize(1280, 720);
  // Added as a system only now: up to here handleEvent alone set the sizes, while this time no
  // event is sent and the frame's own work must correct them.
  engine.addSystem(*input);
  engine.runFrame();
  EXPECT_EQ(Input::screenWidth(), drawableWidth);
  EXPECT_EQ(Input::screenHeight(), drawableHeight);
  // The order matters: the engine lets go of the back end, the back end goes before the window it
  // measures, and video shuts down last.
  engine.removeSystem(*input);
  input.reset();
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace platform
