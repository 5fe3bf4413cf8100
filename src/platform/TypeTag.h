#pragma once
// A per-class address that tells component classes apart cheaply:
// GameObject::get<T> compares it instead of trying a dynamic_cast (and its
// type-name compares) on each component.
namespace roadside {

template <class T> struct TypeTag { static constexpr char id = 0; };
template <class T> constexpr const void* typeTag() {
    return &TypeTag<T>::id;
}

} // namespace roadside
