/*
 * Holds shared references to a mesh and a material, plus two shadow flags, and hands them out
 * through plain getters. The constructors and setters only store values; it is awake that makes
 * the object known to RenderRegistry, and the destructor that withdraws it.
 */
#pragma once

// Draws a mesh with a material at its object's transform.

#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

class MeshRenderer final : public Component {
 public:
  MeshRenderer() { updatable_ = false; }
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
      : mesh_(std::move(mesh)), material_(std::move(material)) {
    updatable_ = false;
  }
  ~MeshRenderer() override;

  void describeFields(FieldVisitor& fields) override;

  // Null after the default constructor until setMesh or a visit by describeFields fills it in;
  // material() behaves the same way.
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  // Shared with every renderer given the same material: changing it changes them all.
  const std::shared_ptr<Material>& material() const { return material_; }
  void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  bool castShadows() const { return castShadows_; }
  void setCastShadows(bool cast) { castShadows_ = cast; }
  bool receiveShadows() const { return receiveShadows_; }
  void setReceiveShadows(bool receive) { receiveShadows_ = receive; }

 protected:
  void awake() override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  bool castShadows_ = true;
  bool receiveShadows_ = true;
  // True from the first awake on, so that add and remove stay paired.
  bool registered_ = false;
};

}  // namespace platform
