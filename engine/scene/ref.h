#pragma once
// Weak handles to scene objects and components.
//
// A scene object or component owns a LifeToken; every Ref to it shares that token. Destroying the
// object clears the token at once, so every Ref reads false from then on, although the memory
// itself is freed only at the end of the frame. Dereferencing a Ref to a destroyed object throws
// DestroyedObjectError: inside a routine that ends the routine with one error line in the log.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class DestroyedObjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LifeToken {
  bool alive = true;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}

  // From anything that carries a token (scene objects, components, transforms).
  template <class U>
  requires std::is_convertible_v<U*, T*> && requires(U* u) { u->Token(); }
  Ref(U* object) : ptr_(object) {
    if (object) token_ = object->Token();
  }

  Ref(T* pointer, std::weak_ptr<LifeToken> token) : ptr_(pointer), token_(std::move(token)) {}

  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : ptr_(other.Unchecked()), token_(other.TokenWeak()) {}

  // Whether the object still exists.
  explicit operator bool() const { return Alive(); }
  bool Alive() const {
    if (!ptr_) return false;
    auto token = token_.lock();
    return token && token->alive;
  }

  T* operator->() const { return &Get(); }
  T& operator*() const { return Get(); }
  T& Get() const {
    if (!Alive()) {
      throw DestroyedObjectError(ptr_ ? "the object was destroyed" : "the reference is empty");
    }
    return *ptr_;
  }
  // The pointer or nullptr, without throwing.
  T* TryGet() const { return Alive() ? ptr_ : nullptr; }

  // Identity: the same object, even after it was destroyed.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(ptr_) == static_cast<const void*>(other.Unchecked()) &&
           !token_.owner_before(other.TokenWeak()) && !other.TokenWeak().owner_before(token_);
  }
  bool operator==(std::nullptr_t) const { return !Alive(); }

  T* Unchecked() const { return ptr_; }
  const std::weak_ptr<LifeToken>& TokenWeak() const { return token_; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> token_;
};

// Casts a Ref to a derived or sibling type; empty when the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  T* p = ref.TryGet();
  if (!p) return {};
  U* u = dynamic_cast<U*>(p);
  if (!u) return {};
  return Ref<U>(u, ref.TokenWeak());
}

}  // namespace engine
