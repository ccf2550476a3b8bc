#pragma once
// GPU copies of the shared meshes, uploaded on first use and freed once the mesh itself is gone.

#include <memory>
#include <unordered_map>

#include "engine/Mesh.hpp"
#include "engine/gl/Gl.hpp"

namespace engine::gl {

// One uploaded mesh: interleaved position, normal, uv (attributes 0, 1, 2) and 32-bit indices.
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool beveled = false;                     // a box that is drawn with rounded edges
    Float3 boundsMin{0.0f}, boundsMax{0.0f};  // of the positions
};

class MeshCache {
  public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The upload of `mesh` (made now if needed); null for an empty mesh.
    const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees uploads whose mesh no longer exists; cheap enough to call once a frame.
    void Collect();
    std::size_t Size() const { return _meshes.size(); }

  private:
    static void Free(GpuMesh& m);
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
};

}  // namespace engine::gl
