/*
 * Shows a material's fields to a visitor, each under its name in a material file. A new field
 * needs a line here as well, or this route cannot set it.
 */
#include "platform/render/material.h"

#include "platform/core/fields.h"

namespace platform {

void Material::describeFields(FieldVisitor& fields) {
  fields("color", color);
  fields("mainTexture", mainTexture);
  fields("textureScale", textureScale);
  fields("textureOffset", textureOffset);
  fields("textureScroll", textureScroll);
  fields("screenMapped", screenMapped);
  fields("filtered", filtered);
  fields("unlit", unlit);
  fields("transparent", transparent);
  fields("cutout", cutout);
  fields("vertexLit", vertexLit);
  fields("water", water);
  fields("emission", emission);
  fields("specular", specular);
}

}  // namespace platform
