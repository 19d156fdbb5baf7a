#pragma once

// The start every screenshot test of the game shares: one capture window for the whole suite, a
// test skipped (with the reason) where no GL ES 3.0 context can be made, an empty overlay for
// pictures of the scene alone, and each picture read kept as a PNG in the test's temporary
// folder so a person can look at what was measured.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/render_overlay.h"
#include "platform/render/renderer.h"
#include "tests/platform/ui/screen_capture.h"

namespace platform {

template <int Width, int Height>
class ScreenCaptureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { capture = ScreenCapture::open(Width, Height, error); }
  static void TearDownTestSuite() { capture.reset(); }

  void SetUp() override {
    if (!capture) {
      GTEST_SKIP() << "No OpenGL ES 3.0 context can be made here: " << error;
    }
  }

  // What the last frame drew, also saved as `<fileName>.png`.
  CapturedPixels readAndKeep(const std::string& fileName) {
    CapturedPixels frame;
    EXPECT_TRUE(capture->read(frame));
    Renderer::current()->saveScreenshot(std::filesystem::path(::testing::TempDir()) /
                                        (fileName + ".png"));
    return frame;
  }

  static inline std::unique_ptr<ScreenCapture> capture;
  static inline std::string error;
  struct NoInterface final : RenderOverlay {
    void drawOverlay(int, int) override {}
  } noInterface;
};

}  // namespace platform
