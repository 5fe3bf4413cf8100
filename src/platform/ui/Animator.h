#pragma once
// An animation controller: integer parameters pick the playing clip; a clip
// is a list of keyframes (sprite, offset, scale) from the scene data. The
// renderer draws the current pose over the object's graphic.
#include "platform/Component.h"
#include "platform/FieldTraits.h"

#include <map>
#include <string>
#include <vector>

namespace roadside {

struct AnimKey {
    float time = 0;
    std::string sprite; // "" keeps the graphic's own sprite
    Vec2 offset;
    Vec2 scale{1, 1};
};

struct AnimClip {
    std::string name;
    std::string parameter; // "" plays when no other clip matches
    int value = 0;
    bool loop = true;
    float length = 1;
    std::vector<AnimKey> keys;
};

class Animator final : public Component {
  public:
    std::vector<AnimClip> clips;
    std::map<std::string, int> parameters;

    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    struct Pose {
        std::string sprite;
        Vec2 offset;
        Vec2 scale{1, 1};
    };
    // The pose of the current clip at the clock's time (no clip: identity).
    Pose pose() const;
    const AnimClip* current() const;
    void update() override;

  private:
    const AnimClip* playing_ = nullptr;
    double clipStart_ = 0;
};

template <> struct FieldTraits<AnimClip> {
    static const char* typeName() { return "animation clip"; }
    static nlohmann::json toJson(const AnimClip& c);
    static std::string fromJson(const nlohmann::json& j, AnimClip& out, const RefContext&);
};

template <> struct FieldTraits<std::map<std::string, int>> {
    static const char* typeName() { return "map of int32"; }
    static nlohmann::json toJson(const std::map<std::string, int>& m) { return m; }
    static std::string fromJson(const nlohmann::json& j, std::map<std::string, int>& out, const RefContext&);
};

} // namespace roadside
