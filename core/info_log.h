#pragma once
// Information lines of the lifetime and reactive helpers: to the running engine's log, or to
// standard error when no engine runs (tools and early start-up).

#include <string>
#include <typeinfo>

namespace evac {

void LogInfo(const std::string& text);
void LogError(const std::string& text);

// The class name as a reader knows it: demangled, without namespaces ("GamePm").
std::string ShortTypeName(const std::type_info& type);

}  // namespace evac
