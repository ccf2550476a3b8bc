/*
 * Keeps templates and shared assets in one map per kind, keyed by name, and builds object
 * hierarchies from the templates. Get* calls go through Lookup, which throws on an unknown name,
 * and Find* calls through FindOrNull. Meshes, sprites and clips are held by shared pointers to
 * const, so replacing an entry leaves earlier holders with the old asset. The static Resources
 * calls forward to the store of the current engine.
 */
#include "engine/Resources.hpp"

#include <stdexcept>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"

namespace engine {

namespace {

// `kind` only words the error: a missing mesh "Ball" throws with the text Unknown mesh: "Ball".
// The result refers into the map, and the Get* methods copy the pointer out.
template <class Map>
const typename Map::mapped_type& Lookup(const Map& map, const std::string& name, const char* kind) {
    auto it = map.find(name);
    if (it == map.end()) throw std::out_of_range(std::string("Unknown ") + kind + ": \"" + name + "\"");
    return it->second;
}

// Fits only maps whose values can be made from nullptr, since that is what a miss returns.
template <class Map>
auto FindOrNull(const Map& map, const std::string& name) -> typename Map::mapped_type {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

ResourceStore::ResourceStore(Engine& engine) : _engine(engine) {
    AddMesh("Cube", Mesh::Cube());
    AddMesh("Quad", Mesh::Quad());
    AddMesh("Plane", Mesh::Plane());
}

void ResourceStore::RegisterTemplate(const std::string& name, TemplateFactory factory) {
    // Rejected here, at the faulty registration; an empty std::function would otherwise throw only
    // once Instantiate calls it.
    if (!factory) throw std::invalid_argument("RegisterTemplate: empty factory for \"" + name + "\"");
    _templates[name] = std::move(factory);
}

GameObject* ResourceStore::Instantiate(const std::string& name, Transform* parent) {
    // A std::map does not move its entries, so this reference holds while the factory registers or
    // instantiates templates of other names.
    const TemplateFactory& factory = Lookup(_templates, name, "template");
    GameObject* root = _engine.GetScene().Create(name, parent);
    try {
        factory(*root);
    } catch (...) {
        // A factory that throws part-way leaves a half-built hierarchy, so its root is marked
        // destroyed and queued before the error reaches the caller.
        _engine.GetScene().Destroy(root);
        throw;
    }
    return root;
}

void ResourceStore::AddMesh(const std::string& name, Mesh mesh) {
    // Overwrites any name the mesh came with, so that it matches its key.
    mesh.name = name;
    _meshes[name] = std::make_shared<const Mesh>(std::move(mesh));
}

std::shared_ptr<const Mesh> ResourceStore::GetMesh(const std::string& name) const {
    return Lookup(_meshes, name, "mesh");
}

void ResourceStore::AddMaterial(MaterialPtr material) {
    if (!material) throw std::invalid_argument("AddMaterial: null material");
    _materials[material->name] = std::move(material);
}

MaterialPtr ResourceStore::GetMaterial(const std::string& name) const {
    return Lookup(_materials, name, "material");
}
MaterialPtr ResourceStore::FindMaterial(const std::string& name) const {
    return FindOrNull(_materials, name);
}

void ResourceStore::AddSprite(Sprite sprite) {
    // Copied before the move below, which may leave sprite.name empty; the right side of the
    // assignment is evaluated before the key.
    std::string name = sprite.name;
    _sprites[name] = std::make_shared<const Sprite>(std::move(sprite));
}

SpritePtr ResourceStore::GetSprite(const std::string& name) const {
    return Lookup(_sprites, name, "sprite");
}
SpritePtr ResourceStore::FindSprite(const std::string& name) const {
    return FindOrNull(_sprites, name);
}

void ResourceStore::AddClip(AudioClip clip) {
    // Copied first for the same reason as in AddSprite.
    std::string name = clip.name;
    _clips[name] = std::make_shared<const AudioClip>(std::move(clip));
}

AudioClipPtr ResourceStore::GetClip(const std::string& name) const {
    return Lookup(_clips, name, "audio clip");
}

void Resources::RegisterTemplate(const std::string& name, TemplateFactory factory) {
    Engine::Current().GetResources().RegisterTemplate(name, std::move(factory));
}
GameObject* Resources::Instantiate(const std::string& name, Transform* parent) {
    return Engine::Current().GetResources().Instantiate(name, parent);
}
bool Resources::HasTemplate(const std::string& name) {
    return Engine::Current().GetResources().HasTemplate(name);
}
std::shared_ptr<const Mesh> Resources::GetMesh(const std::string& name) {
    return Engine::Current().GetResources().GetMesh(name);
}
MaterialPtr Resources::GetMaterial(const std::string& name) {
    return Engine::Current().GetResources().GetMaterial(name);
}
SpritePtr Resources::GetSprite(const std::string& name) {
    return Engine::Current().GetResources().GetSprite(name);
}
AudioClipPtr Resources::GetClip(const std::string& name) {
    return Engine::Current().GetResources().GetClip(name);
}

}  // namespace engine
