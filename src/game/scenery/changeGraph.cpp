/*
 * Dresses the building and its two doors according to a season and the station's level. The season
 * is drawn once in onStart, while fixedUpdate reads the level again at every step, so an upgrade
 * shows without any notification. The level is used directly as a zero-based index into each list.
 */
#include "game/scenery/changeGraph.h"

#include "game/station/priceUp.h"
#include "platform/Engine.h"
#include "platform/ui/Graphic.h"

namespace roadside {

ROADSIDE_COMPONENT(changeGraph, c) {
    c.field("spritesZima", &changeGraph::spritesZima)
        .field("spritesWiosna", &changeGraph::spritesWiosna)
        .field("spritesLato", &changeGraph::spritesLato)
        .field("spritesJesien", &changeGraph::spritesJesien)
        .field("poraRoku", &changeGraph::poraRoku)
        .field("levelGame", &changeGraph::levelGame)
        .field("m_LeftDoor", &changeGraph::m_LeftDoor)
        .field("m_RightDoor", &changeGraph::m_RightDoor)
        .field("spriteZimaLeft", &changeGraph::spriteZimaLeft)
        .field("spriteZimaRight", &changeGraph::spriteZimaRight)
        .field("spriteNormalLeft", &changeGraph::spriteNormalLeft)
        .field("spriteNormalRight", &changeGraph::spriteNormalRight);
}

namespace {

// Sets the entry `level` of `list` on `target`; false when the list has no
// such entry (the caller then stops for this step).
bool show(SpriteRenderer* target, const std::vector<std::string>& list, std::int32_t level) {
    if (level < 0 || static_cast<std::size_t>(level) >= list.size()) return false;
    // A missing target still counts as shown, so an unassigned left door does not keep the right
    // one from being updated.
    if (target) target->sprite = list[static_cast<std::size_t>(level)];
    return true;
}

} // namespace

void changeGraph::onStart() {
    rend = gameObject().get<Graphic>();
    spriteR = gameObject().get<SpriteRenderer>();
    poraRoku = random().range(1, 5);
}

void changeGraph::fixedUpdate() {
    // When no station is found, the last known level stays in use.
    if (priceUp* station = findPriceUp(*this)) levelGame = station->myStationUp;

    const std::vector<std::string>* building = nullptr;
    switch (poraRoku) {
    case 1:
        building = &spritesZima;
        break;
    case 2:
        building = &spritesWiosna;
        break;
    case 3:
        building = &spritesLato;
        break;
    case 4:
        building = &spritesJesien;
        break;
    default:
        // A season outside 1 to 4, such as the initial 0, leaves the sprites untouched.
        return;
    }
    const bool winter = poraRoku == 1;
    // A list too short for the level ends the step here, and the doors keep their earlier sprites
    // too.
    if (!show(spriteR, *building, levelGame)) return;
    if (!show(m_LeftDoor, winter ? spriteZimaLeft : spriteNormalLeft, levelGame)) return;
    show(m_RightDoor, winter ? spriteZimaRight : spriteNormalRight, levelGame);
}

} // namespace roadside
