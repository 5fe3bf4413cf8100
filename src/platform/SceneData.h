#pragma once
// The scene file and its includes, read and merged but not yet built:
// objects (in file order), templates and clips. Building checks every name
// against the component registry and the scene itself.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace roadside {

class Scene;
class GameObject;

struct SceneData {
    struct Fragment {
        std::string file;
        nlohmann::json objects = nlohmann::json::array();
    };
    std::vector<Fragment> fragments;
    // Template name -> {"file": ..., "data": object description}.
    nlohmann::json templates = nlohmann::json::object();
    // Clip name -> {"length": seconds, ...}.
    nlohmann::json clips = nlohmann::json::object();

    // Reads a scene file and the files its "include" list names (relative
    // to it). Returns "" or an error naming the file.
    static std::string read(const std::string& path, SceneData& out);
    // Same for a scene given as JSON text (fixtures); includes are refused.
    static std::string parse(const std::string& text, const std::string& name, SceneData& out);
};

// Builds a scene from its data: every object, then every field value and
// reference, then the creation hooks. Returns "" or the first error, naming
// the file, the object path and the field.
std::string buildScene(Scene& scene, const SceneData& data);

// Builds one object tree from a description (templates and tests use this).
// `file` names the source in errors. Creation hooks are not run.
std::string buildTree(Scene& scene, const nlohmann::json& desc, GameObject* parent, const std::string& name,
                      const std::string& file, GameObject** root);

} // namespace roadside
