#pragma once

#include "platform/core/Bundle.h"
#include "platform/core/Memory.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/FontSystem.h"

#include <filesystem>

namespace bench_window {

// The calling thread set up as the program sets up its window's: the main run loop bound to it on
// a manual clock (a benchmark steps the frames itself), memory taken as the program takes it (a
// buffer of a megabyte or more mapped for itself), the source tree's resources and fonts. Answers
// the resources folder.
inline std::filesystem::path prepareAsTheProgramsWindowThread() {
    auto& loop = core::RunLoop::main();
    loop.bindToCurrentThread();
    loop.useManualClock();
    core::memory::returnLargeBlocksToTheSystem();
    const std::filesystem::path resources = std::filesystem::path(DV_SOURCE_DIR) / "resources";
    core::Bundle::setMainResourcesDirectory(resources);
    (void)gfx::FontSystem::shared().useConfigFile(resources / "fonts" / "fonts.conf");
    return resources;
}

} // namespace bench_window
