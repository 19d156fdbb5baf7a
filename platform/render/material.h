#pragma once

// Materials: how a surface looks. Lit materials take the sun, the ambient light of the sky and
// the point lights; unlit ones show their colour and texture as they are (sky, full-screen
// copies, signs that glow).

#include <memory>
#include <string_view>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace platform {

class FieldVisitor;

class Material : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "Material";

  Material() = default;
  explicit Material(Color color) : color(color) {}

  // The fields a material file may set.
  void describeFields(FieldVisitor& fields);

  // Multiplies the texture (and the mesh's vertex colours); its alpha is the surface's
  // opacity when `transparent` is set.
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;
  // Texture repeats across the mesh's 0..1 coordinates, and where the repeat starts.
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  // Moves the texture across the surface, in repeats a second of game time (flowing water).
  Vec2 textureScroll{0, 0};
  // The texture is laid over the screen instead of the mesh: each pixel of the surface shows
  // the texture at its own place on the screen (0..1 across the view), through the scale and
  // offset above. What a camera drew into a render texture then lines up with the view.
  bool screenMapped = false;
  // Sampled bilinearly whatever the texture's own filter mode: a picture kept point-sampled
  // for its other readers still shows smooth where this surface magnifies it.
  bool filtered = false;
  bool unlit = false;
  // Blended over what is behind, drawn after every opaque surface, writes no depth.
  bool transparent = false;
  // Texels less than half opaque are not drawn at all: leaves and wire mesh, drawn with the
  // opaque surfaces and hiding what is behind them.
  bool cutout = false;
  // Water: the texture is a normal map of ripples (flat is 0.5, 0.5, 1) laid over the world's
  // ground plan (the scale then counts repeats a metre) and moving with the scroll above; the
  // colour is the water's own, and the sky's haze shows in it at a low angle.
  bool water = false;
  // Lit once a vertex instead of once a pixel where only the sun and the sky light it (no
  // specular, shadows or point lights reach it): the same picture for a mesh whose faces are
  // flat, each with one normal at all its corners, for less work a pixel.
  bool vertexLit = false;
  // Light the surface gives off itself, added after lighting (brake-light lenses).
  Color emission = Color::black();
  // Shine of the sun's highlight, 0 for matte.
  float specular = 0.2f;
};

}  // namespace platform
