#pragma once

// A fixed number of small flat pieces flying under gravity and drag, drawn as one mesh of
// quads with both sides: sparks and dust from a crash, confetti over a parked car. Everything
// is made when the pool is, so emitting and stepping allocate nothing; when the pool is full a
// new piece takes the place of the oldest. The pieces' own chance comes from a generator of
// the pool's own, so an effect never draws from the game's random numbers.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
class Engine;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace platform

namespace game {

struct Particle {
  platform::Vec3 position;
  platform::Vec3 velocity;
  platform::Color color = platform::Color::white();
  float width = 0.1f;
  float height = 0.1f;
  float lifeSeconds = 1;
  // Tumbling pieces turn about their own axis; the others face the camera.
  bool tumbles = false;
  platform::Vec3 spinAxis = platform::Vec3::up();
  float spinDegreesPerSecond = 0;
  // Pieces that fade lose their colour's opacity over their life; the others shrink away in
  // its last part.
  bool fades = false;
  // Share of gravity it feels (negative rises, as warm dust does) and how much of its speed
  // the air takes each second.
  float gravityScale = 1;
  float drag = 0;
  // Below this height a piece lies still where it fell.
  float floorHeight = -1e9f;
};

class ParticlePool {
 public:
  // The drawing is a scene object named `name` at the world's origin, carrying `material`.
  ParticlePool(platform::Engine& engine, const char* name, std::size_t capacity,
               std::shared_ptr<platform::Material> material);

  void emit(const Particle& particle);
  // Moves every live piece on by `seconds`; `facing` turns the pieces that face the camera.
  void step(float seconds, platform::Quat facing);

  std::size_t live() const { return live_; }
  std::size_t capacity() const { return pieces_.size(); }

  // Evenly in [0, 1) and in [low, high), from the pool's own generator.
  float chance();
  float between(float low, float high) { return low + (high - low) * chance(); }
  // A direction drawn over the upper half of the sphere.
  platform::Vec3 upwardDirection();

  static constexpr float kGravity = 9.81f;
  // The share of a piece's life in which a shrinking piece shrinks.
  static constexpr float kShrinkingShare = 0.3f;
  static constexpr std::uint32_t kSeed = 0x9E3779B9u;

 private:
  struct Live {
    Particle particle;
    float age = 0;
    float spinDegrees = 0;
    bool resting = false;
  };

  void advance(Live& piece, float seconds) const;
  void collapseAt(platform::Vec3 point);
  void writeQuad(std::size_t slot, const Live* piece, platform::Quat facing);

  std::vector<Live> pieces_;
  std::vector<bool> alive_;
  std::size_t next_ = 0;
  std::size_t live_ = 0;
  std::uint32_t state_ = kSeed;
  std::shared_ptr<platform::Mesh> mesh_;
  platform::Ref<platform::MeshRenderer> renderer_;
};

}  // namespace game
