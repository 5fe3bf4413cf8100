#pragma once
// Resolves the names that scene data uses for references: object paths
// ("A/B/C" from a root, "./B" from the root of the tree being built, "." for
// that root), template names and clip names.
#include "platform/AudioClip.h"

#include <optional>
#include <string>

namespace roadside {

class GameObject;
struct Template;

class RefContext {
  public:
    virtual ~RefContext() = default;
    virtual GameObject* object(const std::string& path) const = 0;
    virtual const Template* templ(const std::string& name) const = 0;
    virtual std::optional<AudioClip> clip(const std::string& name) const = 0;
};

} // namespace roadside
