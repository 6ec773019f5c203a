/*
 * Draws one frame's 3D scene from a DrawList into the framebuffer that is bound. Draw sorts the
 * list into batches and uploads their instance data once, while a second thread works out the blob
 * shadows. It then draws the opaque batches, the sky, the shadows and the see-through batches, and
 * the later steps rely on the depth the opaque ones left. Meshes and shadows share one instance
 * layout, so BindInstances serves both. The sky and the fog meet without a seam because both take
 * their far colour from HorizonColour, which is also what the frame is cleared to.
 */
#include "engine/render/gl/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <future>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// ---- lit meshes ---------------------------------------------------------------------------
// Per instance (see InstanceData and kInstanceLocations): the world matrix, its normal matrix
// and a brightness factor.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormalMatrix0;
layout(location = 7) in vec3 aNormalMatrix1;
layout(location = 8) in vec3 aNormalMatrix2;
layout(location = 9) in float aShade;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out float vShade;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2) * aNormal;
  vShade = aShade;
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

// FilteredSquares averages a 0/1 square wave over a pixel's width w: with w = 0.1 it gives 0 at p
// = 0.5, 1 at p = 1.5 and 0.5 on the border at p = 1. PatternAmount joins two such waves as a soft
// exclusive-or: (1, 0) gives 1, (1, 1) gives 0, and (0.5, 0.5) stays 0.5 far away. The squares are
// cut from world positions, so they stay put while an object moves through them.
constexpr const char* kMeshFragment = R"(
uniform vec4 uBaseColour;
uniform vec3 uEmissive;
uniform int uUnlit;
uniform int uPattern;  // 0 none, 1 checker, 2 stripes
uniform vec4 uPatternColour;
uniform float uPatternScale;
uniform vec3 uLightDirection;  // where the light travels
uniform vec3 uLightColour;
uniform vec3 uAmbient;
in vec3 vWorld;
in vec3 vNormal;
in float vShade;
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

// Goes last in Join, since it calls FogAmount and PatternAmount. The wrapped diffuse reaches zero
// at a dot product of -0.2 instead of 0; a surface edge-on to the light still gets 0.2 / 1.2,
// about 0.17. Ambient is scaled by 1.15 facing up, 0.8 facing down and 0.975 sideways. The
// emissive colour is added before the fog, so distance hides a glow as well, and the fog leaves
// alpha alone.
constexpr const char* kMeshFragmentMain = R"(
void main() {
  vec3 normal = normalize(vNormal);
  if (!gl_FrontFacing) normal = -normal;
  vec4 base = uBaseColour;
#ifdef PATTERNS
  if (uPattern != 0) base = mix(base, uPatternColour, PatternAmount(normal));
#endif
  vec3 colour;
  if (uUnlit != 0) {
    colour = base.rgb;
  } else {
    // Wrapped diffuse keeps the shaded sides readable; the ambient is a little brighter from
    // the sky than from the ground.
    float diffuse = max((dot(normal, -uLightDirection) + 0.2) / 1.2, 0.0);
    vec3 ambient = uAmbient * mix(0.8, 1.15, normal.y * 0.5 + 0.5);
    colour = base.rgb * vShade * (ambient + uLightColour * diffuse);
  }
  colour += uEmissive;
#ifndef NO_FOG
  colour = mix(colour, uFogColour, FogAmount(vWorld));
#endif
  fragColour = vec4(colour, base.a);
}
)";

// ---- sky ----------------------------------------------------------------------------------
// The sky is a dome of directions around the camera, put on the far plane so that it shows only
// where nothing was drawn. Below its rim the sky is the horizon colour the frame was cleared
// with, so a camera looking down draws no sky at all.
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aDirection;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
  vDirection = aDirection;
  gl_Position = (uViewProjection * vec4(uCameraPosition + aDirection, 1.0)).xyww;
}
)";

// The direction is normalized again because interpolation across a flat triangle shortens it. At a
// height of -0.02 or lower the result is exactly uHorizon, which matches the clear colour below
// the dome's rim; from 0.55 upwards it is uZenith, and at 0.265 an even mix.
constexpr const char* kSkyFragment = R"(
uniform vec3 uZenith;
uniform vec3 uHorizon;
in vec3 vDirection;
out vec4 fragColour;
void main() {
  float up = smoothstep(-0.02, 0.55, normalize(vDirection).y);
  fragColour = vec4(mix(uHorizon, uZenith, up), 1.0);
}
)";

// Unit directions in rings from a little below where the sky's gradient starts (-0.02 up) to the
// zenith. The flat triangles between two rings cover every direction between them, and the edges
// of the lowest ring dip below it, so no direction with a gradient is missed.
Mesh SkyDome() {
  constexpr int kSegments = 16;
  // Angles in radians above the horizon, lowest first; the index loop joins each ring to the one
  // after it.
  const float elevations[] = {-0.1f, 0.0f, 0.25f, 0.6f, 1.0f, glm::half_pi<float>()};
  Mesh dome;
  for (const float elevation : elevations) {
    for (int s = 0; s < kSegments; ++s) {
      const float around = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
      dome.positions.push_back(glm::vec3(std::cos(elevation) * std::cos(around),
                                         std::sin(elevation),
                                         std::cos(elevation) * std::sin(around)));
    }
  }
  // The sky shader reads only location 0, so these merely give every vertex a normal.
  dome.normals = dome.positions;
  for (uint32_t ring = 0; ring + 1 < std::size(elevations); ++ring) {
    for (uint32_t s = 0; s < kSegments; ++s) {
      // The modulo closes the ring: for s = 15, b is vertex 0 of the same ring. Adding kSegments
      // to a or b gives the vertex straight above. On the last ring the vertices all meet at the
      // zenith, so the second triangle of each pair shrinks to practically nothing there.
      const uint32_t a = ring * kSegments + s, b = ring * kSegments + (s + 1) % kSegments;
      dome.indices.insert(dome.indices.end(),
                          {a, b, b + kSegments, a, b + kSegments, a + kSegments});
    }
  }
  return dome;
}

// ---- blob shadows -------------------------------------------------------------------------
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 9) in float aStrength;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec3 vWorld;
out float vStrength;
void main() {
  vLocal = aPosition.xz * 2.0;
  vStrength = aStrength;
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

// r is a cubic norm: at (0.7, 0.7) it is 0.88 where a circle's radius would be 0.99, so some
// shadow is left towards the corners. The shadow is at full strength up to r = 0.3 and gone at 1.
// Fog lowers its alpha rather than tinting it, because the surface below already has its fog.
constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
in vec3 vWorld;
in float vStrength;
out vec4 fragColour;
void main() {
  // A rounded square rather than an ellipse, so that a box's corners are covered too.
  vec2 a = abs(vLocal);
  float r = pow(a.x * a.x * a.x + a.y * a.y * a.y, 1.0 / 3.0);
  float alpha = vStrength * (1.0 - smoothstep(0.3, 1.0, r)) * (1.0 - FogAmount(vWorld));
  fragColour = vec4(0.05, 0.06, 0.1, alpha);
}
)";

// Where the instance attributes sit: location, number of floats, offset in InstanceData.
struct InstanceAttribute {
  GLuint location;
  GLint size;
  size_t offset;
};
// An attribute holds at most four floats, so a matrix takes one location per column. The locations
// must agree with the layout qualifiers in kMeshVertex and kShadowVertex; the shadow shader reads
// 2 to 5 and takes the shade at 9 as its strength.
const InstanceAttribute kInstanceLocations[] = {
    {2, 4, offsetof(InstanceData, model) + 0 * sizeof(glm::vec4)},
    {3, 4, offsetof(InstanceData, model) + 1 * sizeof(glm::vec4)},
    {4, 4, offsetof(InstanceData, model) + 2 * sizeof(glm::vec4)},
    {5, 4, offsetof(InstanceData, model) + 3 * sizeof(glm::vec4)},
    {6, 3, offsetof(InstanceData, normal) + 0 * sizeof(glm::vec3)},
    {7, 3, offsetof(InstanceData, normal) + 1 * sizeof(glm::vec3)},
    {8, 3, offsetof(InstanceData, normal) + 2 * sizeof(glm::vec3)},
    {9, 1, offsetof(InstanceData, shade)},
};

// Keeps the order given, which matters: the #define lines have to come before the code that tests
// them.
std::string Join(std::initializer_list<const char*> parts) {
  std::string out;
  for (const char* part : parts) out += part;
  return out;
}

}  // namespace

// Moves each channel 45% of the way to white, so 0.2 becomes 0.2 * 0.55 + 0.45 = 0.56. The
// background's alpha is dropped.
glm::vec3 HorizonColour(glm::vec4 background) {
  return glm::mix(glm::vec3(background), glm::vec3(1.0f), 0.45f);
}

// With a camera the result must equal the sky shader's uHorizon, or an edge would show at the
// dome's rim. Alpha is then forced to 1; without a camera the background keeps its own.
glm::vec4 ClearColour(const DrawList& list) {
  if (!list.hasCamera) return list.backgroundColour;
  return glm::vec4(HorizonColour(list.backgroundColour), 1.0f);
}

// DrawInstances picks a build by its position here: +1 for patterned, +2 for without fog.
// Reordering the entries means changing that sum too.
ScenePass::ScenePass(GlApi api)
    : meshPrograms_{
          GlProgram(api, "mesh", kMeshVertex,
                    Join({kFogFunctions, kMeshFragment, kMeshFragmentMain})),
          GlProgram(api, "patterned mesh", kMeshVertex,
                    Join({"#define PATTERNS\n", kFogFunctions, kMeshFragment, kMeshFragmentMain})),
          GlProgram(api, "mesh without fog", kMeshVertex,
                    Join({"#define NO_FOG\n", kFogFunctions, kMeshFragment, kMeshFragmentMain})),
          GlProgram(api, "patterned mesh without fog", kMeshVertex,
                    Join({"#define NO_FOG\n#define PATTERNS\n", kFogFunctions, kMeshFragment,
                          kMeshFragmentMain}))},
      skyProgram_(api, "sky", kSkyVertex, kSkyFragment),
      shadowProgram_(api, "blob shadow", kShadowVertex, Join({kFogFunctions, kShadowFragment})),
      skyDome_(UploadMesh(SkyDome(), false)) {
  defaultMaterial_.name = "Default";
  defaultMaterial_.baseColour = {0.78f, 0.78f, 0.8f, 1.0f};
}

// Dead meshes are dropped and the counter reset before the camera check, so a frame without a
// camera does both and reports zero draw calls. On a full pass, depth writes are on again at the
// end, with blending and culling off and no vertex array bound.
void ScenePass::Draw(const DrawList& list) {
  meshes_.ForgetDeadMeshes();
  drawCalls_ = 0;
  if (!list.hasCamera) return;
  // The blob shadows are found on another thread while the meshes go to GL: both only read the
  // list, and the shadows are drawn after the opaque meshes.
  std::future<std::vector<BlobShadow>> blobs =
      std::async(std::launch::async, [&list] { return FindBlobShadows(list); });
  batches_.Build(list, defaultMaterial_);
  // One upload serves the opaque and the transparent batches; each finds its part through `first`
  // and `count`.
  meshInstances_.Upload(batches_.instances);

  glEnable(GL_DEPTH_TEST);
  // LEQUAL rather than LESS, because the sky's vertices land exactly on depth 1, the value the
  // frame was cleared to.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Uniform values belong to a program, so each of the four builds needs the frame's values before
  // a batch may switch to it.
  for (GlProgram& program : meshPrograms_) {
    program.Use();
    SetFrameUniforms(program, list);
    program.Set("uLightDirection", glm::normalize(list.lightDirection));
    program.Set("uLightColour", list.lightColour);
    program.Set("uAmbient", list.ambient);
  }
  // The loop left the last build in use; recording that lets DrawInstances skip a needless switch.
  current_ = &meshPrograms_.back();
  for (const engine::DrawBatch& batch : batches_.opaque) DrawInstances(batch);

  // The sky after the opaque meshes, where none lies in front of it: shaded once a pixel.
  DrawSky(list);
  // get() waits for the other thread and rethrows what it threw. If something above throws first,
  // the future's destructor still waits for the task, so the list is not left while it is being
  // read.
  DrawShadows(list, blobs.get());

  if (!batches_.transparent.empty()) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Colour is blended by the source's alpha, while alpha adds up as coverage: 0.5 drawn over 1
    // gives 0.5 + 1 * 0.5 = 1, so an opaque frame stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is tested but not written: opaque meshes still hide these, while one see-through
    // surface does not cut out another.
    glDepthMask(GL_FALSE);
    current_ = nullptr;  // the sky and the shadows had programs of their own
    for (const engine::DrawBatch& batch : batches_.transparent) DrawInstances(batch);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Replaces the contents from the start of the buffer, so instances of an earlier upload must not
// be drawn from it afterwards.
void InstanceStore::Upload(const std::vector<InstanceData>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer.Id());
  const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData));
  // The store is kept from frame to frame (a new one each frame costs a software driver fresh
  // pages every time); it grows when the frame needs more.
  if (bytes > capacity) {
    // Growing to at least double keeps slow growth from reallocating every frame: with 1000 bytes
    // held, a need of 1100 makes it 2000 and a need of 5000 makes it 5000. It does not shrink
    // again.
    capacity = std::max<GLsizeiptr>(bytes, 2 * capacity);
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

// The pointers are stored in the mesh's own vertex array, together with the buffer bound at that
// moment, so the store has to be bound before the loop. They are set anew for every draw, as
// `first` differs between batches and the plane mesh can be used with both stores.
void ScenePass::BindInstances(const GlMesh& mesh, const InstanceStore& store, size_t first) {
  glBindVertexArray(mesh.vertexArray.Id());
  glBindBuffer(GL_ARRAY_BUFFER, store.buffer.Id());
  for (const InstanceAttribute& a : kInstanceLocations) {
    glEnableVertexAttribArray(a.location);
    // The draw call counts instances from 0, so the start is built into the pointer: with `first`
    // = 10, reading begins ten whole InstanceData further on.
    glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(first * sizeof(InstanceData) + a.offset));
    // A divisor of 1 steps the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(a.location, 1);
  }
}

// Relies on the depth test Draw switched on. Culling is off because the dome is seen from inside,
// and depth writes are off because the sky is only a backdrop.
void ScenePass::DrawSky(const DrawList& list) {
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  skyProgram_.Use();
  skyProgram_.Set("uViewProjection", list.projection * list.view);
  skyProgram_.Set("uCameraPosition", list.cameraPosition);
  skyProgram_.Set("uZenith", glm::vec3(list.backgroundColour));
  skyProgram_.Set("uHorizon", HorizonColour(list.backgroundColour));
  skyDome_.Draw();
  ++drawCalls_;
  glDepthMask(GL_TRUE);
}

void ScenePass::SetFrameUniforms(GlProgram& program, const DrawList& list) {
  program.Set("uViewProjection", list.projection * list.view);
  program.Set("uCameraPosition", list.cameraPosition);
  program.Set("uFogColour", HorizonColour(list.backgroundColour));
  // GLSL leaves smoothstep undefined unless its first edge is below the second, so the end is kept
  // past the start: start 45 and end 40 are sent as 45 and 45.01.
  program.Set("uFog", glm::vec3(fog_.start, std::max(fog_.end, fog_.start + 0.01f), fog_.strength));
}

// Draws one batch, changing program only if needed. It expects SetFrameUniforms to have run on the
// mesh programs this frame, and current_ to be the program really in use or null.
void ScenePass::DrawInstances(const engine::DrawBatch& batch) {
  const GlMesh* mesh = meshes_.Find(batch.item->shape, batch.item->mesh, batch.detail);
  if (!mesh || mesh->indexCount == 0 || batch.count == 0) return;
  const Material& material = *batch.material;
  // A mirrored transform turns the triangles around; open shapes show both sides anyway.
  if (mesh->closed) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(batch.mirrored ? GL_CW : GL_CCW);
  } else {
    glDisable(GL_CULL_FACE);
  }
  // Fog starts some way off: what lies wholly nearer is drawn by a build without it.
  const bool patterned = material.pattern != MaterialPattern::None;
  // FogAmount is zero up to the start distance, so leaving the fog out changes no pixel: with a
  // start of 45, a batch reaching to 44 takes the build without it.
  const bool fogged = batch.farthest > fog_.start;
  // For example, a patterned batch in the fog takes build 0 + 1 = 1, and a plain one nearer than
  // the fog takes 2 + 0 = 2.
  GlProgram& program = meshPrograms_[(fogged ? 0 : 2) + (patterned ? 1 : 0)];
  if (&program != current_) {
    program.Use();
    current_ = &program;
  }
  // Sent for every batch, because the program still holds the material of the last batch drawn
  // with it.
  program.Set("uBaseColour", material.baseColour);
  program.Set("uEmissive", material.emissive);
  program.Set("uUnlit", material.unlit ? 1 : 0);
  program.Set("uPattern", static_cast<int>(material.pattern));
  program.Set("uPatternColour", material.patternColour);
  program.Set("uPatternScale", material.patternScale);
  BindInstances(*mesh, meshInstances_, batch.first);
  glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(batch.count));
  ++drawCalls_;
}

void ScenePass::DrawShadows(const DrawList& list, const std::vector<BlobShadow>& blobs) {
  if (blobs.empty()) return;
  shadowInstanceData_.clear();
  for (const BlobShadow& blob : blobs) {
    InstanceData instance;
    // The shader doubles the position into vLocal, and the axes are doubled here to match: a
    // vertex at x = 0.5 has vLocal.x = 1 and lies exactly axisA from the centre, where the shadow
    // has faded out.
    instance.model[0] = glm::vec4(blob.axisA * 2.0f, 0.0f);
    instance.model[1] = glm::vec4(blob.normal, 0.0f);
    instance.model[2] = glm::vec4(blob.axisB * 2.0f, 0.0f);
    // Lifted slightly along the normal so that the shadow does not lie in the same plane as its
    // surface.
    instance.model[3] = glm::vec4(blob.centre + blob.normal * 0.01f, 1.0f);
    instance.shade = blob.strength;
    shadowInstanceData_.push_back(instance);
  }
  // Kept apart from meshInstances_, whose contents the transparent batches still need after this.
  shadowInstances_.Upload(shadowInstanceData_);
  const GlMesh* plane = meshes_.Find(MeshShape::Plane, nullptr);
  shadowProgram_.Use();
  SetFrameUniforms(shadowProgram_, list);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // The alpha factors keep the frame's own alpha, so a shadow darkens the colour without making
  // the image see-through.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the shadow's depth towards the camera, so that it passes the depth test
  // against the surface it lies on, at slanting angles too.
  glPolygonOffset(-2.0f, -4.0f);
  BindInstances(*plane, shadowInstances_, 0);
  glDrawElementsInstanced(GL_TRIANGLES, plane->indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(blobs.size()));
  ++drawCalls_;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
