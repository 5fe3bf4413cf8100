#include "front/desktop/Notice.h"

#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

#include <cctype>

namespace roadside::desktop {

// The game's outline navy: the text on the notice panel, the caption shadow.
constexpr Color kNoticeInk{0.17f, 0.18f, 0.26f, 1};

void showNotice(Scene& scene, const std::string& text, float seconds) {
    GameObject& root = scene.create("StoreNotice");
    root.add<Canvas>()->sortOrder = 1000;
    GameObject& panel = scene.create("Panel", &root);
    panel.anchor = {0.5f, 0.5f};
    auto* image = panel.add<Image>();
    image->sprite = "notice_panel";
    image->size = {500, 320};
    // Long messages break into lines that fit the panel: at a space after
    // a few words, or anywhere in a very long word (a file path).
    std::string wrapped;
    std::size_t lineLength = 0;
    for (char c : text) {
        if (c == '\n') {
            wrapped += c;
            lineLength = 0;
            continue;
        }
        if ((c == ' ' && lineLength > 24) || (lineLength >= 32 && c != '.' && c != ',')) {
            wrapped += '\n';
            lineLength = 0;
            if (c == ' ') continue;
        }
        wrapped += c;
        ++lineLength;
    }
    GameObject& label = scene.create("Text", &panel);
    auto* t = label.add<TextLabel>();
    t->text = wrapped;
    t->size = {470, 290};
    t->fontSize = 1.0f / 7; // seven lines fill the box
    t->color = kNoticeInk;
    scene.flushCreate();
    scene.destroy(root, seconds);
}

void StoreNotices::frame(Scene& scene, PreferenceStore& save, PreferenceStore* services) {
    std::string news;
    for (PreferenceStore* store : {&save, services})
        if (store)
            if (std::string text = store->takeNotice(); !text.empty())
                news += (news.empty() ? "" : "\n") + text;
    if (!news.empty()) showNotice(scene, news);

    GameObject* line = lineId_ ? scene.byId(lineId_) : nullptr;
    const std::string& error = save.lastError();
    if (error.empty()) {
        if (line) scene.destroy(*line);
        lineId_ = 0;
        return;
    }
    std::string text = error;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (line && text == lineText_) return;
    if (line) scene.destroy(*line);
    GameObject& root = scene.create("SaveFailedNotice");
    root.add<Canvas>()->sortOrder = 1001;
    GameObject& strip = scene.create("Strip", &root);
    strip.anchor = {0.5f, 1.0f};
    strip.localPosition = {0, -30, 0};
    auto* image = strip.add<Image>();
    image->sprite = "notice_strip";
    image->size = {540, 64};
    GameObject& label = scene.create("Text", &strip);
    auto* t = label.add<TextLabel>();
    t->text = text;
    t->size = {520, 48};
    t->fontSize = 1.0f / 2; // two lines fill the strip; a longer text shrinks to fit
    t->color = {1, 1, 1, 1};
    t->shadow = kNoticeInk;
    scene.flushCreate();
    lineId_ = root.id();
    lineText_ = text;
}

} // namespace roadside::desktop
