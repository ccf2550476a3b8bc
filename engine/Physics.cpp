/*
 * Finds the nearest box collider along a ray in two passes: a bounding-sphere test over flat
 * arrays, then an exact box test in each candidate's local space. A collider's _registryIndex is
 * its slot in all the parallel arrays, and adding or removing must keep them aligned. Changes only
 * mark a collider dirty; Raycast calls Sync first, so spheres are recomputed once per cast at
 * most, however often an object moved. The static Physics calls forward to the current engine's
 * world.
 */
#include "engine/Physics.hpp"

#include <cmath>
#include <cstring>

#include "engine/BoxCollider.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"

namespace engine {

namespace {

// Slab test of a ray against the box [lo, hi] in the box's space; t is in the ray's parameter.
bool IntersectBox(Float3 o, Float3 d, Float3 lo, Float3 hi, float& tEnter, int& enterAxis, float& enterSign) {
    // Each axis narrows the span [tMin, tMax] in which the ray is between that axis's two faces;
    // an empty span is a miss. From z = -5 along +z, a box from -0.5 to 0.5 gives 4.5 to 5.5,
    // entered through the low face.
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    enterAxis = -1;
    enterSign = 0.0f;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to the faces is either outside them for good or not limited by this axis;
        // dividing by a near-zero component is avoided.
        if (std::abs(d[a]) < 1e-12f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return false;
            continue;
        }
        const float inv = 1.0f / d[a];
        float t0 = (lo[a] - o[a]) * inv;
        float t1 = (hi[a] - o[a]) * inv;
        float sign = -1.0f;  // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tMin) {
            tMin = t0;
            enterAxis = a;
            enterSign = sign;
        }
        if (t1 < tMax) tMax = t1;
        if (tMin > tMax) return false;
    }
    // Origin inside (tMin < 0) is not a hit; a box entirely behind the origin neither.
    if (tMin < 0.0f || enterAxis < 0) return false;
    tEnter = tMin;
    return true;
}

}  // namespace

void PhysicsWorld::Add(BoxCollider* collider) {
    // The index must be set before MarkDirty, which ignores unregistered colliders. The zeros
    // pushed here are placeholders until the next Sync.
    collider->_registryIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(collider);
    _cx.push_back(0.0f);
    _cy.push_back(0.0f);
    _cz.push_back(0.0f);
    _radius.push_back(0.0f);
    _near.push_back(0);
    MarkDirty(collider);
}

void PhysicsWorld::Remove(BoxCollider* collider) {
    const std::size_t i = static_cast<std::size_t>(collider->_registryIndex);
    // Removing a collider that is not registered here does nothing.
    if (collider->_registryIndex < 0 || i >= _colliders.size() || _colliders[i] != collider) return;
    const std::size_t last = _colliders.size() - 1;
    if (i != last) {
        // The last collider fills the gap, so removal moves just one entry, but array order is not
        // kept. _near needs no copy, as each cast rewrites it.
        _colliders[i] = _colliders[last];
        _colliders[i]->_registryIndex = static_cast<int>(i);
        _cx[i] = _cx[last];
        _cy[i] = _cy[last];
        _cz[i] = _cz[last];
        _radius[i] = _radius[last];
    }
    _colliders.pop_back();
    _cx.pop_back();
    _cy.pop_back();
    _cz.pop_back();
    _radius.pop_back();
    _near.pop_back();
    collider->_registryIndex = -1;
    // Entries of the dirty list are indices; rebuild from the flags, which stay with the colliders.
    if (collider->_boundsDirty || !_dirty.empty()) {
        // If the flag stayed set, MarkDirty would return early when this collider is added again,
        // and its sphere would never be computed.
        collider->_boundsDirty = false;
        _dirty.clear();
        for (std::size_t k = 0; k < _colliders.size(); ++k) {
            if (_colliders[k]->_boundsDirty) _dirty.push_back(static_cast<std::uint32_t>(k));
        }
    }
}

void PhysicsWorld::MarkDirty(BoxCollider* collider) {
    // The flag keeps a collider from being listed twice.
    if (collider->_boundsDirty || collider->_registryIndex < 0) return;
    collider->_boundsDirty = true;
    _dirty.push_back(static_cast<std::uint32_t>(collider->_registryIndex));
}

void PhysicsWorld::UpdateBounds(std::size_t i) {
    BoxCollider* c = _colliders[i];
    const Mat4& m = c->GetTransform()->LocalToWorldMatrix();
    const Float3 center = Float3(m * Float4(c->_center, 1.0f));
    const Float3 half = glm::abs(c->_size) * 0.5f;
    // The matrix column lengths are the scale along each local axis. A box of size 1 scaled by 2
    // has extent (1, 1, 1) and radius 1.732.
    const Float3 extent(glm::length(Float3(m[0])) * half.x, glm::length(Float3(m[1])) * half.y,
                        glm::length(Float3(m[2])) * half.z);
    _cx[i] = center.x;
    _cy[i] = center.y;
    _cz[i] = center.z;
    const float r = glm::length(extent);
    // Non-finite placement can never be hit.
    _radius[i] = std::isfinite(r) && std::isfinite(center.x + center.y + center.z) ? r : -1.0f;
    c->_boundsDirty = false;
}

void PhysicsWorld::Sync() {
    for (std::uint32_t i : _dirty) {
        if (i < _colliders.size() && _colliders[i]->_boundsDirty) UpdateBounds(i);
    }
    _dirty.clear();
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    Sync();
    const Float3 o = ray.origin;
    const Float3 d = ray.direction;
    // One infinite or NaN component makes the sum non-finite, so a single test covers all six. On
    // any false return, hit is left as it was.
    if (!std::isfinite(o.x + o.y + o.z + d.x + d.y + d.z)) return false;
    const std::uint32_t mask = static_cast<std::uint32_t>(layerMask);
    const std::size_t n = _colliders.size();
    // Pass 1, branch-free so it vectorises: does the ray pass through the bounding sphere, not wholly behind
    // the origin?
    {
        const float* cx = _cx.data();
        const float* cy = _cy.data();
        const float* cz = _cz.data();
        const float* rad = _radius.data();
        std::uint8_t* near = _near.data();
        for (std::size_t i = 0; i < n; ++i) {
            const float px = cx[i] - o.x, py = cy[i] - o.y, pz = cz[i] - o.z;
            const float along = px * d.x + py * d.y + pz * d.z;
            // Squared distance from the centre to the ray's line, which takes d to have length 1.
            // A centre 4 ahead and 3 aside gives 25 - 16 = 9.
            const float dist2 = px * px + py * py + pz * pz - along * along;
            const float r = rad[i];
            // The last term is needed for the radius -1 that marks unusable bounds, since r * r
            // would turn it into 1.
            near[i] = (dist2 <= r * r) & (along + r >= 0.0f) & (r >= 0.0f);
        }
    }
    // Pass 2: exact tests on the few candidates, skipping eight misses at a time.
    float best = maxDistance;
    bool found = false;
    const std::uint8_t* near = _near.data();
    for (std::size_t i = 0; i < n; ++i) {
        if ((i & 7) == 0 && i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, near + i, sizeof word);
            if (word == 0) {
                // The loop's own ++i adds the eighth step, so from 8 it goes to 16. A tail shorter
                // than eight is checked one by one.
                i += 7;
                continue;
            }
        }
        if (!near[i]) continue;
        {
            const float px = _cx[i] - o.x, py = _cy[i] - o.y, pz = _cz[i] - o.z;
            // No point of the sphere is nearer along the ray than this, so the box cannot beat the
            // best hit so far.
            if (px * d.x + py * d.y + pz * d.z - _radius[i] > best) continue;
        }
        BoxCollider* c = _colliders[i];
        GameObject* go = c->GetGameObject();
        // Disabled and inactive colliders stay registered and are filtered at cast time, so
        // toggling them needs no change to the arrays.
        if (!c->IsEnabled() || !go->ActiveInHierarchy() || go->IsDestroyed()) continue;
        if (!(mask & (1u << go->Layer()))) continue;

        const Mat4& inv = c->GetTransform()->WorldToLocalMatrix();
        const Float3 lo = Float3(inv * Float4(o, 1.0f));
        // Left unnormalised on purpose, so t stays the distance along the world ray. With scale 2
        // and the origin 5 away, 2.5 becomes the local distance, 0.5 the local direction, and t =
        // (2.5 - 0.5) / 0.5 = 4.
        const Float3 ld = Float3(inv * Float4(d, 0.0f));
        const Float3 half = glm::abs(c->_size) * 0.5f;
        float t;
        int axis;
        float sign;
        if (!IntersectBox(lo, ld, c->_center - half, c->_center + half, t, axis, sign)) continue;
        // A hit exactly at maxDistance counts; between equal distances the earlier array slot
        // wins.
        if (t > best || (found && t == best)) continue;
        best = t;
        found = true;
        Float3 localNormal(0.0f);
        localNormal[axis] = sign;
        // Normals transform by the inverse transpose, which keeps them perpendicular to the face
        // under uneven scale; inv is already the inverse.
        const Float3 n3 = glm::transpose(glm::mat3(inv)) * localNormal;
        hit.collider = c;
        hit.gameObject = go;
        hit.transform = go->GetTransform();
        hit.distance = t;
        hit.point = ray.GetPoint(t);
        hit.normal = glm::length(n3) > 0.0f ? glm::normalize(n3) : localNormal;
    }
    return found;
}

// With three arguments the last one is the layer mask; limiting the distance takes the
// four-argument form.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, int layerMask) {
    return Engine::Current().GetPhysics().Raycast(ray, hit, std::numeric_limits<float>::infinity(),
                                                  layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Engine::Current().GetPhysics().Raycast(ray, hit, maxDistance, layerMask);
}

}  // namespace engine
