/*
 * Applies a shop button's tints and plays its purchase sound, doing nothing when the image or
 * audio source is null.
 */
#include "game/shop/PurchaseRules.h"

#include "platform/ui/AudioSource.h"
#include "platform/ui/Graphic.h"

namespace roadside::shop {

void tint(Image* image, Color c) {
    if (image) image->setTint(c);
}

void pressTint(Image* image, Color c) {
    if (image) image->showPress(c);
}

void playPurchase(AudioSource* source, const AudioClip& clip) {
    if (source) source->PlayOneShot(clip, kPurchaseVolume);
}

} // namespace roadside::shop
