/*
 * Applies command-line edits, calls and clicks to a scene through the same objects the game uses.
 * applySet and applyCall find an object by path and a component by class name, then use the
 * class's registered fields or operations. TapScript runs once a frame, compares the engine clock
 * with each tap's time and queues the input. Failures come back as text that begins with the
 * option's name.
 */
#include "front/desktop/Script.h"

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "render/SceneDrawer.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace roadside::desktop {

std::string applySet(Scene& scene, const std::string& target, const std::string& value) {
    // With exceptions off, malformed text yields a discarded value instead of a throw. A string
    // value needs its JSON quotes.
    nlohmann::json j = nlohmann::json::parse(value, nullptr, false);
    if (j.is_discarded()) return "--set " + target + ": '" + value + "' is not a JSON value";
    auto hash = target.find('#');
    if (hash == std::string::npos) {
        const std::string suffix = ".position";
        if (target.size() <= suffix.size() ||
            target.compare(target.size() - suffix.size(), suffix.size(), suffix) != 0)
            return "--set " + target + ": expected PATH.position or PATH#Class.field";
        GameObject* o = scene.findPath(target.substr(0, target.size() - suffix.size()));
        if (!o) return "--set " + target + ": no such object";
        auto e = FieldTraits<Vec3>::fromJson(j, o->localPosition, scene);
        return e.empty() ? "" : "--set " + target + ": " + e;
    }
    // The search starts at the hash, so dots in the object path do not matter.
    auto dot = target.find('.', hash);
    if (dot == std::string::npos) return "--set " + target + ": expected PATH#Class.field";
    GameObject* o = scene.findPath(target.substr(0, hash));
    if (!o) return "--set " + target + ": no such object";
    Component* c = o->get(target.substr(hash + 1, dot - hash - 1));
    if (!c || !c->classInfo()) return "--set " + target + ": the object has no such component";
    // `enabled` is a member of the component itself, so it is handled before the registered fields
    // are searched.
    if (target.substr(dot + 1) == "enabled") {
        if (!j.is_boolean()) return "--set " + target + ": expected true or false";
        c->enabled = j.get<bool>();
        return "";
    }
    const FieldInfo* f = c->classInfo()->field(target.substr(dot + 1));
    if (!f) return "--set " + target + ": no such field";
    auto e = f->set(*c, j, scene);
    return e.empty() ? "" : "--set " + target + ": " + e;
}

std::string applyCall(Scene& scene, const std::string& target) {
    auto hash = target.find('#');
    // A missing hash is passed on as npos, so the single check below covers both separators. In
    // "BonusGrant#rewardForAds.MyBonusExp" the hash is at 10 and the dot at 23, which makes the
    // class name the 12 characters from 11.
    auto dot = hash == std::string::npos ? hash : target.find('.', hash);
    if (dot == std::string::npos) return "--call " + target + ": expected PATH#Class.Operation";
    GameObject* o = scene.findPath(target.substr(0, hash));
    if (!o) return "--call " + target + ": no such object";
    Component* c = o->get(target.substr(hash + 1, dot - hash - 1));
    if (!c || !c->classInfo()) return "--call " + target + ": the object has no such component";
    const OperationInfo* op = c->classInfo()->operation(target.substr(dot + 1));
    if (!op) return "--call " + target + ": no such operation";
    op->invoke(*c);
    return "";
}

std::string TapScript::beforeFrame(Engine& engine, const render::SceneDrawer& drawer, Vec2 screen) {
    // Releases go first, and this frame's presses are stored only afterwards, so a press and its
    // release always fall in different frames.
    for (Vec2 p : releases_)
        engine.input().queueUp(p);
    releases_.clear();
    float now = engine.clock().time();
    for (auto it = taps_.begin(); it != taps_.end();) {
        if (it->at > now) {
            ++it;
            continue;
        }
        Vec2 p;
        float x = 0, y = 0;
        char extra = 0;
        // The extra %c catches trailing text: "100,200" converts exactly two items, while
        // "100,200b" converts three and is treated as an object path.
        if (std::sscanf(it->target.c_str(), "%f,%f%c", &x, &y, &extra) == 2) {
            // Scripted y counts down from the top, input y up from the bottom: on a screen 960
            // high, 200 becomes 760.
            p = {x, screen.y - y};
        } else {
            GameObject* o = engine.scene().findPath(it->target);
            if (!o) return "--tap " + it->target + ": no such object";
            bool found = false;
            // There is no break, so if the object was recorded more than once the last rectangle
            // is used.
            for (const auto& d : drawer.drawn())
                if (d.id == o->id()) {
                    p = {d.pixels.x + d.pixels.w / 2, d.pixels.y + d.pixels.h / 2};
                    found = true;
                }
            if (!found) return "--tap " + it->target + ": the object is not on screen";
        }
        engine.input().queueMove(p);
        engine.input().queueDown(p);
        releases_.push_back(p);
        // erase returns the next tap, so the loop does not advance here; several due taps are
        // pressed in one call, in list order.
        it = taps_.erase(it);
    }
    return "";
}

} // namespace roadside::desktop
