/*
 * Turns a scene's meshes, sprites, texts and particles into an ordered list of steps and issues
 * the GL calls for them. Prepare derives the camera values, splits visible items into opaque and
 * see-through, and records instance runs and quad segments, entering their hashes in the damage
 * trackers. Cull keeps the instances that touch damaged tiles, Upload sends them, and Execute
 * walks the steps whose layer flag matches its argument; the calls must come in that order. The
 * quad batch is shared and is not cleared, culled or uploaded here, so the caller has to do that
 * around these calls.
 */
#include "engine/gl/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Camera.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Particles.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Scene.hpp"
#include "engine/Text.hpp"
#include "engine/Utf8.hpp"
#include "engine/gl/ParticleQuads.hpp"
#include "engine/gl/TextPainter.hpp"
#include "engine/gl/TileMask.hpp"

namespace engine::gl {

namespace {

// Sixteen matrix floats, then x, y, z scale and a zero that fills up the fifth vec4: 80 bytes an
// instance. PrepareMeshes writes this layout and the attribute loop in DrawRun reads it, so the
// two must change together.
constexpr int kInstanceFloats = 20;  // model matrix, then scale
constexpr float kBevel = 0.1f;
constexpr float kMaxMaterialPixels = 256.0f;
const Float3 kLightDir = glm::normalize(Float3(-0.35f, 1.0f, -0.55f));

bool Visible(const Component* c) {
    return c->IsActiveAndEnabled() && !c->GetGameObject()->IsDestroyed();
}

}  // namespace

SceneRenderer::SceneRenderer(Atlas& atlas, Glyphs& fonts, IconLibrary& icons, QuadBatch& batch)
    : _atlas(atlas), _fonts(fonts), _icons(icons), _batch(batch) {
    glGenBuffers(1, &_instanceVbo);
    _instances.reserve(256 * kInstanceFloats);
    _opaque.reserve(256);
    _bounds.reserve(256);
    _ordered.reserve(256);
    _batches.reserve(32);
    _seeThrough.reserve(256);
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &_instanceVbo);
}

// Has to run before Collect, since Depth and PixelsFor read the position, axes and scale stored
// here.
void SceneRenderer::Setup(const Camera& camera, int width, int height) {
    const Transform* t = camera.GetTransform();
    const Quat rotation = t->Rotation();
    _cameraPos = t->Position();
    _cameraForward = rotation * Float3(0, 0, 1);
    _cameraRight = rotation * Float3(1, 0, 0);
    _cameraUp = rotation * Float3(0, 1, 0);
    const Mat4 world = glm::translate(Mat4(1.0f), _cameraPos) * glm::mat4_cast(rotation);
    // The camera looks along +z; GL's view space looks along -z.
    const Mat4 view = glm::scale(Mat4(1.0f), Float3(1, 1, -1)) * glm::inverse(world);
    _viewProj = camera.ProjectionMatrix() * view;
    _orthographic = camera.orthographic;
    const float h = float(std::max(height, 1));
    // Pixels that one world unit covers at depth 1. At height 1000, an orthographic size of 5
    // gives 1000 / 10 = 100 at any depth; a 90 degree field of view gives 1000 / (2 * tan 45°) =
    // 500, which PixelsFor divides by depth. The clamps keep the divisor above zero.
    _pixelsPerUnitAtOne =
        camera.orthographic
            ? h / (2.0f * std::max(camera.orthographicSize, 1e-4f))
            : h / (2.0f * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f));
    (void)width;
}

// Distance along the view direction, not straight to the camera; it is negative for points behind
// it.
float SceneRenderer::Depth(Float3 world) const {
    return glm::dot(world - _cameraPos, _cameraForward);
}

float SceneRenderer::PixelsFor(float worldSize, Float3 world) const {
    if (_orthographic) return worldSize * _pixelsPerUnitAtOne;
    // The floor of 0.05 keeps objects at or behind the camera from dividing by zero or giving a
    // negative size.
    return worldSize * _pixelsPerUnitAtOne / std::max(Depth(world), 0.05f);
}

// Sorts what is visible into two lists. They hold raw pointers to components, materials and
// meshes, which must stay alive until PrepareMeshes and the Add methods have used them.
void SceneRenderer::Collect(const Scene& scene) {
    _opaque.clear();
    _seeThrough.clear();
    if (const auto* list = scene.FindList<MeshRenderer>()) {
        for (MeshRenderer* r : *list) {
            if (!Visible(r) || !r->sharedMaterial) continue;
            const GpuMesh* mesh = _meshes.Get(r->mesh);
            if (!mesh) continue;
            const Material* m = r->sharedMaterial.get();
            // A material not marked transparent still counts as see-through once its alpha falls
            // below 0.999, so a fading mesh moves to the blended list by itself.
            if (m->transparent || m->color.a < 0.999f)
                _seeThrough.push_back(
                    {m->renderQueue, Depth(r->GetTransform()->Position()), Kind::Mesh, r, mesh});
            else
                _opaque.push_back({m, mesh, r, Depth(r->GetTransform()->Position())});
        }
    }
    if (const auto* list = scene.FindList<SpriteRenderer>()) {
        for (SpriteRenderer* s : *list)
            if (Visible(s) && s->sprite)
                _seeThrough.push_back(
                    {s->sortingOrder, Depth(s->GetTransform()->Position()), Kind::Sprite, s, nullptr});
    }
    // Texts on a RectTransform are left out, as particles on one are below; the others have no
    // sorting field read here and take order 0.
    if (const auto* list = scene.FindList<Text>()) {
        for (Text* t : *list)
            if (Visible(t) && !t->text.empty() && !t->GetGameObject()->GetComponent<RectTransform>())
                _seeThrough.push_back({0, Depth(t->GetTransform()->Position()), Kind::Text, t, nullptr});
    }
    if (const auto* list = scene.FindList<ParticleSystem>()) {
        for (ParticleSystem* p : *list) {
            // Those on UI rectangles are the canvas's, in screen pixels.
            if (!Visible(p) || p->ParticleCount() == 0 || p->GetGameObject()->GetComponent<RectTransform>())
                continue;
            // The ParticleRenderer is optional: without one, or without a material on it, the
            // system is drawn at order 0, but a disabled one hides it.
            const auto* renderer = p->GetGameObject()->GetComponent<ParticleRenderer>();
            if (renderer && !renderer->IsEnabled()) continue;
            const int order =
                renderer && renderer->sharedMaterial ? renderer->sharedMaterial->renderQueue : 0;
            _seeThrough.push_back({order, Depth(p->GetTransform()->Position()), Kind::Particles, p, nullptr});
        }
    }
}

void SceneRenderer::Prepare(const Scene& scene, const Camera& camera, int width, int height,
                            DamageTracker& damage, DamageTracker* layer, Float2 shift) {
    // True on every 64th call. It runs before the scene is collected, so the mesh pointers
    // gathered for this frame are fetched after it.
    if ((++_frame & 63) == 0) _meshes.Collect();
    Setup(camera, width, height);
    Collect(scene);
    Hasher salt;
    // The salt goes into the hash of everything drawn, so a camera change alters them all, even
    // where an object itself stood still. The first value, without the shift, serves meshes in the
    // layer, which do not move with it; the second adds the shift for everything else.
    salt.Floats(glm::value_ptr(_viewProj), 16);
    salt.Floats(&_cameraPos.x, 3);
    _salt = salt.Value();
    // A move in clip space, w times the move in normalised device coordinates.
    const Float2 ndc = shift * Float2(2.0f / float(std::max(width, 1)), 2.0f / float(std::max(height, 1)));
    // Multiplying from the left adds ndc * w to the clip position, and the perspective divide
    // takes the w out again, so every depth moves by the same pixels. A shift of 10 in a width of
    // 1000 is 0.02, as normalised coordinates span 2.
    _shiftedViewProj = glm::translate(Mat4(1.0f), Float3(ndc, 0.0f)) * _viewProj;
    salt.Floats(&shift.x, 2);
    _shiftedSalt = salt.Value();
    _instances.clear();
    _bounds.clear();
    _runs.clear();
    _steps.clear();
    _opaqueBounds = {};
    // Opaque steps are recorded first, so see-through ones are drawn over them and tested against
    // their depth. Only opaque meshes can go to the layer's tracker; see-through items are always
    // entered in the frame's own.
    PrepareOpaque(layer ? *layer : damage, layer != nullptr);
    PrepareSeeThrough(damage);
}

// Instance i has its bounds at _bounds[i], because PrepareMeshes appends to both arrays together.
// Layer runs are tested against the layer's tracker if one is given, and everything else against
// the frame's.
void SceneRenderer::Cull(const DamageTracker& damage, const DamageTracker* layer) {
    _culledInstances.clear();
    _culledRuns.clear();
    for (std::size_t k = 0; k < _runs.size(); ++k) {
        const MeshRun& run = _runs[k];
        const std::size_t first = _culledInstances.size() / kInstanceFloats;
        for (std::size_t i = run.firstInstance; i < run.firstInstance + std::size_t(run.instances); ++i)
            if (run.layer && layer ? layer->TouchesBounds(_bounds[i]) : damage.Touches(_bounds[i]))
                _culledInstances.insert(_culledInstances.end(),
                                        _instances.begin() + std::ptrdiff_t(i * kInstanceFloats),
                                        _instances.begin() + std::ptrdiff_t((i + 1) * kInstanceFloats));
        // Positions count instances, not floats: if 60 floats were already kept, this run starts
        // at 60 / 20 = 3. Runs with no survivors are dropped, and k leads back to the full run for
        // its shader, colour and mesh.
        const std::size_t count = _culledInstances.size() / kInstanceFloats - first;
        if (count > 0) _culledRuns.push_back({k, first, GLsizei(count)});
    }
}

// With nothing kept there are no culled runs either, so DrawRuns never reads the stale buffer.
void SceneRenderer::Upload() {
    if (!_culledInstances.empty())
        StreamArrayBuffer(_instanceVbo, _instanceCapacity, _culledInstances.data(),
                          _culledInstances.size() * sizeof(float));
}

int SceneRenderer::Execute(bool layer) const {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Tiles left alone hold depth 0. Scene depths start at the floor instead, so the depth test
    // rejects whatever falls on those tiles.
    glDepthRangef(kSceneDepthFloor, 1.0f);
    glFrontFace(GL_CW);  // the engine's meshes wind clockwise seen from the front
    int calls = 0;
    for (const Step& step : _steps) {
        if (step.layer != layer) continue;
        if (!step.quads) {
            calls += DrawRuns(step);
            continue;
        }
        glEnable(GL_BLEND);
        // Colours in the batch are already multiplied by alpha, so the source factor is one;
        // GL_SRC_ALPHA would apply alpha twice and darken edges.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through quads are tested against depth but do not write it, so they cannot hide what
        // is blended after them.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        // Marks lie a hair above the faces they sit on; a few depth steps forward keep them from flickering.
        // The offset could carry a steep quad below the depth floor to 0, the depth of the tiles left alone;
        // "less" keeps it out of them and passes all else "less or equal" would, the offset putting every
        // quad strictly in front of the faces it lies on.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -8.0f);
        glDepthFunc(GL_LESS);
        calls += _batch.Draw(step.segment);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The depth mask also governs glClear, so leaving it off would keep a later depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDepthRangef(0.0f, 1.0f);
    return calls;
}

// Turns neighbouring items with the same material and mesh into one instanced run each, all under
// a single step. Items keep their order, so the caller decides both the grouping and the drawing
// order.
void SceneRenderer::PrepareMeshes(const MeshItem* items, std::size_t count, bool blended, bool layer,
                                  DamageTracker& damage) {
    if (count == 0) return;
    Step step{false, layer, blended, _runs.size(), _runs.size(), -1};
    for (std::size_t begin = 0; begin < count;) {
        std::size_t end = begin + 1;
        while (end < count && items[end].material == items[begin].material &&
               items[end].mesh == items[begin].mesh)
            ++end;
        const Material& mat = *items[begin].material;
        const GpuMesh& mesh = *items[begin].mesh;
        const AtlasRegion* tex = nullptr;
        if (!mat.texture.empty()) {
            // Rastered for the largest face on screen: a texture much larger than it is drawn only spreads
            // a software rasteriser's samples over more memory.
            float pixels = 16.0f;
            // The largest scale axis stands for the size of a face, and the result stays within 16
            // to 256 pixels: an instance of scale 2 at 150 pixels a unit asks for 300 and gets
            // 256, while a tiny one still gets 16.
            for (std::size_t i = begin; i < end; ++i) {
                const Transform* t = items[i].renderer->GetTransform();
                const Float3 s = glm::abs(t->LossyScale());
                pixels = std::max(pixels, PixelsFor(std::max({s.x, s.y, s.z}), t->Position()));
            }
            tex = _icons.Get(mat.texture, std::min(pixels, kMaxMaterialPixels));
        }
        // If there is no texture region, page -1 and the shader variant picked with false go
        // together; DrawRun relies on that when it skips binding a texture.
        MeshRun run{layer,
                    &_shader.Get(!mat.unlit, mesh.beveled, tex != nullptr),
                    mat.color,
                    tex ? tex->page : -1,
                    tex ? Float4(tex->uv0, tex->uv1) : Float4(0.0f),
                    mat.doubleSided,
                    &mesh,
                    _instances.size() / kInstanceFloats,
                    GLsizei(end - begin)};
        // Hashes what all instances of the run share, and each instance then continues from that
        // value. Anything new in MeshRun that changes pixels must be added here, or a change of it
        // would not count as damage and old pixels would stay.
        Hasher look(layer ? _salt : _shiftedSalt);
        look.Pointer(run.shader);
        look.Floats(&run.color.r, 4);
        // Adding one maps the untextured page -1 to 0 and keeps it apart from page 0, which
        // becomes 1.
        look.Word(std::uint64_t(run.page + 1));
        look.Floats(&run.uvRect.x, 4);
        // Two flags in one word: double-sided is bit 0 and blended bit 1, so both together give 3.
        look.Word(std::uint64_t(run.doubleSided) | std::uint64_t(blended) << 1);
        look.Pointer(run.mesh);
        const Float3 lo = mesh.boundsMin, hi = mesh.boundsMax;
        for (std::size_t i = begin; i < end; ++i) {
            const Transform* t = items[i].renderer->GetTransform();
            const Mat4& m = t->LocalToWorldMatrix();
            const float* f = glm::value_ptr(m);
            const Float3 s = t->LossyScale();
            _instances.insert(_instances.end(), f, f + 16);
            _instances.insert(_instances.end(), {s.x, s.y, s.z, 0.0f});
            Hasher h(look.Value());
            // Reads back the 20 floats just appended. The pointer is taken after the inserts
            // because they may move the array.
            h.Floats(_instances.data() + _instances.size() - kInstanceFloats, kInstanceFloats);
            // All eight corners of the mesh's box are transformed, since under rotation any of
            // them can be outermost on screen.
            const Float3 corners[8] = {
                Float3(m * Float4(lo.x, lo.y, lo.z, 1)), Float3(m * Float4(hi.x, lo.y, lo.z, 1)),
                Float3(m * Float4(lo.x, hi.y, lo.z, 1)), Float3(m * Float4(hi.x, hi.y, lo.z, 1)),
                Float3(m * Float4(lo.x, lo.y, hi.z, 1)), Float3(m * Float4(hi.x, lo.y, hi.z, 1)),
                Float3(m * Float4(lo.x, hi.y, hi.z, 1)), Float3(m * Float4(hi.x, hi.y, hi.z, 1))};
            const PixelBounds b = damage.AddProjected(ViewProjection(layer), corners, 8, h.Value());
            _bounds.push_back(b);
            // Grows _opaqueBounds to enclose the opaque meshes: x ranges 10..50 and 40..90 become
            // 10..90. Prepare resets it to empty, so the first box replaces it instead of being
            // merged.
            if (!blended) {
                // What lies off the frame needs no pixels.
                const PixelBounds c{std::max(b.x0, 0.0f), std::max(b.y0, 0.0f),
                                    std::min(b.x1, float(damage.Width())),
                                    std::min(b.y1, float(damage.Height()))};
                PixelBounds& o = _opaqueBounds;
                if (!c.Empty())
                    o = o.Empty() ? c
                                  : PixelBounds{std::min(o.x0, c.x0), std::min(o.y0, c.y0),
                                                std::max(o.x1, c.x1), std::max(o.y1, c.y1)};
            }
        }
        _runs.push_back(run);
        begin = end;
    }
    step.end = _runs.size();
    _steps.push_back(step);
}

int SceneRenderer::DrawRuns(const Step& step) const {
    if (step.first == step.end) return 0;
    glActiveTexture(GL_TEXTURE0);
    // Both branches set blend and depth writes in full, because a quad step before this one leaves
    // blending on and depth writes off.
    if (step.blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    int calls = 0;
    // Starts at null in each step, since quad steps in between switch to the batch's own program.
    const MeshProgram* program = nullptr;
    // Culled runs are in run order, so this step's lie together.
    auto c = std::lower_bound(_culledRuns.begin(), _culledRuns.end(), step.first,
                              [](const CulledRun& r, std::size_t run) { return r.run < run; });
    for (; c != _culledRuns.end() && c->run < step.end; ++c) {
        DrawRun(_runs[c->run], c->firstInstance, c->instances, program);
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

void SceneRenderer::DrawRun(const MeshRun& run, std::size_t firstInstance, GLsizei instances,
                            const MeshProgram*& program) const {
    if (run.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    const MeshProgram& shader = *run.shader;
    // Values that stay the same through a step are set once per program. The matrix may be among
    // them because all runs of a step share one layer flag; colour, bevel and uv rectangle are set
    // again for each run that needs them.
    if (&shader != program) {
        program = &shader;
        glUseProgram(shader.program.Id());
        glUniformMatrix4fv(shader.viewProj, 1, GL_FALSE, glm::value_ptr(ViewProjection(run.layer)));
        glUniform3fv(shader.lightDir, 1, glm::value_ptr(kLightDir));
        glUniform3fv(shader.cameraPos, 1, glm::value_ptr(_cameraPos));
        glUniform1i(shader.texture, 0);
    }
    glUniform4fv(shader.color, 1, glm::value_ptr(run.color));
    glUniform1f(shader.bevel, kBevel);
    if (run.page >= 0) {
        glBindTexture(GL_TEXTURE_2D, _atlas.Texture(run.page));
        glUniform4fv(shader.uvRect, 1, glm::value_ptr(run.uvRect));
    }
    glBindVertexArray(run.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // OpenGL ES 3.0 has no draw call with a base instance, so the attributes are pointed at the
    // run's first instance instead. For firstInstance 3 the base is 3 * 20 * 4 = 240 bytes, and
    // the scale, at c = 4, lies at 240 + 64 = 304.
    const std::size_t base = firstInstance * kInstanceFloats * sizeof(float);
    for (int c = 0; c < 5; ++c) {
        const GLuint location = GLuint(3 + c);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                              reinterpret_cast<void*>(base + std::size_t(c) * 4 * sizeof(float)));
        // A divisor of 1 advances these attributes once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount, GL_UNSIGNED_INT, nullptr, instances);
}

void SceneRenderer::PrepareOpaque(DamageTracker& damage, bool layer) {
    // Comparing addresses serves only to bring equal material and mesh pairs together; the order
    // for drawing comes from the depth sort below.
    std::sort(_opaque.begin(), _opaque.end(), [](const MeshItem& a, const MeshItem& b) {
        return a.material != b.material ? a.material < b.material : a.mesh < b.mesh;
    });
    // Nearest batches first: the cubes then hide most of the tiles under them from the depth test, which
    // saves a software rasteriser most of their pixels.
    _batches.clear();
    for (std::size_t begin = 0; begin < _opaque.size();) {
        std::size_t end = begin;
        float sum = 0.0f;
        while (end < _opaque.size() && _opaque[end].material == _opaque[begin].material &&
               _opaque[end].mesh == _opaque[begin].mesh)
            sum += _opaque[end++].depth;
        // A batch is placed by its average depth: items at 4 and 8 count as 6. The inner loop
        // takes at least one item, so the divisor is never zero.
        _batches.push_back({sum / float(end - begin), begin, end});
        begin = end;
    }
    std::stable_sort(_batches.begin(), _batches.end(),
                     [](const Batch& a, const Batch& b) { return a.depth < b.depth; });
    // Copies the batches out whole, so PrepareMeshes finds the same groups again and makes one run
    // of each.
    _ordered.clear();
    for (const Batch& b : _batches)
        _ordered.insert(_ordered.end(), _opaque.begin() + std::ptrdiff_t(b.begin),
                        _opaque.begin() + std::ptrdiff_t(b.end));
    PrepareMeshes(_ordered.data(), _ordered.size(), false, layer, damage);
}

// Closes the quads gathered so far into a segment and a step of their own. With none waiting it
// adds no step, so it can be called before every mesh.
void SceneRenderer::CloseQuads(DamageTracker& damage) {
    const int segment = _batch.EndSegment(_shiftedViewProj);
    if (segment < 0) return;
    _batch.Survey(segment, damage, _shiftedSalt);
    _steps.push_back({true, false, true, 0, 0, segment});
}

void SceneRenderer::PrepareSeeThrough(DamageTracker& damage) {
    std::sort(_seeThrough.begin(), _seeThrough.end(), [](const SeeThrough& a, const SeeThrough& b) {
        // Lower orders are drawn first and, within an order, the farthest first, as blending
        // needs: depth 9 goes before depth 3. The address settles exact ties, so two items at
        // equal depth do not swap places between frames.
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.item < b.item;
    });
    for (const SeeThrough& s : _seeThrough) {
        switch (s.kind) {
            case Kind::Mesh: {
                // Quads sorted before this mesh must become a step before it does. Sprite, text,
                // mesh, sprite thus gives three steps: one segment for the first two, the mesh,
                // and another segment.
                CloseQuads(damage);
                const auto* r = static_cast<const MeshRenderer*>(s.item);
                // A local item is enough, because the run copies the colour and keeps pointers
                // only to the shader and the mesh.
                const MeshItem item{r->sharedMaterial.get(), s.mesh, r};
                PrepareMeshes(&item, 1, true, false, damage);
                break;
            }
            case Kind::Sprite:
                AddSprite(*static_cast<const SpriteRenderer*>(s.item));
                break;
            case Kind::Text:
                AddText(*static_cast<const Text*>(s.item));
                break;
            case Kind::Particles:
                AddParticles(*static_cast<const ParticleSystem*>(s.item));
                break;
        }
    }
    // Quads after the last mesh are still open here and would have no step to draw them.
    CloseQuads(damage);
}

void SceneRenderer::AddSprite(const SpriteRenderer& r) {
    const Sprite& sprite = *r.sprite;
    // A missing pixels-per-unit counts as 100, and a sprite without a rectangle is one unit
    // square. A 200 x 100 rectangle at 100 with pivot (0.5, 0.5) is 2 x 1 units and spans -1..1 by
    // -0.5..0.5.
    const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
    const Float2 size = sprite.rect.width > 0.0f && sprite.rect.height > 0.0f
                            ? Float2(sprite.rect.width, sprite.rect.height) / ppu
                            : Float2(1.0f);
    const Float2 lo = -sprite.pivot * size, hi = (Float2(1.0f) - sprite.pivot) * size;
    const Mat4& m = r.GetTransform()->LocalToWorldMatrix();
    const auto at = [&](float x, float y) { return Float3(m * Float4(x, y, 0.0f, 1.0f)); };
    const Float3 corners[4] = {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
    // Measured between transformed corners, so the object's scale counts towards the resolution
    // asked for; the longer edge decides.
    const float extent = std::max(glm::length(corners[3] - corners[0]), glm::length(corners[1] - corners[0]));
    const SpriteImage image = ResolveSprite(_icons, sprite, PixelsFor(extent, r.GetTransform()->Position()));
    Color color = r.color;
    if (r.sharedMaterial) color *= r.sharedMaterial->color;
    if (image.region) {
        const Float2 uvs[4] = {image.At({0, 0}), image.At({0, 1}), image.At({1, 1}), image.At({1, 0})};
        _batch.Quad(image.region->page, corners, uvs, color);
    } else {
        // Without an image all four corners use one point of the atlas's white region, which
        // leaves a quad in the plain tint.
        const Float2 w = _atlas.White().uv0;
        const Float2 uvs[4] = {w, w, w, w};
        _batch.Quad(_atlas.White().page, corners, uvs, color);
    }
}

void SceneRenderer::AddText(const Text& text) {
    const int font = _fonts.FontIndex(text.fontName);
    if (font < 0 || text.fontSize <= 0) return;
    // fontSize pixels are fontSize / 100 units of the object's x-y plane.
    const float size = float(text.fontSize) / 100.0f;
    const Mat4& m = text.GetTransform()->LocalToWorldMatrix();
    // The matrix columns keep the object's scale, so right and up are not unit vectors; hence size
    // is multiplied by the length of up for the pixel size below.
    const Float3 right(m[0]), up(m[1]), origin(m[3]);
    const std::string_view s = text.text;
    const float lineHeight = _fonts.LineHeight(text.fontName, text.fontSize) / 100.0f;
    // Each newline adds a line, so a text ending in one has an empty last line. The count must
    // match the splitting below: one turn more would call substr with a start past the end, which
    // throws.
    int lines = 1;
    for (char c : s)
        lines += c == '\n';
    const int a = int(text.alignment);
    // Alignment is read as three rows of three columns: 5 gives column 2 and row 1, so lines end
    // at the origin and the block is centred on it vertically.
    const int column = a % 3, row = a / 3;
    const float blockHeight = lineHeight * float(lines);
    // Height of the block's upper edge over the origin. Three lines of 0.5 make 1.5: row 0 hangs
    // below the origin, row 1 starts at 0.75, and row 2 starts at 1.5 and ends at the origin.
    const float top = row == 0 ? 0.0f : row == 1 ? blockHeight * 0.5f : blockHeight;
    TextPlacement at;
    at.right = right;
    at.up = up;
    at.size = size;
    at.screenPixels = PixelsFor(size * glm::length(up), origin);
    std::size_t start = 0;
    for (int line = 0; line < lines; ++line) {
        std::size_t stop = s.find('\n', start);
        if (stop == std::string_view::npos) stop = s.size();
        const std::string_view part = s.substr(start, stop - start);
        const float width = _fonts.Width(part, text.fontName, text.fontSize) / 100.0f;
        // Each line is shifted by its own width, so centred and right-aligned lines of different
        // lengths line up properly.
        const float x = column == 0 ? 0.0f : column == 1 ? -width * 0.5f : -width;
        at.top = origin + right * x + up * (top - lineHeight * float(line));
        PaintTextLine(_batch, _fonts, font, part, at, text.color, text.effects);
        start = stop + 1;
    }
}

void SceneRenderer::AddParticles(const ParticleSystem& system) {
    // Uses the camera axes from Setup, so the quads depend on this frame's camera, and lends
    // PixelsFor to the helper for sizes on screen.
    AddParticleQuads(_batch, _icons, _atlas, system, _cameraRight, _cameraUp,
                     [this](float size, Float3 at) { return PixelsFor(size, at); });
}

}  // namespace engine::gl
