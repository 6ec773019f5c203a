/*
 * Builds a program from two shader sources and sets its uniforms by name. The constructor compiles
 * the vertex stage, then the fragment stage, then links, and deletes the GL objects it has made
 * before it throws. Each Set goes through Location, which asks the driver the first time a name is
 * used and remembers the answer. The glUniform calls write to the program in use, so Use has to
 * come first.
 */
#include "engine/render/gl/gl_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // At least one zeroed byte, so a driver that reports length 0 still yields a valid empty string.
  std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

GLuint Compile(GLenum stage, GlApi api, const std::string& program, std::string_view source) {
  // The header goes first because GLSL allows nothing but blanks and comments before the #version
  // line.
  const std::string text = std::string(GlslHeader(api)) + std::string(source);
  const GLuint shader = glCreateShader(stage);
  const char* start = text.c_str();
  glShaderSource(shader, 1, &start, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw GlError("shader program " + program + ": the " +
                  (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                  " shader does not compile (" + std::string(GlApiName(api)) + "): " + log);
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(GlApi api, std::string name, std::string_view vertexSource,
                     std::string_view fragmentSource)
    : name_(std::move(name)) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, api, name_, vertexSource);
  GLuint fragment = 0;
  try {
    fragment = Compile(GL_FRAGMENT_SHADER, api, name_, fragmentSource);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the vertex shader has to be
    // deleted by hand here, as the program is below.
    glDeleteShader(vertex);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vertex);
  glAttachShader(id_, fragment);
  glLinkProgram(id_);
  // While attached, the shaders are only marked for deletion; they go when the program does.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = InfoLog(id_, true);
    glDeleteProgram(id_);
    throw GlError("shader program " + name_ + " does not link: " + log);
  }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

GLint GlProgram::Location(const char* name) {
  auto found = locations_.find(std::string_view(name));
  if (found != locations_.end()) return found->second;
  // A name the program lacks gives -1, which is cached like a real location, and glUniform ignores
  // it.
  const GLint location = glGetUniformLocation(id_, name);
  locations_.emplace(name, location);
  return location;
}

void GlProgram::Set(const char* name, int value) { glUniform1i(Location(name), value); }
void GlProgram::Set(const char* name, float value) { glUniform1f(Location(name), value); }
void GlProgram::Set(const char* name, glm::vec2 value) {
  glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, glm::vec3 value) {
  glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, glm::vec4 value) {
  glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::mat3& value) {
  // GL_FALSE means no transposing: glm stores matrices by column, as OpenGL expects.
  glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::mat4& value) {
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine
