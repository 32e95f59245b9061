#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pv {

class Engine;
class GameObject;
class Transform;

/// A loaded scene: it owns its objects (top-level ones in hierarchy order) and its templates, which
/// are spawnable copies that are never part of the hierarchy.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    void SetIdentity(std::string name, int buildIndex) {
        name_ = std::move(name);
        buildIndex_ = buildIndex;
    }

    std::span<Transform* const> Roots() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }
    std::span<const std::unique_ptr<GameObject>> Templates() const { return templates_; }
    /// A template by its name, or null.
    GameObject* FindTemplate(std::string_view name) const;

    /// Takes ownership of an object; templates go to the template list.
    GameObject& Adopt(std::unique_ptr<GameObject> object);
    /// Gives up ownership of an object (to destroy it or move it to another scene).
    std::unique_ptr<GameObject> Release(GameObject& object);

private:
    friend class Engine;
    void AddRoot(Transform& t);
    void RemoveRoot(Transform& t);
    /// Release for an object already taken out of the hierarchy (a destroyed subtree).
    std::unique_ptr<GameObject> ReleaseDetached(GameObject& object);
    /// Frees every object and template of a scene whose objects have been torn down.
    void FreeAll();

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<Transform*> roots_;
};

} // namespace pv
