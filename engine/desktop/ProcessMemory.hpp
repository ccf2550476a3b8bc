#pragma once
// What a desktop process does about memory its graphics drivers hold.

namespace engine::desktop {

// Keeps the graphics libraries the first context loaded in memory until the process ends. The drivers hold
// allocations for the life of the process; unloaded when the window lets go of the context, they would leave
// those behind unreachable and nameless, and the leak checker of sanitized builds would blame us for them.
void PinGraphicsLibraries();

// Software GL allocates and frees each frame's bins on the heap, and the holes they leave stay resident
// unless handed back: returns the heap's free pages to the system.
void ReturnFreeHeap();

}  // namespace engine::desktop
