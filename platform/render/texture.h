#pragma once

// Textures: pictures made in code (RGBA, 8 bits a channel) and render textures that cameras
// draw into. A render texture is a texture too, so a material can show what a camera saw.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/render/gpu_resource.h"

namespace platform {

// Pictures made in code get mip maps unless filtered by `point`; `trilinear` also blends
// between mip levels.
enum class FilterMode { point, bilinear, trilinear };
enum class WrapMode { repeat, clamp };

class Texture : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "Texture";

  Texture() = default;
  // A picture of `width` × `height` pixels, all of `fill`.
  Texture(int width, int height, Color fill = Color::white());
  // A picture of `width` × `height` pixels that `paint` draws the first time they are wanted
  // (read, drawn on or shown), so a run that never shows it never spends the time. `paint`
  // draws the same picture every time it is called.
  Texture(int width, int height, std::function<void(Texture&)> paint);
  ~Texture() override = default;

  int width() const { return width_; }
  int height() const { return height_; }

  // Rows run bottom to top, four bytes a pixel.
  const std::vector<std::uint8_t>& pixels() const {
    paintIfWanted();
    return pixels_;
  }
  void setPixel(int x, int y, Color color);
  Color pixel(int x, int y) const;
  // Call after changing pixels so the next frame shows the change.
  void apply() { ++version_; }
  // Called once the picture is on the graphics card. A painted picture that nothing has drawn
  // on since lets go of its pixels, and is painted again if they are ever wanted: the card's
  // copy is the one shown, and a second one in memory would only wait for a lost context.
  void releasePaintedPixels() const;
  bool holdsPixels() const { return !pixels_.empty(); }

  FilterMode filterMode() const { return filterMode_; }
  void setFilterMode(FilterMode mode) { filterMode_ = mode; }
  WrapMode wrapMode() const { return wrapMode_; }
  void setWrapMode(WrapMode mode) { wrapMode_ = mode; }
  int anisoLevel() const { return anisoLevel_; }
  void setAnisoLevel(int level) { anisoLevel_ = level; }

  virtual bool isRenderTexture() const { return false; }
  unsigned version() const { return version_; }
  GpuSlot& gpu() const { return gpu_; }

 protected:
  int width_ = 0;
  int height_ = 0;
  FilterMode filterMode_ = FilterMode::trilinear;
  WrapMode wrapMode_ = WrapMode::repeat;
  int anisoLevel_ = 1;
  unsigned version_ = 1;

 private:
  void paintIfWanted() const {
    if (paint_ && !painted_) {
      paintNow();
    }
  }
  void paintNow() const;

  mutable std::vector<std::uint8_t> pixels_;
  std::function<void(Texture&)> paint_;
  // Whether `pixels_` hold the painting, whether it is being painted now, and whether anything
  // else has drawn on the pixels, which then are the only copy of what they show.
  mutable bool painted_ = false;
  mutable bool painting_ = false;
  bool drawnOn_ = false;
  mutable GpuSlot gpu_;
};

// A colour image with a depth buffer that a camera renders into. Its settings are fixed once
// it has been drawn into for the first time; its pixels live only on the graphics card.
class RenderTexture final : public Texture {
 public:
  static constexpr std::string_view kAssetKind = "RenderTexture";

  RenderTexture(int width, int height, int depthBits = 24);

  int depthBits() const { return depthBits_; }
  bool useMipMap() const { return useMipMap_; }
  void setUseMipMap(bool use) { useMipMap_ = use; }
  // Mip maps are rebuilt after each render into the texture.
  bool autoGenerateMips() const { return autoGenerateMips_; }
  void setAutoGenerateMips(bool automatic) { autoGenerateMips_ = automatic; }

  // Drawn at its size times the render scale the 3D scene is drawn at, as a picture that serves
  // the screen's view (a mirror) shows no more than the scaled view could; its size stays what
  // it was made with, and it is sampled across the same 0..1.
  bool followsRenderScale() const { return followsRenderScale_; }
  void setFollowsRenderScale(bool follows) { followsRenderScale_ = follows; }

  bool isRenderTexture() const override { return true; }

 private:
  int depthBits_;
  bool followsRenderScale_ = false;
  bool useMipMap_ = false;
  bool autoGenerateMips_ = true;
};

}  // namespace platform
