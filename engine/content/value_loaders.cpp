/*
 * Converts JSON values into floats, vectors, colours, rotations, integers and object references
 * for the LoadValue template. Each reader checks the kind and range of its value first and reports
 * a mismatch through the FieldContext, so the error names the field. The array readers go through
 * ReadFloats, which passes each element to ReadFloat under its own index.
 */
#include "engine/content/value_loaders.h"

#include <cmath>
#include <string_view>

#include "engine/services/json_reader.h"

namespace engine {

glm::quat EulerDegrees(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat aboutX = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat aboutY = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat aboutZ = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Quaternion products apply from right to left, so Z turns first. With (0, 90, 90), +X turns to
  // +Y about Z and then stays there, since the Y turn leaves that axis alone.
  return glm::normalize(aboutY * aboutX * aboutZ);
}

namespace content_detail {

float ReadFloat(const nlohmann::json& value, const FieldContext& ctx) {
  if (!value.is_number()) ctx.Fail("expected a number, got " + DescribeJson(value));
  const std::optional<float> number = FloatOf(value);
  if (!number) ctx.Fail("the number " + value.dump() + " is out of range");
  return *number;
}

void ReadFloats(const nlohmann::json& value, const FieldContext& ctx, float* out, int count) {
  const std::string expected = "expected an array of " + std::to_string(count) + " numbers";
  if (!value.is_array() || value.size() != static_cast<size_t>(count)) {
    ctx.Fail(expected + ", got " + DescribeJson(value));
  }
  for (int i = 0; i < count; ++i) {
    // Elements are written as they are read, so a bad one leaves the earlier ones already stored
    // in out.
    out[i] = ReadFloat(value[static_cast<size_t>(i)], ctx.Element(static_cast<size_t>(i)));
  }
}

glm::vec4 ReadColour(const nlohmann::json& value, const FieldContext& ctx) {
  if (!value.is_string()) {
    glm::vec4 v;
    ReadFloats(value, ctx, glm::value_ptr(v), 4);
    return v;
  }
  const std::string text = value.get<std::string>();
  // The length is tested first, so text[0] is not reached for an empty string.
  const bool wellFormed = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                          text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!wellFormed) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
  // Starts at one so that "#RRGGBB", which fills only three channels, comes out opaque. "#FF8000"
  // gives about (1, 0.502, 0, 1).
  glm::vec4 colour(1.0f);
  for (size_t i = 0; 1 + 2 * i < text.size(); ++i) {
    colour[static_cast<int>(i)] =
        static_cast<float>(std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
  }
  return colour;
}

glm::quat ReadRotation(const nlohmann::json& value, const FieldContext& ctx) {
  if (value.is_array() && value.size() == 3) {
    glm::vec3 degrees;
    ReadFloats(value, ctx, glm::value_ptr(degrees), 3);
    return EulerDegrees(degrees);
  }
  if (!value.is_array() || value.size() != 4) {
    ctx.Fail("expected a quaternion [x, y, z, w] or Euler degrees [x, y, z], got " +
             DescribeJson(value));
  }
  float xyzw[4];
  ReadFloats(value, ctx, xyzw, 4);
  const glm::quat q(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);  // glm takes w first
  const float length = glm::length(q);
  // Rejected before the division below. Other lengths are accepted and scaled to one: [0, 0, 0, 2]
  // becomes the identity.
  if (!std::isfinite(length) || length < 1e-6f) ctx.Fail("a rotation quaternion cannot be zero");
  return q / length;
}

int64_t ReadInteger(const nlohmann::json& value, const FieldContext& ctx, int64_t min,
                    uint64_t max) {
  // The parser stores non-negative integers as unsigned, so this branch takes those and the next
  // one the negatives. For a uint8_t field, 300 fails here and -1 fails below against a minimum of
  // 0.
  if (value.is_number_unsigned()) {
    const uint64_t v = value.get<uint64_t>();
    if (v > max)
      ctx.Fail(std::to_string(v) + " is too large (at most " + std::to_string(max) + ")");
    // A uint64_t above the int64_t maximum turns negative here; LoadValue's cast back to the field
    // type restores it.
    return static_cast<int64_t>(v);
  }
  if (value.is_number_integer()) {
    const int64_t v = value.get<int64_t>();
    if (v < min)
      ctx.Fail(std::to_string(v) + " is too small (at least " + std::to_string(min) + ")");
    if (v > 0 && static_cast<uint64_t>(v) > max) {
      ctx.Fail(std::to_string(v) + " is too large (at most " + std::to_string(max) + ")");
    }
    return v;
  }
  ctx.Fail("expected an integer, got " + DescribeJson(value));
}

SceneObject* ReferencedObject(const nlohmann::json& value, const FieldContext& ctx) {
  if (value.is_null()) return nullptr;
  if (value.is_string()) return &ctx.ObjectAt(value.get<std::string>());
  if (value.is_object()) {
    const auto name = value.find("template");
    // The template name must be the only key, so an object with extra keys is refused rather than
    // partly ignored.
    if (value.size() == 1 && name != value.end() && name->is_string()) {
      return &ctx.TemplateRoot(name->get<std::string>());
    }
  }
  ctx.Fail("expected an object path, {\"template\": \"Name\"} or null, got " + DescribeJson(value));
}

std::string DescribeReference(const nlohmann::json& value) {
  if (value.is_string()) return "the object at \"" + value.get<std::string>() + "\"";
  // LoadRef calls this only after ReferencedObject accepted a non-null value, so anything but a
  // string is a template object here.
  return "the template \"" + value.value("template", std::string()) + "\"";
}

}  // namespace content_detail
}  // namespace engine
