#include "engine/core/ref.h"

#include <vector>

namespace eng {

namespace {
std::vector<RefCounted*>& pool() {
  static std::vector<RefCounted*> objects;
  return objects;
}
}  // namespace

RefCounted::RefCounted() = default;

void RefCounted::release() {
  if (--refs_ == 0) delete this;
}

void AutoreleasePool::add(RefCounted* obj) { pool().push_back(obj); }

void AutoreleasePool::drain() {
  // Releasing can destroy objects whose destructors create (and pool) new ones; loop until empty.
  auto& p = pool();
  while (!p.empty()) {
    std::vector<RefCounted*> batch;
    batch.swap(p);
    for (auto* o : batch) o->release();
  }
}

size_t AutoreleasePool::pending() { return pool().size(); }

}  // namespace eng
