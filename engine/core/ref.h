// Intrusive reference counting and the per-frame autorelease pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

// Base of every engine object that is shared: nodes, actions, listeners, textures.
// A new object starts with one reference owned by the autorelease pool, which lets it go at the
// end of the frame unless something (a parent, an action manager) took its own reference.
class RefCounted {
 public:
  RefCounted();
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;
  virtual ~RefCounted() = default;
  void retain() { ++refs_; }
  void release();
  uint32_t refCount() const { return refs_; }

 private:
  uint32_t refs_ = 1;
};

// Owning pointer to a RefCounted object.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(T* p) : p_(p) {  // NOLINT: implicit from raw pointers is the point
    if (p_) p_->retain();
  }
  Ptr(const Ptr& o) : Ptr(o.p_) {}
  Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  Ptr(const Ptr<U>& o) : Ptr(o.get()) {}
  ~Ptr() { reset(); }
  Ptr& operator=(Ptr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  void reset() {
    if (p_) std::exchange(p_, nullptr)->release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const Ptr& o) const { return p_ == o.p_; }
  bool operator==(const T* o) const { return p_ == o; }

 private:
  T* p_ = nullptr;
};

// Holds the initial reference of objects created during a frame; drained by the director at the
// end of every step (tests may drain it themselves).
class AutoreleasePool {
 public:
  static void add(RefCounted* obj);
  static void drain();
  static size_t pending();
};

// Creates a T with its first reference held by the autorelease pool.
template <class T, class... Args>
T* make(Args&&... args) {
  T* obj = new T(std::forward<Args>(args)...);
  AutoreleasePool::add(obj);
  return obj;
}

}  // namespace eng
