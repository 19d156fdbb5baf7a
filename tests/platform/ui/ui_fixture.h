/*
 * Builds a small UI scene for each test and drives it by hand. Objects made through the helpers
 * hang under the canvas or a given parent, and touches go into the input system's feed. Nothing
 * here advances the engine until a test calls frame() or tap().
 */
#pragma once

// A fresh engine with a screen and a screen-overlay canvas, and quick ways to lay out
// rectangles and touch them.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// at() fills these fields by position, and all are Vec2, so reordering them would still compile
// but mix up the values.
struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100, 100};
};

class UiFixture : public ::testing::Test {
 protected:
  Engine engine;
  // Members initialise in declaration order, so the engine exists before this reference is bound.
  InputFeed& feed = InputSystem::current().feed();
  Canvas* canvas = nullptr;

  explicit UiFixture(int screenWidth = 800, int screenHeight = 600) {
    InputSystem::current().setScreenSize(screenWidth, screenHeight);
    canvas = &makeCanvas("Canvas");
  }

  Canvas& makeCanvas(const std::string& name) {
    return engine.createObject(name).addComponent<Canvas>();
  }

  SceneObject& makeRect(const std::string& name, const RectLayout& layout,
                        SceneObject* parent = nullptr) {
    // Without a parent the rectangle goes directly under the fixture's first canvas, even if a
    // test has made others.
    Transform* parentTransform = parent ? &parent->transform() : &canvas->transform();
    SceneObject& object = engine.createObject(name, parentTransform);
    RectTransform& rect = object.addComponent<RectTransform>();
    rect.setAnchorMin(layout.anchorMin);
    rect.setAnchorMax(layout.anchorMax);
    rect.setPivot(layout.pivot);
    rect.setSizeDelta(layout.size);
    rect.setAnchoredPosition(layout.position);
    return object;
  }

  Image& makeImage(const std::string& name, const RectLayout& layout,
                   SceneObject* parent = nullptr) {
    return makeRect(name, layout, parent).addComponent<Image>();
  }

  // A rectangle with its bottom-left corner at `corner` in canvas units.
  static RectLayout at(Vec2 corner, Vec2 size) { return {{0, 0}, {0, 0}, {0, 0}, corner, size}; }

  void frame() { engine.runFrame(); }
  // Press and release get a frame each, so one tap advances the engine by two frames.
  void tap(int finger, Vec2 position) {
    feed.touchDown(finger, position);
    frame();
    feed.touchUp(finger, position);
    frame();
  }
};

}  // namespace platform
