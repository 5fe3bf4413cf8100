/*
 * Turns rows of achievements or scores into objects in the scene, one page at a time. Showing a
 * list closes any earlier screen, spawns the template, wires its buttons and keeps a copy of the
 * rows; turning a page then rebuilds the list from that copy. The spawned screen is held by id and
 * looked up again on use, with 0 meaning nothing is spawned. Callbacks handed to the engine or to
 * buttons hold a weak pointer to a shared flag, so they do nothing once this object is gone.
 */
#include "platform/games/ServicesScreen.h"

#include "platform/Engine.h"
#include "platform/FindDescendant.h"
#include "platform/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace roadside {

// The close and page buttons of the screens; added in code, so scene data
// never names them.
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

// A row template may leave out a named object or its label; that text is then skipped.
void setText(GameObject& row, const char* name, const std::string& text, Color color) {
    GameObject* o = findDescendant(&row, name);
    if (TextLabel* l = o ? o->get<TextLabel>() : nullptr) {
        l->text = text;
        l->color = color;
    }
}

} // namespace

// The hook captures a raw this, so it tests the flag before touching a member. It only drops the
// id, with nothing left to destroy.
ServicesScreen::ServicesScreen(Engine& engine) : engine_(engine) {
    std::weak_ptr<bool> alive = alive_;
    engine_.addReloadHook([this, alive] {
        if (!alive.lock()) return;
        // The screen went with the old scene.
        look_ = 0;
        which_.clear();
    });
}

ServicesScreen::~ServicesScreen() = default;

void ServicesScreen::close() {
    if (look_)
        if (GameObject* o = engine_.scene().byId(look_)) engine_.scene().destroy(*o);
    look_ = 0;
    which_.clear();
    achievements_.clear();
    scores_.clear();
    page_ = 0;
}

// Rounds up: 20 achievements at 9 a page give (20 + 8) / 9 = 3. An empty list still has one page,
// and a page size of 0 counts as 1 to avoid dividing by zero.
std::size_t ServicesScreen::pages() const {
    const std::size_t n = which_ == "achievements" ? achievements_.size() : scores_.size();
    const std::size_t per =
        std::max<std::size_t>(1, which_ == "achievements" ? achievementsPerPage : scoresPerPage);
    return std::max<std::size_t>(1, (n + per - 1) / per);
}

void ServicesScreen::turnPage(int by) {
    // Signed arithmetic, so that going back from page 0 gives -1 and is refused instead of
    // wrapping round.
    const long long to = static_cast<long long>(page_) + by;
    if (!look_ || to < 0 || to >= static_cast<long long>(pages())) return;
    showPage(static_cast<std::size_t>(to));
}

void ServicesScreen::showPage(std::size_t page) {
    page_ = page;
    GameObject* root = look_ ? engine_.scene().byId(look_) : nullptr;
    GameObject* list = root ? findDescendant(root, "List") : nullptr;
    if (!list) return;
    for (GameObject* row : list->children())
        engine_.scene().destroy(*row);
    const bool achievements = which_ == "achievements";
    const std::size_t per = std::max<std::size_t>(1, achievements ? achievementsPerPage : scoresPerPage);
    const std::size_t n = achievements ? achievements_.size() : scores_.size();
    // Both ends are clamped to the list: page 2 of 20 rows at 9 a page covers 18 up to, but not
    // including, 20.
    const std::size_t from = std::min(n, page * per), to = std::min(n, from + per);
    if (achievements)
        fillAchievements(*list, from, to);
    else
        fillScores(*list, from, to);
    if (GameObject* prev = findDescendant(root, "Prev")) prev->setActive(page > 0);
    if (GameObject* next = findDescendant(root, "Next")) next->setActive(page + 1 < pages());
    if (GameObject* label = findDescendant(root, "Page"))
        if (auto* t = label->get<TextLabel>())
            t->text = pages() > 1 ? std::to_string(page + 1) + " / " + std::to_string(pages()) : "";
}

// Returns the object that receives the rows, or null when the template or its list is absent. The
// name is set before the template is looked up, so the screen counts as open either way.
GameObject* ServicesScreen::open(const std::string& which, const char* templ) {
    close();
    which_ = which;
    Scene& scene = engine_.scene();
    const Template* t = scene.templ(templ);
    GameObject* root = t ? scene.spawn(*t, {}) : nullptr;
    if (!root) return nullptr;
    look_ = root->id();
    if (GameObject* button = findDescendant(root, "Close")) {
        std::weak_ptr<bool> alive = alive_;
        button->add<ScreenCloseButton>()->onClose = [this, alive] {
            if (alive.lock()) close();
        };
    }
    for (auto [name, by] : {std::pair{"Prev", -1}, std::pair{"Next", +1}})
        if (GameObject* button = findDescendant(root, name)) {
            std::weak_ptr<bool> alive = alive_;
            // Copies the step into the closure by name, since C++17 cannot capture a structured
            // binding directly.
            button->add<ScreenCloseButton>()->onClose = [this, alive, by = by] {
                if (alive.lock()) turnPage(by);
            };
        }
    return findDescendant(root, "List");
}

void ServicesScreen::showAchievements(const std::vector<AchievementRow>& rows) {
    if (!open("achievements", kAchievementsScreen)) return;
    // Stored only after open(), which clears the rows through close(). The copied rows still point
    // at the caller's achievement infos, which must outlive the paging.
    achievements_ = rows;
    showPage(0);
}

void ServicesScreen::showScores(const std::vector<ScoreRow>& rows) {
    if (!open("leaderboard", kLeaderboardScreen)) return;
    scores_ = rows;
    showPage(0);
}

void ServicesScreen::fillAchievements(GameObject& list, std::size_t from, std::size_t to) {
    Scene& scene = engine_.scene();
    const Template* t = scene.templ(kAchievementRow);
    if (!t) return;
    for (std::size_t i = from; i < to; ++i) {
        const AchievementRow& a = achievements_[i];
        GameObject* row = scene.spawn(*t, {});
        if (!row) return;
        row->setParent(&list, false);
        // Counted from the page's first row, so each page starts at the top: with from = 9, row 9
        // sits at 0 and row 10 at -64 by default.
        row->localPosition = {0, -achievementRowSpacing * static_cast<float>(i - from), 0};
        Color text = a.earned ? kEarnedText : kUnearnedText;
        setText(*row, "Title", a.info ? a.info->title : "", text);
        setText(*row, "Description", a.info ? a.info->description : "", text);
        setText(*row, "Date", a.earned ? a.date : "", text);
        if (GameObject* icon = findDescendant(row, "Icon"))
            if (auto* g = icon->get<Image>()) {
                if (a.info && !a.info->icon.empty()) g->sprite = a.info->icon;
                g->color = a.earned ? kWhite : kUnearnedIcon;
            }
    }
}

void ServicesScreen::fillScores(GameObject& list, std::size_t from, std::size_t to) {
    Scene& scene = engine_.scene();
    const Template* t = scene.templ(kScoreRow);
    if (!t) return;
    for (std::size_t i = from; i < to; ++i) {
        const ScoreRow& s = scores_[i];
        GameObject* row = scene.spawn(*t, {});
        if (!row) return;
        row->setParent(&list, false);
        row->localPosition = {0, -scoreRowSpacing * static_cast<float>(i - from), 0};
        Color c = s.own ? kOwnEntry : kEarnedText;
        setText(*row, "Rank", std::to_string(s.rank) + ".", c);
        setText(*row, "Player", s.own ? s.player + " (you)" : s.player, c);
        setText(*row, "Score", std::to_string(s.score), c);
        setText(*row, "Date", s.date, c);
    }
}

} // namespace roadside
