#pragma once
// The resource store: view templates, meshes, materials, sprites and audio clips by name, and the static
// Resources facade.
//
// A template is a factory: Instantiate creates an empty root object named after the template (under the
// given parent, at local identity) and runs the factory on it to add components and children. Each
// Instantiate therefore builds a fresh, independent hierarchy; shared assets (meshes, materials, sprites,
// clips) are referenced, never copied.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Audio.hpp"
#include "engine/Material.hpp"
#include "engine/Mesh.hpp"
#include "engine/Sprite.hpp"

namespace engine {

class GameObject;
class Transform;
class Engine;

using TemplateFactory = std::function<void(GameObject& root)>;

// Named assets of the running game. Lookups of unknown names throw std::out_of_range naming them;
// Find* variants return null instead.
class ResourceStore {
  public:
    explicit ResourceStore(Engine& engine);

    // Registers or replaces a template.
    void RegisterTemplate(const std::string& name, TemplateFactory factory);
    bool HasTemplate(const std::string& name) const { return _templates.count(name) > 0; }
    GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);

    // Built in: "Cube", "Quad", "Plane".
    void AddMesh(const std::string& name, Mesh mesh);
    std::shared_ptr<const Mesh> GetMesh(const std::string& name) const;

    void AddMaterial(MaterialPtr material);  // under material->name
    MaterialPtr GetMaterial(const std::string& name) const;
    MaterialPtr FindMaterial(const std::string& name) const;

    void AddSprite(Sprite sprite);  // under sprite.name
    SpritePtr GetSprite(const std::string& name) const;
    SpritePtr FindSprite(const std::string& name) const;

    void AddClip(AudioClip clip);  // under clip.name
    AudioClipPtr GetClip(const std::string& name) const;

  private:
    Engine& _engine;
    std::map<std::string, TemplateFactory> _templates;
    std::map<std::string, std::shared_ptr<const Mesh>> _meshes;
    std::map<std::string, MaterialPtr> _materials;
    std::map<std::string, SpritePtr> _sprites;
    std::map<std::string, AudioClipPtr> _clips;
};

// Static access to the current engine's resource store.
class Resources {
  public:
    static void RegisterTemplate(const std::string& name, TemplateFactory factory);
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    static bool HasTemplate(const std::string& name);
    static std::shared_ptr<const Mesh> GetMesh(const std::string& name);
    static MaterialPtr GetMaterial(const std::string& name);
    static SpritePtr GetSprite(const std::string& name);
    static AudioClipPtr GetClip(const std::string& name);
};

}  // namespace engine
