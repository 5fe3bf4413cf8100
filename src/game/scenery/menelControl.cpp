/*
 * Runs a timed cycle of random actions for a character. Each frame moves him if the animator's
 * parameter says he walks, then starts a new action once the clock has passed next. The action
 * fixes his direction first, so kierunek already holds when the following frames move him.
 */
#include "game/scenery/menelControl.h"

#include "platform/Engine.h"
#include "platform/ui/Animator.h"

namespace roadside {

ROADSIDE_COMPONENT(menelControl, c) {
    c.field("frameRate", &menelControl::frameRate)
        .field("next", &menelControl::next)
        .field("los", &menelControl::los)
        .field("currentAnim", &menelControl::currentAnim)
        .field("kierunek", &menelControl::kierunek);
}

namespace {
constexpr const char* kParameter = "Menel";
// Keep frameRate above this, or the previous action's routine resets the newer action to 0.
constexpr float kActionSeconds = 5.15f;
constexpr float kTurnX = 1.72f;
constexpr float kWalkSpeed = 0.1f;
} // namespace

void menelControl::onStart() {
    next = clock().time() + frameRate;
    animator = gameObject().get<Animator>();
}

void menelControl::update() {
    currentAnim = animator ? animator->GetInteger(kParameter) : 0;
    if (currentAnim == 3 || currentAnim == 4) {
        const float dt = clock().deltaTime();
        if (kierunek == 0) gameObject().localPosition.x += kWalkSpeed * dt;
        if (kierunek == 1) gameObject().localPosition.x -= kWalkSpeed * dt;
    }
    if (next < clock().time()) {
        next = clock().time() + frameRate;
        act();
    }
}

void menelControl::act() {
    GameObject& self = gameObject();
    // Position is tested only here, so a walk begun at 1.72 can end near 2.235 (0.1 * 5.15
    // further) before he turns.
    if (self.localPosition.x > kTurnX) {
        self.localScale = {-3.2f, 3.2f, 1};
        kierunek = 1;
    }
    if (self.localPosition.x < -kTurnX) {
        self.localScale = {3.2f, 3.2f, 1};
        kierunek = 0;
    }
    los = random().range(1, 6);
    if (animator) animator->SetInteger(kParameter, los);
    bool waited = false;
    // The first run only waits; the second puts the parameter back to rest.
    startRoutine([this, waited]() mutable {
        if (!waited) {
            waited = true;
            return Wait::forSeconds(kActionSeconds);
        }
        if (animator) animator->SetInteger(kParameter, 0);
        return Wait::done();
    });
}

} // namespace roadside
