/*
 * Chooses the destination of a log line afresh on every call, and shortens type names by
 * demangling them and scanning for the last outer namespace separator.
 */
#include "core/info_log.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/loop/engine.h"

namespace evac {

namespace {
void Write(engine::LogLevel level, const std::string& text) {
  if (engine::Engine::HasCurrent()) {
    engine::Engine::Current().GetLog().Write(level, text);
  } else {
    std::fprintf(stderr, "%s: %s\n", engine::LogLevelName(level), text.c_str());
  }
}
}  // namespace

void LogInfo(const std::string& text) { Write(engine::LogLevel::Info, text); }
void LogError(const std::string& text) { Write(engine::LogLevel::Error, text); }

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // A failed demangling falls back to the raw type name.
  const std::string full = status == 0 && readable ? readable.get() : type.name();

  // Cut after the last "::" outside template arguments and parentheses, so that
  // "evac::Holder<evac::Item>" gives "Holder<evac::Item>" and "(anonymous namespace)::X" gives "X".
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i + 1 < full.size(); ++i) {
    const char c = full[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    // In "evac::CameraPm" the first colon is at index 4, so start becomes 6 and "CameraPm"
    // remains.
    if (depth == 0 && c == ':' && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

}  // namespace evac
