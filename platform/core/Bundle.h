#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The program's resources: a directory with the information values ("Info.json"), string tables,
// the countries list, images and the fonts configuration.
class Bundle final {
public:
    using Path = std::filesystem::path;

    // Information keys the program reads.
    static constexpr const char* kShortVersionKey = "CFBundleShortVersionString";
    static constexpr const char* kDisplayNameKey = "CFBundleDisplayName";
    static constexpr const char* kIdentifierKey = "CFBundleIdentifier";
    // The environment variable that points the program at another resources directory.
    static constexpr const char* kResourcesVariable = "DORVELLA_RESOURCES";

    // The program's own bundle. Its directory is, first to last: the one given to
    // setMainResourcesDirectory (tests point it at the source tree's resources/), the
    // DORVELLA_RESOURCES environment variable, the default the program was built with
    // (setDefaultMainResourcesDirectory). With none of them the bundle is empty: no resources, no
    // information values. The answer follows later changes of these settings.
    static std::shared_ptr<const Bundle> main();
    static void setMainResourcesDirectory(std::optional<Path> directory);
    static void setDefaultMainResourcesDirectory(Path directory);

    // Reads "Info.json" of the directory now. A missing or damaged file gives no information
    // values (and a log line when damaged); resources are still found.
    explicit Bundle(Path resourcesDirectory);
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const Path& resourcesDirectory() const { return m_directory; }

    // The file "name.extension" (or "name" for an empty extension) in the resources directory, or
    // in `subdirectory` of it; nullopt when no such file exists. A name or subdirectory that would
    // leave the resources directory ("..", a "/" in the name, an absolute path) finds nothing.
    std::optional<Path> pathForResource(std::string_view name, std::string_view extension,
                                        std::string_view subdirectory = {}) const;

    // The value of an information key, or nullptr. Lives as long as the bundle.
    const nlohmann::json* infoDictionaryObjectForKey(std::string_view key) const;
    // The value when it is text.
    std::optional<std::string> infoString(std::string_view key) const;

    std::optional<std::string> productDisplayVersion() const { return infoString(kShortVersionKey); }
    std::optional<std::string> productDisplayName() const { return infoString(kDisplayNameKey); }
    std::optional<std::string> bundleIdentifier() const { return infoString(kIdentifierKey); }

private:
    Path m_directory;
    std::unique_ptr<nlohmann::json> m_info;
};

} // namespace core
