#pragma once

// Private to the renderer: what kind of rasteriser the current GL context draws with.

namespace platform {

// True for Mesa's CPU rasterisers, where every sample, lookup and pixel is paid for by the
// processor. Needs a GL context current on this thread.
bool glSoftwareRasteriser();

}  // namespace platform
