#pragma once
// Draws the 3D scene through one camera: opaque meshes instanced per (mesh, material), then everything
// see-through back to front (sprites, world texts, particles, transparent meshes) through the quad batch.

#include <vector>

#include "engine/Math.hpp"
#include "engine/sdl/Fonts.hpp"
#include "engine/sdl/Icons.hpp"
#include "engine/sdl/MeshCache.hpp"
#include "engine/sdl/MeshShader.hpp"
#include "engine/sdl/QuadBatch.hpp"

namespace engine {
class Scene;
class Camera;
class MeshRenderer;
class SpriteRenderer;
class Text;
class ParticleSystem;
struct Material;
}  // namespace engine

namespace engine::sdl {

class SceneRenderer {
  public:
    SceneRenderer(Atlas& atlas, FontLibrary& fonts, IconLibrary& icons, QuadBatch& batch);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the bound framebuffer (already cleared) of width x height pixels; returns the draw calls.
    int Draw(const Scene& scene, const Camera& camera, int width, int height);

  private:
    struct MeshItem {
        const Material* material;
        const GpuMesh* mesh;
        const MeshRenderer* renderer;
        float depth = 0.0f;
    };
    struct Batch {
        float depth;  // mean of its items
        std::size_t begin, end;
    };
    enum class Kind { Mesh, Sprite, Text, Particles };
    struct SeeThrough {
        int order;    // render queue or sorting order, lower first
        float depth;  // along the view; farther first
        Kind kind;
        const void* item;
        const GpuMesh* mesh;  // Mesh kind only
    };

    void Setup(const Camera& camera, int width, int height);
    void Collect(const Scene& scene);
    int DrawOpaque();
    int DrawSeeThrough();
    int DrawMeshes(const MeshItem* items, std::size_t count, bool blended);
    void AddSprite(const SpriteRenderer& sprite);
    void AddText(const Text& text);
    void AddParticles(const ParticleSystem& system);
    float Depth(Vec3 world) const;
    // Approximate screen pixels covered by `worldSize` at `world`.
    float PixelsFor(float worldSize, Vec3 world) const;

    Atlas& _atlas;
    FontLibrary& _fonts;
    IconLibrary& _icons;
    QuadBatch& _batch;
    MeshCache _meshes;
    MeshShader _shader;
    GLuint _instanceVbo = 0;
    std::size_t _instanceCapacity = 0;
    std::vector<float> _instances;
    std::vector<MeshItem> _opaque;
    std::vector<MeshItem> _ordered;
    std::vector<Batch> _batches;
    std::vector<SeeThrough> _seeThrough;

    Mat4 _viewProj{1.0f};
    Vec3 _cameraPos{0.0f}, _cameraForward{0, 0, 1}, _cameraRight{1, 0, 0}, _cameraUp{0, 1, 0};
    float _pixelsPerUnitAtOne = 1.0f;  // perspective: at distance 1; orthographic: everywhere
    bool _orthographic = false;
    long _frame = 0;
};

}  // namespace engine::sdl
