#pragma once

// Where the scene's drawing runs against the UI thread. On a machine that
// draws in software, the render thread and the rasterizer threads it starts
// wake on the UI thread's processor and hold it while the UI thread stands
// ready; with a graphics processor that drawing would not compete for the
// UI thread's processors at all. This keeps the drawing threads on the upper
// half of the processors this process may use and every other thread on the
// lower half, to tell apart what the UI thread costs from what that
// competition adds. Linux only; elsewhere it binds nothing.
namespace renderer_placement {

// The drawing threads bound, 0 when there were none or fewer than two
// processors.
int keepRendererApart();

} // namespace renderer_placement
