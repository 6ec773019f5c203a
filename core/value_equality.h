#pragma once
// When a write to an observable cell counts as a change. Numbers, flags, enumerations and glm
// vectors compare exactly (NaN never equals NaN, so writing NaN always notifies); shared_ptrs and
// engine::Refs compare by identity, so a list changed in place still equals itself. Everything
// else uses operator==. Specialise ValueEquality for a type that needs another rule.

#include <glm/glm.hpp>

namespace evac {

template <class T>
struct ValueEquality {
  static bool Equal(const T& a, const T& b) { return a == b; }
};

template <glm::length_t L, class T, glm::qualifier Q>
struct ValueEquality<glm::vec<L, T, Q>> {
  static bool Equal(const glm::vec<L, T, Q>& a, const glm::vec<L, T, Q>& b) {
    for (glm::length_t i = 0; i < L; ++i) {
      if (!(a[i] == b[i])) return false;
    }
    return true;
  }
};

}  // namespace evac
