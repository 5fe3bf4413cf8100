#pragma once
// The five-screen camera on "Main Camera": one-finger drags move the view
// sideways and it settles on the screen where the drag ended; slow vertical
// swipes on the station screen scroll down the dispenser column. Publishes
// the screen index `pulpitEkran` (1..5, 3 is the station). It also keeps the
// rewarded-video offer on show while no bonus overlay is.
#include "platform/Component.h"
#include "platform/Template.h"

#include <cstdint>

namespace roadside {

class Camera;
class Animator;

class swipTouch final : public Component {
  public:
    std::int32_t pulpitEkran = 3;
    float pulpitX1 = 0;
    float pulpitX2 = 0;
    float pulpitX3 = 0;
    float pulpitX4 = 0;
    float pulpitX5 = 0;
    float sceneWidth = 10;
    std::int32_t dystrCount = 0;
    float yMax = -1.9f;
    ObjectRef<Animator> animator;
    const Template* m_ButtonRewarded = nullptr;

    void onStart() override;
    void update() override;

    // Working state, readable by tests and the protocol.
    Vec2 firstPressPos;
    Vec2 secondPressPos;
    Vec2 currentSwipe;
    Vec2 currentSwipe2;
    float pulpitX_Main = 0;
    float speedTransformUp = 0;
    Camera* _camera = nullptr;
    float nextButtonTouch = 0;
    float m_Pozycja = 0;
    float m_PozycjaFirst = 0;
    float m_PozycjaSub = 0;
    float m_frameRate = 0;

  private:
    float restX(std::int32_t screen) const;
    void keepOfferShown();
    void switchAnimatorOff();
    void evaluateSwipe(Vec2 pointer);
    // The steps of a frame, in this order.
    void fitCameraToScreen();
    void followFinger(Vec3& cam);
    void settleOnNearestScreen(Vec3& cam, float dt);
    void scrollColumn(Vec3& cam, float dt);
    void readDispenserRow();
};

} // namespace roadside
