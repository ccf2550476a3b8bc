#pragma once
// Draws the 3D scene through one camera: opaque meshes instanced per (mesh, material), then everything
// see-through back to front (sprites, world texts, particles, transparent meshes) through the quad batch.
// A frame is prepared (what to draw, folded into the damage tiles), culled to the tiles it redraws,
// uploaded and executed once. The opaque meshes may go to a layer of their own (SceneLayer), drawn at
// rest, while the rest is drawn moved by the camera's shake.

#include <vector>

#include "engine/Math.hpp"
#include "engine/gl/Damage.hpp"
#include "engine/gl/Glyphs.hpp"
#include "engine/gl/Icons.hpp"
#include "engine/gl/MeshCache.hpp"
#include "engine/gl/MeshShader.hpp"
#include "engine/gl/QuadBatch.hpp"

namespace engine {
class Scene;
class Camera;
class MeshRenderer;
class SpriteRenderer;
class Text;
class ParticleSystem;
struct Material;
}  // namespace engine

namespace engine::gl {

class SceneRenderer {
  public:
    SceneRenderer(Atlas& atlas, Glyphs& fonts, IconLibrary& icons, QuadBatch& batch);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Works out the frame of width x height pixels: collects and orders what is drawn, fills the quad
    // batch's segments and adds every item to `damage`, moved by `shift` pixels. With a `layer` tracker the
    // opaque meshes are added to that instead, at rest.
    void Prepare(const Scene& scene, const Camera& camera, int width, int height, DamageTracker& damage,
                 DamageTracker* layer, Float2 shift);
    // Frame pixels the opaque meshes may reach, at rest.
    const PixelBounds& OpaqueBounds() const { return _opaqueBounds; }
    // Keeps only the instances that reach a tile `damage` redraws (all of them in a whole frame), and of
    // the layer's, those within the rectangle `layer` redraws.
    void Cull(const DamageTracker& damage, const DamageTracker* layer);
    // Sends the prepared instances; once, after Cull and before any Execute.
    void Upload();
    // Draws the prepared frame into the bound framebuffer, readied by the caller (cleared, or masked by a
    // TileMask), after the quad batch was uploaded: the layer's meshes, or all the rest. Returns draw calls.
    int Execute(bool layer) const;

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
    // One instanced draw of a prepared frame.
    struct MeshRun {
        bool layer;  // drawn at rest into the layer
        const MeshProgram* shader;
        Color color;
        int page;  // atlas page of the material's texture; -1: none
        Float4 uvRect;
        bool doubleSided;
        const GpuMesh* mesh;
        std::size_t firstInstance;
        GLsizei instances;
    };
    // A prepared frame in draw order: instanced mesh runs, or a segment of the quad batch.
    struct Step {
        bool quads;
        bool layer;              // drawn at rest into the layer
        bool blended;            // mesh runs: see-through
        std::size_t first, end;  // mesh runs
        int segment;             // quads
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
    void PrepareOpaque(DamageTracker& damage, bool layer);
    void PrepareSeeThrough(DamageTracker& damage);
    void PrepareMeshes(const MeshItem* items, std::size_t count, bool blended, bool layer,
                       DamageTracker& damage);
    void CloseQuads(DamageTracker& damage);
    int DrawRuns(const Step& step) const;
    void DrawRun(const MeshRun& run, std::size_t firstInstance, GLsizei instances,
                 const MeshProgram*& program) const;
    const Mat4& ViewProjection(bool layer) const { return layer ? _viewProj : _shiftedViewProj; }
    void AddSprite(const SpriteRenderer& sprite);
    void AddText(const Text& text);
    void AddParticles(const ParticleSystem& system);
    float Depth(Float3 world) const;
    // Approximate screen pixels covered by `worldSize` at `world`.
    float PixelsFor(float worldSize, Float3 world) const;

    Atlas& _atlas;
    Glyphs& _fonts;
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
    std::vector<MeshRun> _runs;
    std::vector<Step> _steps;
    std::vector<PixelBounds> _bounds;  // per instance
    struct CulledRun {
        std::size_t run, firstInstance;
        GLsizei instances;
    };
    std::vector<float> _culledInstances;
    std::vector<CulledRun> _culledRuns;
    // The camera's part of every item's hash, at rest and moved.
    std::uint64_t _salt = 0, _shiftedSalt = 0;
    PixelBounds _opaqueBounds;

    Mat4 _viewProj{1.0f}, _shiftedViewProj{1.0f};
    Float3 _cameraPos{0.0f}, _cameraForward{0, 0, 1}, _cameraRight{1, 0, 0}, _cameraUp{0, 1, 0};
    float _pixelsPerUnitAtOne = 1.0f;  // perspective: at distance 1; orthographic: everywhere
    bool _orthographic = false;
    long _frame = 0;
};

}  // namespace engine::gl
