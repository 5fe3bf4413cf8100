/*
 * Shows achievements or scores by spawning a screen template and one row template per entry, then
 * filling child objects found by name. open() closes the previous screen first, so one object at
 * most is tracked, by its id in look_. Absent templates or children just leave their part out,
 * while which_ still names the requested screen.
 */
#include "platform/games/ServicesScreen.h"

#include "platform/Engine.h"
#include "platform/FindDescendant.h"
#include "platform/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

#include <functional>

namespace roadside {

// The close button of the screens; added in code, so scene data never names it.
class ScreenCloseButton final : public Component {
  public:
    std::function<void()> onClose;
    void onClick() override {
        if (onClose) onClose();
    }
};

ROADSIDE_COMPONENT(ScreenCloseButton, c) {}

namespace {

constexpr Color kEarnedText{0.1f, 0.1f, 0.1f, 1};
constexpr Color kUnearnedText{0.55f, 0.55f, 0.55f, 1};
constexpr Color kUnearnedIcon{0.3f, 0.3f, 0.3f, 0.6f};
constexpr Color kOwnEntry{0.85f, 0.45f, 0.0f, 1};

// A row template may leave out a field: a missing child or one without a TextLabel is passed over.
void setText(GameObject& row, const char* name, const std::string& text, Color color) {
    GameObject* o = findDescendant(&row, name);
    if (TextLabel* l = o ? o->get<TextLabel>() : nullptr) {
        l->text = text;
        l->color = color;
    }
}

} // namespace

ServicesScreen::ServicesScreen(Engine& engine) : engine_(engine) {
    // The engine keeps the hook, so it must find out whether this object still lives before using
    // `this`.
    std::weak_ptr<bool> alive = alive_;
    engine_.addReloadHook([this, alive] {
        if (!alive.lock()) return;
        // The screen went with the old scene.
        look_ = 0;
        which_.clear();
    });
}

ServicesScreen::~ServicesScreen() = default;

// Does nothing when no screen is open. The lookup by id copes with an object that is already gone.
void ServicesScreen::close() {
    if (look_)
        if (GameObject* o = engine_.scene().byId(look_)) engine_.scene().destroy(*o);
    look_ = 0;
    which_.clear();
}

// Returns the "List" child for the rows, or null if the template, its object or that child is
// missing.
GameObject* ServicesScreen::open(const std::string& which, const char* templ) {
    close();
    // Set after close(), which clears it, and before the template lookup, so it holds even when
    // nothing can be shown.
    which_ = which;
    Scene& scene = engine_.scene();
    const Template* t = scene.templ(templ);
    GameObject* root = t ? scene.spawn(*t, {}) : nullptr;
    if (!root) return nullptr;
    look_ = root->id();
    if (GameObject* button = findDescendant(root, "Close")) {
        // The button belongs to the scene, so its handler needs the same check as the reload hook.
        std::weak_ptr<bool> alive = alive_;
        button->add<ScreenCloseButton>()->onClose = [this, alive] {
            if (alive.lock()) close();
        };
    }
    return findDescendant(root, "List");
}

void ServicesScreen::showAchievements(const std::vector<AchievementRow>& rows) {
    GameObject* list = open("achievements", kAchievementsScreen);
    Scene& scene = engine_.scene();
    const Template* t = scene.templ(kAchievementRow);
    // Without a list or a row template the screen stays open with no rows.
    if (!list || !t) return;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AchievementRow& a = rows[i];
        GameObject* row = scene.spawn(*t, {});
        if (!row) return;
        row->setParent(list, false);
        // Rows run downward from the list's origin: the first is at 0, the third at minus twice
        // the spacing.
        row->localPosition = {0, -achievementRowSpacing * static_cast<float>(i), 0};
        Color text = a.earned ? kEarnedText : kUnearnedText;
        setText(*row, "Title", a.info ? a.info->title : "", text);
        setText(*row, "Description", a.info ? a.info->description : "", text);
        // Writing "" for an unearned entry clears whatever text the template holds.
        setText(*row, "Date", a.earned ? a.date : "", text);
        if (GameObject* icon = findDescendant(row, "Icon"))
            if (auto* g = icon->get<Image>()) {
                if (a.info && !a.info->icon.empty()) g->sprite = a.info->icon;
                // Set in both cases, so an earned icon does not depend on the template's colour.
                g->color = a.earned ? kWhite : kUnearnedIcon;
            }
    }
}

// Rows are shown in the order given, and the rank is taken from the row, not from its position.
void ServicesScreen::showScores(const std::vector<ScoreRow>& rows) {
    GameObject* list = open("leaderboard", kLeaderboardScreen);
    Scene& scene = engine_.scene();
    const Template* t = scene.templ(kScoreRow);
    if (!list || !t) return;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ScoreRow& s = rows[i];
        GameObject* row = scene.spawn(*t, {});
        if (!row) return;
        row->setParent(list, false);
        row->localPosition = {0, -scoreRowSpacing * static_cast<float>(i), 0};
        // One colour for the whole row, so the player's own entry stands out in every field.
        Color c = s.own ? kOwnEntry : kEarnedText;
        setText(*row, "Rank", std::to_string(s.rank) + ".", c);
        setText(*row, "Player", s.own ? s.player + " (you)" : s.player, c);
        setText(*row, "Score", std::to_string(s.score), c);
        setText(*row, "Date", s.date, c);
    }
}

} // namespace roadside
