#pragma once

// A template host folder filled with archives, a recording installer delegate and a way to run the
// main loop until something has happened.

#include "TemplateTestSupport.h"
#include "ZipBuilder.h"
#include "platform/core/RunLoop.h"
#include "templates/core/DocumentPackageManager.h"
#include "templates/core/DocumentTemplateInstaller.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace template_tests {

// Runs the main loop until the condition holds or the time is up; answers the condition.
inline bool runMainUntil(const std::function<bool()>& condition, double seconds = 20) {
    auto& loop = core::RunLoop::main();
    loop.bindToCurrentThread();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        loop.runUntilIdle();
        if (!condition())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs the main loop for a while, so that late callbacks would show.
inline void runMainFor(double seconds) {
    runMainUntil([] { return false; }, seconds);
}

// The archive path of a template identifier on the host, for the phone.
inline std::string hostPath(long identifier) {
    return "/dorvella/ios/iphone/2/template/" + std::to_string(identifier) + "/1.zip";
}

// Writes a small sound archive for every identifier under the host folder.
inline void fillHost(const std::filesystem::path& host, const std::vector<long>& identifiers) {
    for (const long identifier : identifiers) {
        const auto path = host / hostPath(identifier).substr(1);
        std::filesystem::create_directories(path.parent_path());
        ZipBuilder(path)
            .directory("1/")
            .file("1/thumbnail.png", pngText(static_cast<double>(identifier % 100) / 100))
            .file("1/page.png", pngText(0.5));
    }
}

inline std::string codeOf(const std::optional<core::Error>& error) {
    return error ? error->domain + ":" + std::to_string(error->code) : "ok";
}

// Records what an installer reports, as short lines.
class InstallerRecorder final : public templates::DocumentTemplateInstallerDelegate {
public:
    void documentTemplateInstallerIsInstallingTemplates(templates::DocumentTemplateInstaller&, float size,
                                                        float installed) override {
        progress.emplace_back(size, installed);
    }
    void documentTemplateInstallerDidInstallTemplate(templates::DocumentTemplateInstaller&,
                                                     const templates::DocumentTemplate::Pointer& t,
                                                     const std::optional<core::Error>& error) override {
        ended.push_back(std::to_string(t->typeCode()) + " " + codeOf(error));
        endedErrors.push_back(error);
    }
    void documentTemplateInstallerDidComplete(templates::DocumentTemplateInstaller&,
                                              const std::optional<core::Error>& error) override {
        completions.push_back(error);
    }
    std::vector<std::pair<float, float>> progress;
    std::vector<std::string> ended;
    std::vector<std::optional<core::Error>> endedErrors;
    std::vector<std::optional<core::Error>> completions;
};

} // namespace template_tests
