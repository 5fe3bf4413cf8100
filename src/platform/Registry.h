#pragma once
// The component registry: every component class registers its name, its
// public fields and its public operations once, next to the class. Scene
// data, button bindings and the automation protocol all go through it.
//
//   ROADSIDE_COMPONENT(priceUp, c) {
//       c.field("priceGas", &priceUp::priceGas).op("Reset", &priceUp::Reset);
//   }
#include "platform/FieldTraits.h"
#include "platform/TypeTag.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace roadside {

class Component;

// Made in place in their class's lists and never moved: moving or assigning
// a std::function calls its target's copy and destroy functions, which the
// web build compiles on first call, and registration would call them for
// every field of every class (half the functions its start compiled).
struct FieldInfo {
    template <class Get, class Set>
    FieldInfo(const char* n, std::string t, Get&& g, Set&& s)
        : name(n), type(std::move(t)), get(std::forward<Get>(g)), set(std::forward<Set>(s)) {}
    std::string name;
    std::string type;
    std::function<nlohmann::json(const Component&)> get;
    // Returns an empty string on success, else what was wrong with the value.
    std::function<std::string(Component&, const nlohmann::json&, const RefContext&)> set;
};

struct OperationInfo {
    template <class Invoke>
    OperationInfo(const char* n, Invoke&& i) : name(n), invoke(std::forward<Invoke>(i)) {}
    std::string name;
    std::function<void(Component&)> invoke;
};

struct ClassInfo {
    std::string name;
    std::type_index type{typeid(void)};
    // typeTag<C>() of the class; given to every component made from it.
    const void* tag = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;
    // Lists that grow without moving what they hold.
    std::deque<FieldInfo> fields;
    std::deque<OperationInfo> operations;

    const FieldInfo* field(const std::string& n) const;
    const OperationInfo* operation(const std::string& n) const;
};

class Registry {
  public:
    static Registry& instance();
    ClassInfo& add(const std::string& name, std::type_index type);
    const ClassInfo* find(const std::string& name) const;
    const ClassInfo* findByType(std::type_index type) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::map<std::type_index, ClassInfo*> byType_;
};

template <class C> class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class T> ClassBuilder& field(const char* name, T C::*member) {
        info_.fields.emplace_back(
            name, FieldTraits<T>::typeName(),
            [member](const Component& c) { return FieldTraits<T>::toJson(static_cast<const C&>(c).*member); },
            [member](Component& c, const nlohmann::json& j, const RefContext& refs) {
                return FieldTraits<T>::fromJson(j, static_cast<C&>(c).*member, refs);
            });
        return *this;
    }

    ClassBuilder& op(const char* name, void (C::*method)()) {
        info_.operations.emplace_back(name, [method](Component& c) { (static_cast<C&>(c).*method)(); });
        return *this;
    }

  private:
    ClassInfo& info_;
};

template <class C> bool registerComponent(const char* name, void (*describe)(ClassBuilder<C>&)) {
    ClassInfo& info = Registry::instance().add(name, typeid(C));
    info.tag = typeTag<C>();
    info.create = []() -> std::unique_ptr<Component> { return std::make_unique<C>(); };
    ClassBuilder<C> b(info);
    describe(b);
    return true;
}

} // namespace roadside

#define ROADSIDE_COMPONENT(Class, builder)                                                                   \
    static void roadsideDescribe_##Class(::roadside::ClassBuilder<Class>& builder);                          \
    [[maybe_unused]] static const bool roadsideRegistered_##Class =                                          \
        ::roadside::registerComponent<Class>(#Class, &roadsideDescribe_##Class);                             \
    static void roadsideDescribe_##Class([[maybe_unused]] ::roadside::ClassBuilder<Class>& builder)
