#include "front/desktop/Notice.h"

#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace roadside::desktop {

void showNotice(Scene& scene, const std::string& text, float seconds) {
    GameObject& root = scene.create("StoreNotice");
    root.add<Canvas>()->sortOrder = 1000;
    GameObject& panel = scene.create("Panel", &root);
    panel.anchor = {0.5f, 0.5f};
    auto* image = panel.add<Image>();
    image->size = {500, 320};
    image->color = {0.1f, 0.12f, 0.2f, 0.92f};
    // Long messages break into lines that fit the panel: at a space after
    // a few words, or anywhere in a very long word (a file path).
    std::string wrapped;
    std::size_t lineLength = 0;
    for (char c : text) {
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
    t->color = {1, 1, 1, 1};
    scene.flushCreate();
    scene.destroy(root, seconds);
}

} // namespace roadside::desktop
