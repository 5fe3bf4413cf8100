#include "game/shop/PurchaseRules.h"

#include "game/economy/priceUp.h"
#include "platform/GameObject.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Graphic.h"

namespace roadside::shop {

priceUp* findStation(const Component& from) {
    GameObject* board = from.findObject("PriceUI");
    return board ? board->get<priceUp>() : nullptr;
}

void tint(Image* image, Color c) {
    if (image) image->setTint(c);
}

void playPurchase(AudioSource* source, const AudioClip& clip) {
    if (source) source->PlayOneShot(clip, kPurchaseVolume);
}

} // namespace roadside::shop
