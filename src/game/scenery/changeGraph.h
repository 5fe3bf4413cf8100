#pragma once
// The station building's look: a season drawn at random at every start
// (1 winter, 2 spring, 3 summer, 4 autumn), and at every fixed step the
// building and its two doors take the entry of the station level in that
// season's lists (winter has its own door lists).
#include "platform/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace roadside {

class Graphic;
class SpriteRenderer;

class changeGraph final : public Component {
  public:
    std::vector<std::string> spritesZima;
    std::vector<std::string> spritesWiosna;
    std::vector<std::string> spritesLato;
    std::vector<std::string> spritesJesien;
    std::int32_t poraRoku = 0;
    std::int32_t levelGame = 0;
    ObjectRef<SpriteRenderer> m_LeftDoor;
    ObjectRef<SpriteRenderer> m_RightDoor;
    std::vector<std::string> spriteZimaLeft;
    std::vector<std::string> spriteZimaRight;
    std::vector<std::string> spriteNormalLeft;
    std::vector<std::string> spriteNormalRight;

    void onStart() override;
    void fixedUpdate() override;

  private:
    Graphic* rend = nullptr;
    SpriteRenderer* spriteR = nullptr;
};

} // namespace roadside
