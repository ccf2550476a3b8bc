/*
 * Builds GPU copies of meshes on demand and keys them by the mesh's address, with a weak pointer
 * to tell whether that mesh still lives. Get returns the stored upload or builds a new one, and
 * Collect frees those whose mesh has expired. Deleting and uploading both need the GL context
 * current, the destructor included.
 */
#include "engine/gl/MeshCache.hpp"

#include <glm/common.hpp>
#include <vector>

namespace engine::gl {

MeshCache::~MeshCache() {
    for (auto& [key, m] : _meshes)
        Free(m);
}

void MeshCache::Free(GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
}

const GpuMesh* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->positions.empty() || mesh->indices.size() < 3) return nullptr;
    auto it = _meshes.find(mesh.get());
    // A new mesh may reuse a freed one's address; the weak pointer tells them apart.
    if (it != _meshes.end() && it->second.source.lock() == mesh) return &it->second;
    // The entry belongs to a dead mesh at the same address, so its GL objects go before the slot
    // is reused.
    if (it != _meshes.end()) {
        Free(it->second);
        _meshes.erase(it);
    }

    const std::size_t n = mesh->positions.size();
    std::vector<float> vertices;
    vertices.reserve(n * 8);
    for (std::size_t i = 0; i < n; ++i) {
        const Float3 p = mesh->positions[i];
        const Float3 normal = i < mesh->normals.size() ? mesh->normals[i] : Float3(0, 1, 0);
        const Float2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Float2(0.0f);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y});
    }
    // Out-of-range indices would read past the buffer; such triangles are dropped.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh->indices.size());
    // One or two leftover indices are ignored: eight indices give two triangles.
    for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const std::uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
        if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});
    }
    // Returning before any GL object exists means nothing has to be released; such a mesh is not
    // cached and is examined again on the next call.
    if (indices.empty()) return nullptr;

    GpuMesh m;
    m.source = mesh;
    m.indexCount = GLsizei(indices.size());
    m.beveled = mesh->name == "Cube";
    // Starting from a real vertex, not zero, keeps the origin out of the bounds of a mesh that
    // lies away from it.
    m.boundsMin = m.boundsMax = mesh->positions[0];
    for (const Float3& p : mesh->positions) {
        m.boundsMin = glm::min(m.boundsMin, p);
        m.boundsMax = glm::max(m.boundsMax, p);
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Bound while the vertex array is, so drawing needs only the vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    // Growing the map does not move its elements, so the pointer holds until the entry is erased.
    return &(_meshes[mesh.get()] = m);
}

void MeshCache::Collect() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
