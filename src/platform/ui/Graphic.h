#pragma once
// What Image and SpriteRenderer share: the sprite shown, a tint, a size in
// local units (0 = the sprite's own size), mirroring. State only; the
// renderer reads it.
#include "platform/Component.h"
#include "platform/Registry.h"

#include <string>

namespace roadside {

class Graphic : public Component {
  public:
    std::string sprite;
    Color color = kWhite;
    Vec2 size{1, 1};
    bool flipX = false;
    Vec2 pivot{0.5f, 0.5f};

    // How long press feedback stays on screen at the least: one frame at
    // 60 fps.
    static constexpr float kFeedbackSeconds = 1.0f / 60.0f;
    // Sets the tint, for buttons that retint themselves every frame. A tint
    // set from a pointer hook (a press, a release) is feedback: it stays for
    // kFeedbackSeconds of game clock, and every setTint until then is
    // dropped, so the same frame's step cannot hide it before it is drawn.
    void setTint(Color c);

    template <class C> static void describe(ClassBuilder<C>& c) {
        c.template field<std::string>("sprite", &C::sprite)
            .template field<Color>("color", &C::color)
            .template field<Vec2>("size", &C::size)
            .template field<bool>("flipX", &C::flipX)
            .template field<Vec2>("pivot", &C::pivot);
    }

  private:
    float feedbackUntil_ = -1;
};

// A user-interface picture (menu, shop, overlays).
class Image final : public Graphic {};
// A picture in the game world (cars, building, dispensers).
class SpriteRenderer final : public Graphic {};

} // namespace roadside
