/*
 * Turns scene text into a merged SceneData, and that into live objects in a Scene. Reading goes
 * through a file's includes depth first and merges each file after the ones it includes; errors
 * travel back as text, with "" for success. Building takes two passes through Builder: the first
 * creates objects and queues their components with pointers into the JSON, the second sets
 * component fields once references can be looked up. The JSON must therefore stay alive and
 * unchanged until the second pass ends. buildScene then tries out the templates before it flushes
 * creation on the scene.
 */
#include "platform/SceneData.h"

#include "platform/Engine.h"
#include "platform/ReadFile.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

#include <cstdio>
#include <filesystem>

namespace roadside {
namespace {

using nlohmann::json;

// Takes the document's parts over (they are moved, not copied).
std::string merge(json& doc, const std::string& file, SceneData& out) {
    if (!doc.is_object()) return file + ": expected a JSON object at the top";
    // A misspelt key is an error rather than silently ignored data. 'include' passes because the
    // callers deal with it before they merge.
    for (auto& [key, _] : doc.items())
        if (key != "include" && key != "objects" && key != "templates" && key != "clips")
            return file + ": unknown key '" + key + "'";
    if (doc.contains("objects")) {
        if (!doc["objects"].is_array()) return file + ": 'objects' must be a list";
        out.fragments.push_back({file, std::move(doc["objects"])});
    }
    if (doc.contains("templates")) {
        if (!doc["templates"].is_object()) return file + ": 'templates' must be an object";
        for (auto& [name, t] : doc["templates"].items()) {
            // Template names are shared by the scene file and its includes, so including one file
            // by two routes fails here if it defines a template.
            if (out.templates.contains(name)) return file + ": template '" + name + "' is defined twice";
            out.templates[name] = {{"file", file}, {"data", std::move(t)}};
        }
    }
    if (doc.contains("clips")) {
        if (!doc["clips"].is_object()) return file + ": 'clips' must be an object";
        for (auto& [name, c] : doc["clips"].items()) {
            if (!c.is_object() || !c.contains("length") || !c["length"].is_number())
                return file + ": clip '" + name + "' needs a numeric 'length'";
            float length = 0;
            // The converted number is dropped; this only proves that it fits, because buildScene
            // later reads 'length' as a float without a check.
            if (auto e = fields::toFloating(c["length"], length); !e.empty())
                return file + ": clip '" + name + "': length: " + e;
            // Assignment replaces a clip of the same name. Includes are merged first, so the
            // including file's clip wins over an included one.
            out.clips[name] = std::move(c);
        }
    }
    return "";
}

// Nothing is rolled back on failure: out keeps what earlier files have already merged.
std::string readRecursive(const std::filesystem::path& path, SceneData& out, int depth) {
    // The scene file is depth 0, so includes may nest eight levels below it. This also ends a file
    // that includes itself, since recursion comes before the merge.
    if (depth > 8) return path.string() + ": includes nest too deep";
    std::string text;
    if (!readFile(path.string(), text)) return path.string() + ": cannot open";
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return path.string() + ": not valid JSON";
    // contains() is false for a value that is not an object, so a file holding just a list falls
    // through to merge, which reports it.
    if (doc.contains("include")) {
        if (!doc["include"].is_array()) return path.string() + ": 'include' must be a list of file names";
        for (auto& inc : doc["include"]) {
            if (!inc.is_string()) return path.string() + ": 'include' must be a list of file names";
            std::filesystem::path rel(inc.get<std::string>());
            // Includes stay inside the scene's folder.
            if (rel.is_absolute() || rel.string().find("..") != std::string::npos)
                return path.string() + ": include '" + rel.string() + "' must be a plain relative name";
            // Names are relative to the including file, not to the scene file: "b.json" named in
            // "levels/a.json" means "levels/b.json".
            if (auto e = readRecursive(path.parent_path() / rel, out, depth + 1); !e.empty()) return e;
        }
    }
    // Merging after the includes puts their objects earlier in the fragment list, so this file's
    // objects can name them as 'parent'.
    return merge(doc, path.string(), out);
}

// Resolves "./X" and "." from the root of the tree being built.
class LocalRefs final : public RefContext {
  public:
    LocalRefs(const Scene& scene, GameObject* root) : scene_(scene), root_(root) {}
    GameObject* object(const std::string& path) const override {
        if (path == ".") return root_;
        if (path.rfind("./", 0) == 0) {
            GameObject* at = root_;
            std::size_t start = 2;
            // Walks one name per turn. For "./A/B", start is 2 and yields "A", then start is 4 and
            // yields "B", where no further slash ends the loop. A missing child makes the result
            // null.
            while (at && start <= path.size()) {
                std::size_t next = path.find('/', start);
                at = at->child(
                    path.substr(start, next == std::string::npos ? std::string::npos : next - start));
                if (next == std::string::npos) break;
                start = next + 1;
            }
            return at;
        }
        return scene_.findPath(path);
    }
    const Template* templ(const std::string& name) const override { return scene_.templ(name); }
    std::optional<AudioClip> clip(const std::string& name) const override { return scene_.clip(name); }

  private:
    const Scene& scene_;
    GameObject* root_;
};

// A component whose fields still wait to be set. desc points into the caller's JSON, and root is
// the object that "." means for this component.
struct PendingFields {
    Component* component;
    const json* desc;
    GameObject* root;
};

// Builds the objects of one source file: call build for each description, then setFields once the
// objects they refer to exist.
struct Builder {
    Scene& scene;
    std::string file;
    std::vector<PendingFields> pending;

    std::string where(const GameObject* o) const { return file + ": " + (o ? o->path() : std::string("?")); }

    // A missing key leaves dst untouched, so the object keeps its default. The null root means "."
    // and "./X" find nothing here; only component fields can use them.
    template <class T> std::string readValue(const json& desc, const char* key, T& dst, GameObject* o) {
        if (!desc.contains(key)) return "";
        LocalRefs none(scene, nullptr);
        auto e = FieldTraits<T>::fromJson(desc[key], dst, none);
        return e.empty() ? "" : where(o) + ": " + key + ": " + e;
    }

    // Creates the object, then its components, then its children, stopping at the first error.
    // Objects made before the error stay in the scene, so cleaning up is left to the caller.
    std::string build(const json& desc, GameObject* parent, const std::string* forcedName, GameObject* root,
                      GameObject** made) {
        if (!desc.is_object()) return file + ": an object description must be a JSON object";
        static const char* known[] = {"name",  "parent", "position", "scale",      "active",  "layer",
                                      "order", "hit",    "anchor",   "components", "children"};
        for (auto& [key, _] : desc.items()) {
            bool ok = false;
            for (const char* k : known)
                ok = ok || key == k;
            if (!ok)
                return file + ": object '" + desc.value("name", std::string("?")) + "': unknown key '" + key +
                       "'";
        }
        std::string name;
        if (forcedName) {
            name = *forcedName;
        } else {
            if (!desc.contains("name") || !desc["name"].is_string() ||
                desc["name"].get<std::string>().empty())
                return file + ": every object needs a non-empty 'name'" +
                       (parent ? " (under " + parent->path() + ")" : std::string());
            name = desc["name"].get<std::string>();
        }
        if (desc.contains("parent")) {
            if (parent || !desc["parent"].is_string())
                return file + ": " + name + ": 'parent' is only for top-level objects";
            // The lookup runs at once, so the parent must have been created earlier: above this
            // object in the same file, or in a fragment built before it.
            parent = scene.findPath(desc["parent"].get<std::string>());
            if (!parent)
                return file + ": " + name + ": unknown parent '" + desc["parent"].get<std::string>() + "'";
        }
        GameObject& o = scene.create(name, parent);
        // Set before anything else can fail, so that the caller can get hold of a half-built tree
        // and discard it.
        if (made) *made = &o;
        // The first object of a description becomes the root for its whole subtree, even when
        // 'parent' hangs it under another object.
        if (!root) root = &o;
        if (auto e = readValue(desc, "position", o.localPosition, &o); !e.empty()) return e;
        if (auto e = readValue(desc, "scale", o.localScale, &o); !e.empty()) return e;
        if (auto e = readValue(desc, "layer", o.layer, &o); !e.empty()) return e;
        if (auto e = readValue(desc, "order", o.order, &o); !e.empty()) return e;
        if (auto e = readValue(desc, "anchor", o.anchor, &o); !e.empty()) return e;
        if (desc.contains("hit")) {
            Rect r;
            if (auto e = readValue(desc, "hit", r, &o); !e.empty()) return e;
            o.hitArea = r;
        }
        bool active = true;
        if (auto e = readValue(desc, "active", active, &o); !e.empty()) return e;
        o.setActive(active);
        if (desc.contains("components")) {
            if (!desc["components"].is_array()) return where(&o) + ": 'components' must be a list";
            for (const json& cdesc : desc["components"]) {
                if (!cdesc.is_object() || !cdesc.contains("type") || !cdesc["type"].is_string())
                    return where(&o) + ": every component needs a 'type'";
                const std::string type = cdesc["type"].get<std::string>();
                const ClassInfo* info = Registry::instance().find(type);
                if (!info) return where(&o) + ": unknown component '" + type + "'";
                // Only the component is created now. Its fields may name objects that come later,
                // so they wait for setFields.
                pending.push_back({o.add(*info), &cdesc, root});
            }
        }
        if (desc.contains("children")) {
            if (!desc["children"].is_array()) return where(&o) + ": 'children' must be a list";
            for (const json& child : desc["children"])
                if (auto e = build(child, &o, nullptr, root, nullptr); !e.empty()) return e;
        }
        return "";
    }

    // Fields are applied in the order the components were queued. A key must be "type", "enabled"
    // or a field its class registers; anything else is an error.
    std::string setFields() {
        for (const PendingFields& p : pending) {
            const ClassInfo& info = *p.component->classInfo();
            LocalRefs refs(scene, p.root);
            for (auto& [key, value] : p.desc->items()) {
                if (key == "type") continue;
                std::string at = where(&p.component->gameObject()) + ": " + info.name + "." + key;
                if (key == "enabled") {
                    if (!value.is_boolean()) return at + ": expected true or false";
                    p.component->enabled = value.get<bool>();
                    continue;
                }
                const FieldInfo* f = info.field(key);
                if (!f) return at + ": unknown field";
                if (auto e = f->set(*p.component, value, refs); !e.empty()) return at + ": " + e;
            }
        }
        // Keeps a second call from applying the same values again, and drops the pointers into the
        // JSON.
        pending.clear();
        return "";
    }
};

} // namespace

std::string SceneData::read(const std::string& path, SceneData& out) {
    // Whatever out held before is gone, even if the read then fails.
    out = SceneData{};
    return readRecursive(path, out, 0);
}

std::string SceneData::parse(const std::string& text, const std::string& name, SceneData& out) {
    out = SceneData{};
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return name + ": not valid JSON";
    if (doc.contains("include")) return name + ": includes need a scene file";
    return merge(doc, name, out);
}

// root is filled in on failure too, and is null only if no object was made. An empty name means
// the description must bring its own.
std::string buildTree(Scene& scene, const nlohmann::json& desc, GameObject* parent, const std::string& name,
                      const std::string& file, GameObject** root) {
    Builder b{scene, file, {}};
    GameObject* made = nullptr;
    std::string e = b.build(desc, parent, name.empty() ? nullptr : &name, nullptr, &made);
    if (root) *root = made;
    if (!e.empty()) return e;
    return b.setFields();
}

std::string buildScene(Scene& scene, const SceneData& data) {
    // Clips and templates go in before any field is set, because LocalRefs looks both up in the
    // scene.
    for (auto& [name, c] : data.clips.items())
        scene.addClip({name, c["length"].get<float>()});
    for (auto& [name, t] : data.templates.items())
        scene.addTemplate({name, t["data"]});

    // All objects first, so references may point anywhere in the scene.
    std::vector<Builder> builders;
    for (const auto& frag : data.fragments) {
        // One builder per fragment, so that errors in the later field pass still name the right
        // file.
        Builder b{scene, frag.file, {}};
        for (const json& desc : frag.objects)
            if (auto e = b.build(desc, nullptr, nullptr, nullptr, nullptr); !e.empty()) return e;
        builders.push_back(std::move(b));
    }
    for (Builder& b : builders)
        if (auto e = b.setFields(); !e.empty()) return e;

    // Templates are checked by building each once and throwing it away
    // before any hook runs, so a broken one stops the game at start.
    for (auto& [name, t] : data.templates.items()) {
        GameObject* root = nullptr;
        std::string e = buildTree(scene, t["data"], nullptr, name + "(Clone)",
                                  t["file"].get<std::string>() + ": template " + name, &root);
        // Discards the trial tree before looking at the error, so a template that failed halfway
        // leaves nothing behind either.
        if (root) scene.discard(*root);
        if (!e.empty()) return e;
    }
    // Comes last, when the fields are set and the trial trees are gone.
    scene.flushCreate();
    return "";
}

} // namespace roadside
