/*
 * Turns a JSON object into a Material, field by field, starting from the struct's defaults so that
 * an absent field keeps its default. Load walks the keys that are present and hands values to
 * small readers, each of which either returns a valid value or throws through Fail. The first
 * problem ends the load, so a caller never receives a half-filled material.
 */
#include "engine/render/material.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/services/json_reader.h"

namespace engine {

namespace {

// Being noreturn, it lets callers use an optional's value straight after the check that calls it.
[[noreturn]] void Fail(std::string_view source, std::string_view field, std::string_view what) {
  throw std::invalid_argument(std::string(source) + ": " + std::string(field) + ": " +
                              std::string(what));
}

// Components not given stay 1, so [0.8, 0.2, 0.2] becomes an opaque (0.8, 0.2, 0.2, 1).
glm::vec4 ReadColour(const nlohmann::json& value, std::string_view source, std::string_view field,
                     size_t minimum) {
  if (!value.is_array() || value.size() < minimum || value.size() > 4) {
    Fail(source, field, "expected an array of " + std::to_string(minimum) + " to 4 numbers");
  }
  glm::vec4 colour(1.0f);
  for (size_t i = 0; i < value.size(); ++i) {
    const std::optional<float> number = FloatOf(value[i]);
    if (!number) Fail(source, field, "expected numbers");
    colour[static_cast<int>(i)] = *number;
  }
  return colour;
}

float ReadNumber(const nlohmann::json& value, std::string_view source, std::string_view field) {
  const std::optional<float> number = FloatOf(value);
  if (!number) Fail(source, field, "expected a number");
  return *number;
}

}  // namespace

// The match is exact and case-sensitive: "checker" gives nullopt.
std::optional<MaterialPattern> ParseMaterialPattern(std::string_view name) {
  if (name == "None") return MaterialPattern::None;
  if (name == "Checker") return MaterialPattern::Checker;
  if (name == "Stripes") return MaterialPattern::Stripes;
  return std::nullopt;
}

std::shared_ptr<Material> Material::Load(const nlohmann::json& document, std::string_view source) {
  if (!document.is_object()) Fail(source, "material", "expected an object");
  auto material = std::make_shared<Material>();
  for (const auto& [key, value] : document.items()) {
    if (key == "name") {
      if (!value.is_string()) Fail(source, key, "expected a string");
      material->name = value.get<std::string>();
    } else if (key == "baseColour") {
      material->baseColour = ReadColour(value, source, key, 3);
    } else if (key == "emissive") {
      // A fourth number passes the check and is then dropped.
      material->emissive = glm::vec3(ReadColour(value, source, key, 3));
    } else if (key == "unlit") {
      if (!value.is_boolean()) Fail(source, key, "expected true or false");
      material->unlit = value.get<bool>();
    } else if (key == "pattern") {
      // Testing the type first turns a non-string into the same error as an unknown name, instead
      // of an exception from the JSON library.
      const auto pattern =
          value.is_string() ? ParseMaterialPattern(value.get<std::string>()) : std::nullopt;
      if (!pattern) Fail(source, key, "expected \"None\", \"Checker\" or \"Stripes\"");
      material->pattern = *pattern;
    } else if (key == "patternColour") {
      material->patternColour = ReadColour(value, source, key, 3);
    } else if (key == "patternScale") {
      material->patternScale = ReadNumber(value, source, key);
      if (material->patternScale <= 0.0f) Fail(source, key, "must be above 0");
    } else {
      // Rejecting unknown keys makes a misspelt field an error rather than a setting that silently
      // has no effect.
      Fail(source, key, "unknown field");
    }
  }
  return material;
}

}  // namespace engine
