#pragma once
// A reference to a scene object, or to a component of one, that reads as
// null once that object is destroyed: by a timed destroy, a discard, or the
// whole scene going away on a reload. Components keep references to other
// objects in these (a plain pointer suits only their own object, which they
// cannot outlive), so neither they nor the automation protocol can follow a
// pointer into a freed object. Reference fields of the registry are these.
//
//   ObjectRef<TextLabel> label = other.get<TextLabel>();
//   if (TextLabel* l = label) l->text = "hi";   // null once `other` is gone
//
// A check is one load of the object's shared liveness count; taking a
// reference copies it. Components live exactly as long as their object, so
// the object's liveness answers for its components too.
#include <cstddef>
#include <memory>

namespace roadside {

class Component;
class GameObject;

namespace refs {
// The liveness of an object (of a component's object); empty for null or
// for an object already destroyed.
std::weak_ptr<const void> liveness(const GameObject* o);
std::weak_ptr<const void> liveness(const Component* c);
} // namespace refs

template <class T> class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* target) : target_(target), alive_(refs::liveness(target)) {}
    ObjectRef& operator=(T* target) { return *this = ObjectRef(target); }
    ObjectRef& operator=(std::nullptr_t) { return *this = ObjectRef(); }

    // The target, or null when there is none or it has been destroyed.
    T* get() const { return alive_.expired() ? nullptr : target_; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

  private:
    T* target_ = nullptr;
    std::weak_ptr<const void> alive_;
};

} // namespace roadside
