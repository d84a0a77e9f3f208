#pragma once

#include "foundation/ui/DorvellaViewController.h"
#include "legacy/core/AppDocumentList.h"
#include "legacy/core/ConversionJob.h"
#include "legacy/core/ConversionRecord.h"
#include "legacy/core/Settings.h"
#include "platform/core/RunLoop.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace model {
class DAccount;
}

namespace legacy {

// The screen of the one-time conversion: the progress overlay ("Оптимизируем\nDorvella") over a
// plain background, the application's name as title and no back button. When it appears it starts
// loading the old data and checks every 5 seconds (20 with the old iCloud setting on) whether the
// loading has ended; then the conversion runs off the main thread and a new documents list
// replaces the screen. A failure, a loading that did not end within two minutes, or old data that
// did not all come over is said in an alert first; the documents list follows all the same.
class ConvertViewController : public DorvellaViewController {
public:
    static constexpr double kCheckInterval = 5.0;
    static constexpr double kICloudCheckInterval = 20.0;
    static constexpr double kLoadTimeout = 120.0;

    enum class State { waiting, loading, converting, done };

    struct Parts {
        // Makes the old data's controller, list and scan repository (not loaded yet).
        std::function<std::shared_ptr<AppDocumentList>()> makeOldData;
        std::shared_ptr<Settings> settings;
        std::shared_ptr<model::DAccount> account;
        ConversionRecord record{ConversionRecord::inDataDirectory()};
    };

    static std::shared_ptr<ConvertViewController> create(Parts parts) {
        return ui::make<ConvertViewController>(std::move(parts));
    }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool shouldAskPasswordOnResume() const override { return false; }

    // The timer's action: converts once the old data is loaded, gives up after two minutes.
    void convertIfLoaded();

    State state() const { return m_state; }
    // The interval of the running check; nullopt when no check runs.
    std::optional<double> checkInterval() const;
    const std::optional<ConversionJob::Outcome>& outcome() const { return m_outcome; }
    const std::shared_ptr<AppDocumentList>& oldData() const { return m_appDocumentList; }

    // What the user is told of an outcome; nullopt when all went well.
    static std::optional<std::string> messageForOutcome(const ConversionJob::Outcome& outcome);

protected:
    explicit ConvertViewController(Parts parts) : m_parts(std::move(parts)) {}

private:
    void finish(ConversionJob::Outcome outcome);
    void showDocumentsList();

    Parts m_parts;
    State m_state{State::waiting};
    std::shared_ptr<AppDocumentList> m_appDocumentList;
    std::shared_ptr<core::Timer> m_timer;
    std::shared_ptr<ConversionJob> m_job;
    std::optional<ConversionJob::Outcome> m_outcome;
    double m_appearedAt{0};
};

} // namespace legacy
