#pragma once
#include <stdexcept>

namespace evac {

// Thrown when a channel is used after it was disposed.
class ObjectDisposedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace evac
