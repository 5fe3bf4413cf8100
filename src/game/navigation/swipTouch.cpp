/*
 * Drives the camera from touch input: sideways between five screens and up and down along the
 * dispenser column. Each frame, update fits the view, applies the finger, derives the rest
 * position from the screen index, and then eases, snaps and scrolls the camera. The steps share
 * the object's local position by reference, so each one sees what the one before it left there. A
 * released swipe only sets speedTransformUp; scrollColumn turns that speed into movement over the
 * following frames.
 */
#include "game/navigation/swipTouch.h"

#include "game/station/BonusOverlays.h"
#include "game/station/ObjectNames.h"
#include "game/traffic/dystrybutors.h"
#include "platform/CachedComponent.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Camera.h"

#include <algorithm>
#include <charconv>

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
        .field("firstPressPos", &swipTouch::firstPressPos)
        .field("secondPressPos", &swipTouch::secondPressPos)
        .field("currentSwipe", &swipTouch::currentSwipe)
        .field("currentSwipe2", &swipTouch::currentSwipe2)
        .field("pulpitX_Main", &swipTouch::pulpitX_Main)
        .field("speedTransformUp", &swipTouch::speedTransformUp)
        .field("nextButtonTouch", &swipTouch::nextButtonTouch)
        .field("m_Pozycja", &swipTouch::m_Pozycja)
        .field("m_PozycjaFirst", &swipTouch::m_PozycjaFirst)
        .field("m_PozycjaSub", &swipTouch::m_PozycjaSub)
        .field("m_frameRate", &swipTouch::m_frameRate);
}

namespace {

// Shortest decimal text that reads back as the same float, never in
// exponent form ("0.70710677", "-1", "0").
std::string decimalText(float v) {
    // Fixed notation needs up to 39 digits for the largest float and a little more for the tiniest
    // fractions, so 64 characters are enough.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

} // namespace

void swipTouch::onStart() {
    _camera = gameObject().get<Camera>();
    pulpitX_Main = pulpitX3;
    input().multiTouchEnabled = true;
}

// Any index outside 1 to 4 yields the fifth screen's position, which is why update clamps
// pulpitEkran before calling this.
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

void swipTouch::switchAnimatorOff() {
    if (animator) animator->enabled = false;
}

// Finding any one of the three objects holds back a new offer. This runs every frame, so the
// template must produce an object that one of these lookups finds; otherwise another copy would be
// spawned each frame.
void swipTouch::keepOfferShown() {
    static thread_local const CachedFind offer(bonus::kRewardedOffer);
    static thread_local const CachedFind expBonus(bonus::kExpOverlay);
    static thread_local const CachedFind moneyBonus(bonus::kMoneyOverlay);
    if (findObject(offer) || findObject(expBonus) || findObject(moneyBonus)) return;
    if (m_ButtonRewarded) scene().spawn(*m_ButtonRewarded, gameObject().worldPosition());
}

void swipTouch::update() {
    Vec3& cam = gameObject().localPosition;
    const float dt = clock().deltaTime();

    keepOfferShown();
    fitCameraToScreen();
    followFinger(cam);
    pulpitEkran = std::clamp(pulpitEkran, std::int32_t{1}, std::int32_t{5});
    pulpitX_Main = restX(pulpitEkran);
    if (!input().button()) settleOnNearestScreen(cam, dt);
    // Easing only closes a fraction of the gap each frame, so the last 0.1 is covered by a snap.
    if (cam.x > pulpitX_Main - 0.1f && cam.x < pulpitX_Main + 0.1f) cam.x = pulpitX_Main;
    scrollColumn(cam, dt);
    // Read after scrolling, so a changed row length takes effect as the scroll limit on the next
    // frame.
    readDispenserRow();

    // Away from the station's screen the column rises back to its top.
    if (pulpitEkran != 3 && cam.y < 0) cam.y += 50.0f * dt;
    if (cam.x != 0) switchAnimatorOff();
}

void swipTouch::fitCameraToScreen() {
    const Vec2 screen = input().screenSize();
    // The size is half the visible height, chosen so that the visible width stays sceneWidth. With
    // a width of 10 on a 1000 x 2000 screen it is 10 / 1000 * 0.5 * 2000 = 10.
    if (_camera && screen.x > 0) _camera->orthographicSize = sceneWidth / screen.x * 0.5f * screen.y;
}

void swipTouch::followFinger(Vec3& cam) {
    const Input& in = input();
    const float now = clock().time();
    const float halfWidth = static_cast<float>(static_cast<int>(in.screenSize().x) / 2);
    const Vec2 pointer = in.position();
    const bool single = in.touchCount() <= 1;

    if (single && in.buttonUp()) m_frameRate = 0;

    // A finger held past 0.15 s drags the camera sideways with it.
    if (single && in.button()) {
        m_frameRate += clock().deltaTime();
        if (m_frameRate > 0.15f) {
            m_Pozycja = halfWidth - pointer.x;
            // A hundred pixels of finger travel move the camera one unit the other way, so the
            // scene follows the finger. With a half width of 400, a press at 300 and a finger now
            // at 500 give (100 - -100) / -100 = -2 from the rest position.
            m_PozycjaSub = pulpitX_Main + (m_PozycjaFirst - m_Pozycja) / -100.0f;
            cam.x = m_PozycjaSub;
        }
    }

    if (single && in.buttonDown()) {
        m_PozycjaFirst = halfWidth - pointer.x;
        nextButtonTouch = now + 0.25f;
        firstPressPos = pointer;
    }

    // Only a release more than 0.25 s after the press counts as a swipe; quicker taps leave the
    // scroll speed alone.
    if (single && in.buttonUp() && nextButtonTouch < now) evaluateSwipe(pointer);
}

void swipTouch::settleOnNearestScreen(Vec3& cam, float dt) {
    // Later bands override earlier ones where they overlap.
    struct Band {
        bool match;
        std::int32_t screen;
    };
    const float x = cam.x;
    // The overlaps leave no gap at the edges: x = -8.95 matches screens 1 and 2, and 2 wins. The
    // edges are fixed while the rest positions are fields, so each rest position has to lie inside
    // its own band, or the camera would drift on into a neighbouring one.
    const Band bands[] = {{x < -8.9f, 1},
                          {x > -9.0f && x < -2.9f, 2},
                          {x > -3.0f && x < 3.1f, 3},
                          {x > 3.0f && x < 9.1f, 4},
                          {x > 9.0f, 5}};
    for (const Band& b : bands) {
        if (!b.match) continue;
        pulpitEkran = b.screen;
        pulpitX_Main = restX(b.screen);
        m_Pozycja = 0;
        m_PozycjaFirst = 0;
    }

    // Moves by five times dt of the remaining distance: with 2 units left and a dt of 0.02 the
    // step is 0.2, and steps shrink as the camera gets closer.
    if (cam.x < pulpitX_Main) cam.x = cam.x + dt * 5.0f * (pulpitX_Main - cam.x);
    if (cam.x > pulpitX_Main) cam.x = cam.x + dt * -5.0f * (cam.x - pulpitX_Main);
}

void swipTouch::scrollColumn(Vec3& cam, float dt) {
    // Held between the column's bottom (yMax) and its top (0); the swipe's
    // speed runs down by 40 a second.
    if (cam.y < yMax - 0.1f) {
        switchAnimatorOff();
        cam.y = yMax;
        speedTransformUp = 0;
    }
    // Tested after the bottom limit, so the top wins when a short row makes yMax positive. A y of
    // exactly 0 takes the else branch, which lets a scroll start from the top.
    if (cam.y > 0) {
        switchAnimatorOff();
        cam.y = 0;
        speedTransformUp = 0;
    } else {
        if (speedTransformUp > 0.5f) {
            // A swipe's speed of 25 lasts about 0.6 s and carries the view roughly 7.8 units,
            // unless a limit stops it first.
            speedTransformUp -= 40.0f * dt;
            cam.y += speedTransformUp * dt;
        }
        if (speedTransformUp < -0.5f) {
            speedTransformUp += 40.0f * dt;
            cam.y += speedTransformUp * dt;
        }
    }

    if (speedTransformUp > -0.5f && speedTransformUp < 0.5f) speedTransformUp = 0;
}

void swipTouch::readDispenserRow() {
    // The column is as long as the row of dispensers.
    static thread_local const CachedComponent<dystrybutors> row(names::kDispenserRow);
    if (auto* d = row.in(scene())) {
        dystrCount = d->dystrCount;
        // Ten dispensers give -13.2. Two give 2.0, and then the view stays at the top, because
        // evaluateSwipe starts an up swipe only while the camera is above yMax.
        yMax = static_cast<float>(dystrCount) * -1.9f + 5.8f;
    }
}

void swipTouch::evaluateSwipe(Vec2 pointer) {
    secondPressPos = pointer;
    currentSwipe = secondPressPos - firstPressPos;
    const float length = currentSwipe.length();
    // A press that hardly moved becomes a zero vector instead of a division by zero. Its y of 0
    // then reaches the last test below and stops a running scroll.
    currentSwipe2 = length > 0.00001f ? Vec2{currentSwipe.x / length, currentSwipe.y / length} : Vec2{};
    const float y = currentSwipe2.y;
    log().write(decimalText(y));

    const float camY = gameObject().localPosition.y;
    // On a unit vector, y above 0.5 means a swipe more than 30 degrees above the horizontal.
    // Swiping up sends the camera down the column, hence the negative speed.
    if (y > 0.5f && camY > yMax && pulpitEkran == 3) {
        log().write("up swipe");
        speedTransformUp = -25;
    }
    if (y < -0.5f && camY < 0 && pulpitEkran == 3) {
        log().write("down swipe");
        speedTransformUp = 25;
    }
    if (y > -0.5f && y < 0.5f) speedTransformUp = 0;
}

} // namespace roadside
