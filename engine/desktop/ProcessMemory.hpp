#pragma once
// What a desktop process does about memory its graphics drivers hold.

namespace engine::desktop {

// Keeps the graphics libraries the first context loaded in memory until the process ends. The drivers hold
// allocations for the life of the process; unloaded when the window lets go of the context, they would leave
// those behind unreachable and nameless, and the leak checker of sanitized builds would blame us for them.
void PinGraphicsLibraries();

// Software GL's textures and frame buffers are large heap blocks: this keeps every large block in pages of
// its own, so that untouched ones never become resident and freed ones go back to the system at once. Left
// to itself the allocator starts carving them out of the heap after the first one is freed (a window or GL
// context made again), where they land on pages other buffers left resident.
void MapLargeBlocksApart();

// Software GL allocates and frees each frame's bins on the heap, and the holes they leave stay resident
// unless handed back: returns the heap's free pages to the system.
void ReturnFreeHeap();

}  // namespace engine::desktop
