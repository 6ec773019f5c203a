#pragma once
// A linked shader program with its uniforms looked up by name once and then cached.

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/gl/gl_api.h"

namespace engine {

class GlProgram {
 public:
  // Compiles both stages behind the API's version line and links them. Throws GlError with the
  // program's name and the driver's log when either step fails.
  GlProgram(GlApi api, std::string name, std::string_view vertexSource,
            std::string_view fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(id_); }
  GLuint Id() const { return id_; }

  // Setters for the program in use; a name the program does not have (or the compiler dropped
  // as unused) is ignored.
  void Set(const char* name, int value);
  void Set(const char* name, float value);
  void Set(const char* name, glm::vec2 value);
  void Set(const char* name, glm::vec3 value);
  void Set(const char* name, glm::vec4 value);
  void Set(const char* name, const glm::mat3& value);
  void Set(const char* name, const glm::mat4& value);

 private:
  GLint Location(const char* name);

  std::string name_;
  GLuint id_ = 0;
  // Looked up by the name as given, so a cached uniform costs no string copy.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

}  // namespace engine
