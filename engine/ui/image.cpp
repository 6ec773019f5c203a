/*
 * Translates image shapes to and from their content names by searching one table in both
 * directions.
 */
#include "engine/ui/image.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// A new shape needs its entry here and a larger array size; without the entry it would be named
// "rectangle" and its own name refused.
constexpr std::array<std::pair<ImageShape, std::string_view>, 8> kShapeNames{{
    {ImageShape::Rectangle, "rectangle"},
    {ImageShape::RoundedRectangle, "rounded_rectangle"},
    {ImageShape::Circle, "circle"},
    {ImageShape::Ring, "ring"},
    {ImageShape::Crosshair, "crosshair"},
    {ImageShape::Speaker, "speaker"},
    {ImageShape::SpeakerOff, "speaker_off"},
    {ImageShape::Sprite, "sprite"},
}};
}  // namespace

std::string_view ImageShapeName(ImageShape shape) {
  for (const auto& [value, name] : kShapeNames) {
    if (value == shape) return name;
  }
  return "rectangle";
}

std::optional<ImageShape> ImageShapeFromName(std::string_view name) {
  for (const auto& [value, text] : kShapeNames) {
    if (text == name) return value;
  }
  return std::nullopt;
}

}  // namespace engine
