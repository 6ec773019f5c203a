#include "engine/render/gl/scene_pass.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

namespace {

// ---- lit meshes ---------------------------------------------------------------------------
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * world;
}
)";

// Fog and lighting shared by the mesh, shadow and particle shaders.
constexpr const char* kFogFunctions = R"(
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec3 uFog;  // start, end, strength
float FogAmount(vec3 world) {
  float distance = length(world - uCameraPosition);
  return uFog.z * smoothstep(uFog.x, uFog.y, distance);
}
)";

constexpr const char* kMeshFragment = R"(
uniform vec4 uBaseColour;
uniform vec3 uEmissive;
uniform int uUnlit;
uniform int uPattern;  // 0 none, 1 checker, 2 stripes
uniform vec4 uPatternColour;
uniform float uPatternScale;
uniform float uShade;
uniform vec3 uLightDirection;  // where the light travels
uniform vec3 uLightColour;
uniform vec3 uAmbient;
in vec3 vWorld;
in vec3 vNormal;
out vec4 fragColour;

// How much of a texel at p lies on odd squares, filtered over the pixel's footprint so that
// far-away squares blend into their average instead of shimmering.
float FilteredSquares(float p) {
  float w = max(fwidth(p), 1e-4);
  float i = 2.0 * (abs(fract((p - 0.5 * w) * 0.5) - 0.5) - abs(fract((p + 0.5 * w) * 0.5) - 0.5)) / w;
  return 0.5 - 0.5 * i;
}

float PatternAmount(vec3 normal) {
  vec3 p = vWorld / max(uPatternScale, 1e-3);
  if (uPattern == 2) return FilteredSquares(p.x);
  // Checker squares on the two axes that lie in the surface.
  vec3 n = abs(normal);
  vec2 q = n.y >= max(n.x, n.z) ? p.xz : (n.x >= n.z ? p.zy : p.xy);
  float a = FilteredSquares(q.x);
  float b = FilteredSquares(q.y);
  return a + b - 2.0 * a * b;
}
)";

constexpr const char* kMeshFragmentMain = R"(
void main() {
  vec3 normal = normalize(vNormal);
  if (!gl_FrontFacing) normal = -normal;
  vec4 base = uBaseColour;
  if (uPattern != 0) base = mix(base, uPatternColour, PatternAmount(normal));
  vec3 colour;
  if (uUnlit != 0) {
    colour = base.rgb;
  } else {
    // Wrapped diffuse keeps the shaded sides readable; the ambient is a little brighter from
    // the sky than from the ground.
    float diffuse = max((dot(normal, -uLightDirection) + 0.2) / 1.2, 0.0);
    vec3 ambient = uAmbient * mix(0.8, 1.15, normal.y * 0.5 + 0.5);
    colour = base.rgb * uShade * (ambient + uLightColour * diffuse);
  }
  colour += uEmissive;
  colour = mix(colour, uFogColour, FogAmount(vWorld));
  fragColour = vec4(colour, base.a);
}
)";

// ---- sky ----------------------------------------------------------------------------------
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vNdc = corner * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
in vec2 vNdc;
out vec4 fragColour;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
  float up = smoothstep(-0.02, 0.55, direction.y);
  fragColour = vec4(mix(uHorizon, uZenith, up), 1.0);
}
)";

// ---- blob shadows -------------------------------------------------------------------------
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec3 vWorld;
void main() {
  vLocal = aPosition.xz * 2.0;
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kShadowFragment = R"(
uniform float uStrength;
in vec2 vLocal;
in vec3 vWorld;
out vec4 fragColour;
void main() {
  // A rounded square rather than an ellipse, so that a box's corners are covered too.
  vec2 a = abs(vLocal);
  float r = pow(a.x * a.x * a.x + a.y * a.y * a.y, 1.0 / 3.0);
  float alpha = uStrength * (1.0 - smoothstep(0.3, 1.0, r)) * (1.0 - FogAmount(vWorld));
  fragColour = vec4(0.05, 0.06, 0.1, alpha);
}
)";

std::string Join(std::initializer_list<const char*> parts) {
  std::string out;
  for (const char* part : parts) out += part;
  return out;
}

}  // namespace

glm::vec3 HorizonColour(glm::vec4 background) {
  return glm::mix(glm::vec3(background), glm::vec3(1.0f), 0.45f);
}

ScenePass::ScenePass(GlApi api)
    : meshProgram_(api, "mesh", kMeshVertex, Join({kFogFunctions, kMeshFragment, kMeshFragmentMain})),
      skyProgram_(api, "sky", kSkyVertex, kSkyFragment),
      shadowProgram_(api, "blob shadow", kShadowVertex, Join({kFogFunctions, kShadowFragment})),
      emptyVertexArray_(GlVertexArray::Create()) {
  defaultMaterial_.name = "Default";
  defaultMaterial_.baseColour = {0.78f, 0.78f, 0.8f, 1.0f};
}

void ScenePass::Draw(const DrawList& list) {
  meshes_.ForgetDeadMeshes();
  drawCalls_ = 0;
  if (!list.hasCamera) return;
  DrawSky(list);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  meshProgram_.Use();
  SetFrameUniforms(meshProgram_, list);
  meshProgram_.Set("uLightDirection", glm::normalize(list.lightDirection));
  meshProgram_.Set("uLightColour", list.lightColour);
  meshProgram_.Set("uAmbient", list.ambient);

  transparent_.clear();
  for (const engine::DrawItem& item : list.items) {
    const Material& material = item.material ? *item.material : defaultMaterial_;
    if (material.IsTransparent()) {
      transparent_.push_back(&item);
    } else {
      DrawItem(item);
    }
  }

  DrawShadows(list);

  if (!transparent_.empty()) {
    // Farthest first, so nearer glass is laid over what it shows.
    const glm::vec3 eye = list.cameraPosition;
    std::sort(transparent_.begin(), transparent_.end(), [eye](const auto* a, const auto* b) {
      return glm::distance(glm::vec3(a->world[3]), eye) > glm::distance(glm::vec3(b->world[3]), eye);
    });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    meshProgram_.Use();
    for (const engine::DrawItem* item : transparent_) DrawItem(*item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void ScenePass::DrawSky(const DrawList& list) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  skyProgram_.Use();
  skyProgram_.Set("uInverseViewProjection", glm::inverse(list.projection * list.view));
  skyProgram_.Set("uCameraPosition", list.cameraPosition);
  skyProgram_.Set("uZenith", glm::vec3(list.backgroundColour));
  skyProgram_.Set("uHorizon", HorizonColour(list.backgroundColour));
  glBindVertexArray(emptyVertexArray_.Id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
}

void ScenePass::SetFrameUniforms(GlProgram& program, const DrawList& list) {
  program.Set("uViewProjection", list.projection * list.view);
  program.Set("uCameraPosition", list.cameraPosition);
  program.Set("uFogColour", HorizonColour(list.backgroundColour));
  program.Set("uFog", glm::vec3(fog_.start, std::max(fog_.end, fog_.start + 0.01f), fog_.strength));
}

void ScenePass::DrawItem(const engine::DrawItem& item) {
  const GlMesh* mesh = meshes_.Find(item.shape, item.mesh);
  if (!mesh || mesh->indexCount == 0) return;
  const Material& material = item.material ? *item.material : defaultMaterial_;
  // A mirrored transform turns the triangles around; open shapes show both sides anyway.
  const bool mirrored = glm::determinant(glm::mat3(item.world)) < 0.0f;
  if (mesh->closed) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(mirrored ? GL_CW : GL_CCW);
  } else {
    glDisable(GL_CULL_FACE);
  }
  meshProgram_.Set("uModel", item.world);
  meshProgram_.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(item.world)));
  meshProgram_.Set("uBaseColour", material.baseColour);
  meshProgram_.Set("uEmissive", material.emissive);
  meshProgram_.Set("uUnlit", material.unlit ? 1 : 0);
  meshProgram_.Set("uPattern", static_cast<int>(material.pattern));
  meshProgram_.Set("uPatternColour", material.patternColour);
  meshProgram_.Set("uPatternScale", material.patternScale);
  meshProgram_.Set("uShade", item.shade);
  mesh->Draw();
  ++drawCalls_;
}

void ScenePass::DrawShadows(const DrawList& list) {
  blobs_ = FindBlobShadows(list);
  if (blobs_.empty()) return;
  const GlMesh* plane = meshes_.Find(MeshShape::Plane, nullptr);
  shadowProgram_.Use();
  SetFrameUniforms(shadowProgram_, list);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0f, -4.0f);
  for (const BlobShadow& blob : blobs_) {
    glm::mat4 model(1.0f);
    model[0] = glm::vec4(blob.axisA * 2.0f, 0.0f);
    model[1] = glm::vec4(blob.normal, 0.0f);
    model[2] = glm::vec4(blob.axisB * 2.0f, 0.0f);
    model[3] = glm::vec4(blob.centre + blob.normal * 0.01f, 1.0f);
    shadowProgram_.Set("uModel", model);
    shadowProgram_.Set("uStrength", blob.strength);
    plane->Draw();
    ++drawCalls_;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
