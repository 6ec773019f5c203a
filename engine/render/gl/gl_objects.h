/*
 * Wraps OpenGL object names in one move-only template, with a small traits struct for each kind of
 * object supplying its glGen and glDelete calls. Id 0 stands for no object: a default-made,
 * moved-from or reset handle holds it, and Reset then makes no GL call.
 */
#pragma once
// Owning handles for OpenGL object names: each deletes its object when it goes, and moves but
// never copies. They must be destroyed while their context is current.

#include <epoxy/gl.h>

#include <utility>

namespace engine {

template <class Traits>
class GlName {
 public:
  GlName() = default;
  // Needs a current context. For most kinds this only reserves a name; the object itself comes
  // into being when the name is first bound.
  static GlName Create() {
    GlName name;
    Traits::Generate(name.id_);
    return name;
  }
  ~GlName() { Reset(); }
  GlName(GlName&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlName& operator=(GlName&& other) noexcept {
    // Without this check, moving a handle onto itself would delete its object and leave it empty.
    if (this != &other) {
      Reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;

  GLuint Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void Reset() {
    if (id_) Traits::Delete(id_);
    // Back to 0, so that the destructor or a second Reset does not delete the name again.
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

struct GlBufferTraits {
  static void Generate(GLuint& id) { glGenBuffers(1, &id); }
  static void Delete(GLuint id) { glDeleteBuffers(1, &id); }
};
struct GlVertexArrayTraits {
  static void Generate(GLuint& id) { glGenVertexArrays(1, &id); }
  static void Delete(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct GlTextureTraits {
  static void Generate(GLuint& id) { glGenTextures(1, &id); }
  static void Delete(GLuint id) { glDeleteTextures(1, &id); }
};
struct GlFramebufferTraits {
  static void Generate(GLuint& id) { glGenFramebuffers(1, &id); }
  static void Delete(GLuint id) { glDeleteFramebuffers(1, &id); }
};
struct GlRenderbufferTraits {
  static void Generate(GLuint& id) { glGenRenderbuffers(1, &id); }
  static void Delete(GLuint id) { glDeleteRenderbuffers(1, &id); }
};

using GlBuffer = GlName<GlBufferTraits>;
using GlVertexArray = GlName<GlVertexArrayTraits>;
using GlTexture = GlName<GlTextureTraits>;
using GlFramebuffer = GlName<GlFramebufferTraits>;
using GlRenderbuffer = GlName<GlRenderbufferTraits>;

}  // namespace engine
