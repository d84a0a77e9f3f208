#pragma once

#include <functional>
#include <memory>
#include <string>

namespace core {
class Defaults;
}

namespace services {

// When the prompt may ask.
struct RatingPromptSettings {
    // The prompt's texts come from the program's own string tables in every case; with this off
    // (the program's setting) no text of another language is ever shown.
    bool useAllAvailableLanguages{false};
    double daysUntilPrompt{10};
    int usesUntilPrompt{3};
    // A rating or a "never" holds for the version it was given in only.
    bool promptAgainForEachNewVersion{true};
};

// The prompt's texts, in the program's language.
struct RatingPromptTexts {
    std::string title;
    std::string message;
    std::string rate;
    std::string later;
    std::string never;
};

// Asks the user, once they have used the program for a while, to rate it in the store. Uses
// (launches and returns to the foreground) and the first use's date are counted per version in
// the defaults, so they survive restarts. Once at least `usesUntilPrompt` uses and
// `daysUntilPrompt` days since the first use have passed, `showIfDue` puts up an alert: "rate"
// opens the store link through the URL opener and ends the asking, "never" ends it without
// rating, "later" starts the count over. A new version starts the count over too, and with
// `promptAgainForEachNewVersion` a rating or "never" of an older version no longer holds.
// Main thread.
class RatingPrompt final : public std::enable_shared_from_this<RatingPrompt> {
public:
    // Seconds since 1970.
    using Now = std::function<double()>;

    static std::shared_ptr<RatingPrompt> create(std::shared_ptr<core::Defaults> defaults, std::string version,
                                                RatingPromptSettings settings, Now now = {});

    // The program's prompt; none until one is installed.
    static std::shared_ptr<RatingPrompt> shared();
    static void setShared(std::shared_ptr<RatingPrompt> prompt);

    const RatingPromptSettings& settings() const { return m_settings; }

    // Counts one use of the running version.
    void recordUse();
    int uses() const;
    // Whether the next showIfDue would ask.
    bool isDue() const;
    // Puts the alert up when due and no alert of its own is up; answers whether it did.
    bool showIfDue(const RatingPromptTexts& texts, const std::string& storeLink);

    // What the alert's buttons do.
    void rate(const std::string& storeLink);
    void remindLater();
    void decline();

    static constexpr const char* kVersionKey = "RatingPromptVersion";
    static constexpr const char* kFirstUseDateKey = "RatingPromptFirstUseDate";
    static constexpr const char* kUsesKey = "RatingPromptUses";
    static constexpr const char* kRatedVersionKey = "RatingPromptRatedVersion";
    static constexpr const char* kDeclinedVersionKey = "RatingPromptDeclinedVersion";

private:
    RatingPrompt(std::shared_ptr<core::Defaults> defaults, std::string version, RatingPromptSettings settings,
                 Now now);
    // Starts the count over when the stored one belongs to another version.
    void startCountForThisVersionIfNeeded();
    bool answeredBefore(const char* key) const;

    std::shared_ptr<core::Defaults> m_defaults;
    std::string m_version;
    RatingPromptSettings m_settings;
    Now m_now;
    bool m_showing{false};
};

} // namespace services
