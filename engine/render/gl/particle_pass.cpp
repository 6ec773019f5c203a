/*
 * Draws a draw list's sprites as camera-facing quads in at most two draw calls. Draw gathers
 * pointers in order_, the alpha-blended sprites ahead of the additive ones, Upload expands them
 * into four vertices each, and DrawBatch draws a range of that same order. The pointers lead into
 * the caller's list, so they are good only during the call. The vectors are members so that their
 * storage is reused from frame to frame.
 */
#include "engine/render/gl/particle_pass.h"

#include <algorithm>

namespace engine {

namespace {

// A corner runs from -1 to 1 and is scaled by half the size, so aSize is the full edge in world
// units: with size 2, corner (1, 1) lies one unit right of and one unit above the centre.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColour;
out vec3 vWorld;
void main() {
  vec3 world = aCentre + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (0.5 * aSize);
  vCorner = aCorner;
  vColour = aColour;
  vWorld = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The sprite keeps its full alpha out to r = 0.55 and fades to nothing at r = 1, so the quad's
// corners, at r of about 1.41, are discarded and a disc remains. In fog an additive sprite dims
// towards black, since adding the fog's colour would brighten the picture; a blended one turns
// towards the fog's colour.
constexpr const char* kFragment = R"(
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec3 uFog;
uniform int uAdditive;
in vec2 vCorner;
in vec4 vColour;
in vec3 vWorld;
out vec4 fragColour;
void main() {
  float r = length(vCorner);
  float alpha = vColour.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (alpha <= 0.002) discard;
  float fog = uFog.z * smoothstep(uFog.x, uFog.y, length(vWorld - uCameraPosition));
  vec3 colour = uAdditive != 0 ? vColour.rgb * (1.0 - fog) : mix(vColour.rgb, uFogColour, fog);
  fragColour = vec4(colour, alpha);
}
)";

}  // namespace

ParticlePass::ParticlePass(GlApi api)
    : program_(api, "particles", kVertex, kFragment),
      vertexArray_(GlVertexArray::Create()),
      vertices_(GlBuffer::Create()),
      indices_(GlBuffer::Create()) {
  glBindVertexArray(vertexArray_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
  // The vertex array remembers the buffer along with each attribute's layout, so Upload can refill
  // that buffer without setting the attributes up again.
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, centre)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, corner)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, size)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, colour)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Id());
  glBindVertexArray(0);
}

void ParticlePass::Draw(const DrawList& list) {
  if (!list.hasCamera || list.sprites.empty()) return;
  // The camera's axes in world space are the rows of the view matrix's rotation.
  const glm::vec3 right(list.view[0][0], list.view[1][0], list.view[2][0]);
  const glm::vec3 up(list.view[0][1], list.view[1][1], list.view[2][1]);
  const glm::vec3 forward(list.view[0][2], list.view[1][2], list.view[2][2]);
  const glm::vec3 eye = list.cameraPosition;

  order_.clear();
  for (const SpriteItem& sprite : list.sprites) {
    if (!sprite.additive) order_.push_back(&sprite);
  }
  // Marks where the additive sprites begin: with 3 blended and 2 additive, the batches are (0, 3)
  // and (3, 2).
  const size_t alphaCount = order_.size();
  std::sort(order_.begin(), order_.end(), [&](const SpriteItem* a, const SpriteItem* b) {
    return glm::dot(a->position - eye, forward) > glm::dot(b->position - eye, forward);
  });
  for (const SpriteItem& sprite : list.sprites) {
    if (sprite.additive) order_.push_back(&sprite);
  }
  Upload(order_);

  program_.Use();
  program_.Set("uViewProjection", list.projection * list.view);
  program_.Set("uCameraRight", right);
  program_.Set("uCameraUp", up);
  program_.Set("uCameraPosition", eye);
  program_.Set("uFogColour", HorizonColour(list.backgroundColour));
  // smoothstep is undefined when its edges meet, so the end is kept at least 0.01 past the start.
  program_.Set("uFog",
               glm::vec3(fog_.start, std::max(fog_.end, fog_.start + 0.01f), fog_.strength));
  glEnable(GL_DEPTH_TEST);
  // Sprites must not hide one another through the depth buffer; the mask is turned on again below
  // for whatever draws next.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBindVertexArray(vertexArray_.Id());
  if (alphaCount > 0) {
    program_.Set("uAdditive", 0);
    // The last two factors leave the frame's own alpha untouched; only the colour is blended.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    DrawBatch(0, alphaCount);
  }
  if (order_.size() > alphaCount) {
    program_.Set("uAdditive", 1);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    DrawBatch(alphaCount, order_.size() - alphaCount);
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void ParticlePass::Upload(const std::vector<const SpriteItem*>& sprites) {
  scratch_.clear();
  scratch_.reserve(sprites.size() * 4);
  static constexpr glm::vec2 kCorners[4] = {
      {-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
  for (const SpriteItem* sprite : sprites) {
    for (const glm::vec2 corner : kCorners) {
      scratch_.push_back({sprite->position, corner, sprite->size, sprite->colour});
    }
  }
  // Fresh storage for each upload lets the driver avoid waiting for a draw that still reads the
  // old data.
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vertex)),
               scratch_.data(), GL_STREAM_DRAW);
  // The index pattern depends only on the number of sprites, so it is rebuilt only to grow, and at
  // least doubles: from 100, a need for 120 makes room for 200. Sprite 1 owns vertices 4 to 7 and
  // gets 4, 5, 6 and 4, 6, 7.
  if (sprites.size() > indexCapacity_) {
    indexCapacity_ = std::max(sprites.size(), indexCapacity_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(indexCapacity_ * 6);
    for (uint32_t i = 0; i < indexCapacity_; ++i) {
      const uint32_t v = i * 4;
      indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    // The index buffer binding belongs to the bound vertex array, so ours must be bound first, or
    // another one would be changed.
    glBindVertexArray(vertexArray_.Id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
  }
}

void ParticlePass::DrawBatch(size_t first, size_t count) {
  // The offset is in bytes: starting at sprite 3 skips 3 * 6 * 4 = 72 bytes.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(first * 6 * sizeof(uint32_t)));
}

}  // namespace engine
