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

    // Sets the tint, for buttons that retint themselves every frame. Dropped
    // while a press's tint has not been drawn yet (a graphic never pressed
    // asks no clock).
    void setTint(Color c) {
        if (pressFrame_ < 0 || !pressShowing()) color = c;
    }
    // A press's tint: it stays until the frame it was set in has been drawn
    // (every setTint in that frame is dropped), so the same frame's step or a
    // release in the same frame cannot hide it. The next frame retints freely.
    void showPress(Color c);

    template <class C> static void describe(ClassBuilder<C>& c) {
        c.template field<std::string>("sprite", &C::sprite)
            .template field<Color>("color", &C::color)
            .template field<Vec2>("size", &C::size)
            .template field<bool>("flipX", &C::flipX)
            .template field<Vec2>("pivot", &C::pivot);
    }

  private:
    // A press's tint set in this frame.
    bool pressShowing() const;
    long long pressFrame_ = -1;
};

// A user-interface picture (menu, shop, overlays).
class Image final : public Graphic {};
// A picture in the game world (cars, building, dispensers).
class SpriteRenderer final : public Graphic {};

} // namespace roadside
