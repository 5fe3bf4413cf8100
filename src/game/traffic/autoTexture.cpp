/*
 * Draws one random index into my_Sprite when the component starts and hands that entry to the
 * object's sprite renderer. Without a renderer, or with an index not below the list's length, the
 * sprite stays as it was.
 */
#include "game/traffic/autoTexture.h"

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(autoTexture, c) {
    c.field("spriteR", &autoTexture::spriteR)
        .field("my_Sprite", &autoTexture::my_Sprite)
        .field("my_SpriteLength", &autoTexture::my_SpriteLength);
}

void autoTexture::onStart() {
    spriteR = gameObject().get<SpriteRenderer>();
    my_SpriteLength = static_cast<std::int32_t>(my_Sprite.size());
    const int r = random().range(0, my_SpriteLength);
    if (spriteR && r < my_SpriteLength) spriteR->sprite = my_Sprite[static_cast<std::size_t>(r)];
}

} // namespace roadside
