/*
 * Takes a single picture of the window: a callback placed in the window's onPresented slot reads
 * the pixels back, saves them as PNG and ends the run loop. The slot is filled at once or by a
 * delayed task.
 */
#include "WindowScreenshot.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Window.h"

namespace {

core::Status savePng(const gfx::Image& image, const std::string& path) {
    auto png = image.encodePng();
    if (!png)
        return png.error();
    return core::files::writeFileAtomically(path, *png);
}

} // namespace

void armWindowScreenshot(host::SdlWindowHost& window, host::Host& host, const std::string& file,
                         double afterSeconds, int& status) {
    auto& loop = core::RunLoop::main();
    auto take = [&window, &status, &loop, file] {
        auto pixels = window.readBack();
        // A failed read-back and a failed save end up in one Status, so both are logged and set
        // status alike.
        auto saved = pixels ? savePng(**pixels, file) : core::Status(pixels.error());
        if (!saved) {
            core::logLine("screenshot not saved: " + saved.error().describe());
            status = 1;
        }
        window.onPresented = nullptr;
        loop.quit();
    };
    if (afterSeconds <= 0) {
        window.onPresented = take;
        return;
    }
    loop.postAfter(afterSeconds, [&window, &host, take] {
        window.onPresented = take;
        // Asks for a frame, since an idle window might present none and the callback would wait.
        host.window()->setNeedsRedraw();
    });
}
