#include "game/traffic/upDistributor.h"

#include "game/station/priceUp.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/SameText.h"

namespace roadside {

ROADSIDE_COMPONENT(upDistributor, c) {
    c.field("m_Sprite", &upDistributor::m_Sprite).field("m_SpriteNumber", &upDistributor::m_SpriteNumber);
}

void upDistributor::onStart() {
    spriteR_ = gameObject().get<SpriteRenderer>();
}

namespace {
// Out of line: the settled frame's path, a compare, saves no registers for it.
[[gnu::noinline]] void show(SpriteRenderer& r, const std::string& look) {
    r.sprite = look;
}
} // namespace

void upDistributor::update() {
    priceUp* p = findPriceUp(*this);
    if (!p) return;
    m_SpriteNumber = p->myDistUp;
    // A level without a look (a damaged store) keeps the look shown.
    if (spriteR_ && m_SpriteNumber >= 0 && static_cast<std::size_t>(m_SpriteNumber) < m_Sprite.size())
        if (const std::string& look = m_Sprite[static_cast<std::size_t>(m_SpriteNumber)];
            !sameText(spriteR_->sprite, look))
            show(*spriteR_, look);
}

} // namespace roadside
