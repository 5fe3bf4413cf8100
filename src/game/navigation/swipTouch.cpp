#include "game/navigation/swipTouch.h"

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Camera.h"

namespace roadside {

ROADSIDE_COMPONENT(swipTouch, c) {
    c.field("pulpitEkran", &swipTouch::pulpitEkran)
        .field("pulpitX1", &swipTouch::pulpitX1)
        .field("pulpitX2", &swipTouch::pulpitX2)
        .field("pulpitX3", &swipTouch::pulpitX3)
        .field("pulpitX4", &swipTouch::pulpitX4)
        .field("pulpitX5", &swipTouch::pulpitX5)
        .field("sceneWidth", &swipTouch::sceneWidth)
        .field("dystrCount", &swipTouch::dystrCount)
        .field("yMax", &swipTouch::yMax)
        .field("animator", &swipTouch::animator)
        .field("m_ButtonRewarded", &swipTouch::m_ButtonRewarded)
        .field("pulpitX_Main", &swipTouch::pulpitX_Main)
        .field("speedTransformUp", &swipTouch::speedTransformUp)
        .field("nextButtonTouch", &swipTouch::nextButtonTouch)
        .field("m_frameRate", &swipTouch::m_frameRate)
        .field("currentSwipe2", &swipTouch::currentSwipe2);
}

void swipTouch::onStart() {
    _camera = gameObject().get<Camera>();
    pulpitX_Main = pulpitX3;
    input().multiTouchEnabled = true;
}

void swipTouch::update() {}

float swipTouch::restX(std::int32_t screen) const {
    switch (screen) {
    case 1:
        return pulpitX1;
    case 2:
        return pulpitX2;
    case 3:
        return pulpitX3;
    case 4:
        return pulpitX4;
    default:
        return pulpitX5;
    }
}

void swipTouch::keepOfferShown() {}

void swipTouch::switchAnimatorOff() {
    if (animator) animator->enabled = false;
}

} // namespace roadside
