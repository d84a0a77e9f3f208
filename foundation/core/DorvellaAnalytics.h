#pragma once

#include "platform/services/AnalyticsTracker.h"
#include "platform/services/TrackingClient.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The fixed English names and labels that screens, sequences and editors report. Nothing else is
// ever sent: no hit carries document content or any personal value.
namespace analytics {

inline constexpr std::string_view kScreenWelcome = "Welcome";
inline constexpr std::string_view kScreenFirstRunView = "FirstRunView";
inline constexpr std::string_view kScreenSettings = "Settings";
inline constexpr std::string_view kScreenSecuritySettings = "SecuritySettings";
inline constexpr std::string_view kScreenSyncSettings = "SyncSettings";
inline constexpr std::string_view kScreenDocumentsList = "DocumentsList";
inline constexpr std::string_view kScreenAddDocumentsList = "AddDocumentsList";

inline constexpr std::string_view kButtonChangePasswordInSettings = "ChangePasswordInSettings";
inline constexpr std::string_view kButtonChangePasswordComplete = "ChangePasswordComplete";
inline constexpr std::string_view kButtonDeleteAll = "Tap on Delete All button";
inline constexpr std::string_view kButtonDropboxSyncActivated = "DropboxSyncActivated";
inline constexpr std::string_view kButtonDeleteDocument = "Tap on Delete button";
inline constexpr std::string_view kButtonRotateToLandscape = "Rotate to landscape some document";

inline constexpr std::string_view kCreateRuPassport = "Create Passport";
inline constexpr std::string_view kCreateRuForeignPassport = "Create Z Passport";
inline constexpr std::string_view kCreateRuDrivingLicense = "Create Driving License";
inline constexpr std::string_view kCreateRuDrivingLicenseNew = "Create RuDrivingLicenseNew";
inline constexpr std::string_view kCreateRuVehicleCertificate = "Create STS";
inline constexpr std::string_view kCreateRuVehicleInsurance = "Create Auto Strah";
inline constexpr std::string_view kCreateRuMedicalInsurancePolicy = "Create Medical Insurance Policy";
inline constexpr std::string_view kCreateRuMedicalInsurancePolicyPaper =
    "Create RuMedicalInsurancePolicyPaper";
inline constexpr std::string_view kCreateRuMedicalInsurancePolicyCard = "Create RuMedicalInsurancePolicyCard";
inline constexpr std::string_view kCreateRuPensionCertificate = "Create Pens";
inline constexpr std::string_view kCreateRuTaxpayerCertificate = "Create INN";
inline constexpr std::string_view kCreateRuBirthCertificate = "Create Birth Sertificate";
inline constexpr std::string_view kCreateRuMarriageCertificate = "Create RuMarriageCertificate";
inline constexpr std::string_view kCreateRuDiploma = "Create RuDiploma";
inline constexpr std::string_view kCreateRuMilitaryId = "Create MilitaryID";
inline constexpr std::string_view kCreateBankCard = "Create Bank Card";
inline constexpr std::string_view kCreateNotes = "Create Notes";

inline constexpr std::array kScreenNames{
    kScreenWelcome,      kScreenFirstRunView,  kScreenSettings,         kScreenSecuritySettings,
    kScreenSyncSettings, kScreenDocumentsList, kScreenAddDocumentsList,
};

inline constexpr std::array kButtonLabels{
    kButtonChangePasswordInSettings, kButtonChangePasswordComplete, kButtonDeleteAll,
    kButtonDropboxSyncActivated,     kButtonDeleteDocument,         kButtonRotateToLandscape,
};

inline constexpr std::array kCreateDocumentLabels{
    kCreateRuPassport,
    kCreateRuForeignPassport,
    kCreateRuDrivingLicense,
    kCreateRuDrivingLicenseNew,
    kCreateRuVehicleCertificate,
    kCreateRuVehicleInsurance,
    kCreateRuMedicalInsurancePolicy,
    kCreateRuMedicalInsurancePolicyPaper,
    kCreateRuMedicalInsurancePolicyCard,
    kCreateRuPensionCertificate,
    kCreateRuTaxpayerCertificate,
    kCreateRuBirthCertificate,
    kCreateRuMarriageCertificate,
    kCreateRuDiploma,
    kCreateRuMilitaryId,
    kCreateBankCard,
    kCreateNotes,
};

inline constexpr std::string_view kEventCategory = "UIAction";
inline constexpr std::string_view kActionButtonTap = "ButtonTap";
inline constexpr std::string_view kActionCreateDocument = "CreateDocument";

// How often the tracking client dispatches what it collected, in seconds.
inline constexpr double kDispatchIntervalSeconds = 60.0;

} // namespace analytics

// The one door from the program's own code to the usage-tracking client: screen views, button
// taps and created documents. Made once at launch and installed as the shared instance; used on
// the main thread.
class DorvellaAnalytics final {
public:
    static void setSharedAnalytics(std::shared_ptr<DorvellaAnalytics> analytics);
    static std::shared_ptr<DorvellaAnalytics> sharedAnalytics();

    // Sets up the shared tracking client (uncaught exceptions reported, dispatch every 60 s) and
    // holds its tracker for the tracking identifier of the environment settings.
    DorvellaAnalytics();
    explicit DorvellaAnalytics(const std::string& trackingId,
                               services::TrackingClient& client = services::TrackingClient::shared());

    // Sets the tracker's screen name (it stays set for later hits), then sends a screen view.
    void trackViewDidAppear(std::string_view screenName);
    // Events of category "UIAction" without a value; no label passes through as none.
    void trackButtonTapEventWithLabel(std::optional<std::string_view> label);
    void trackCreateDocumentEventWithLabel(std::optional<std::string_view> label);

    const std::shared_ptr<services::AnalyticsTracker>& tracker() const { return m_tracker; }

private:
    void sendEvent(std::string_view action, std::optional<std::string_view> label);

    std::shared_ptr<services::AnalyticsTracker> m_tracker;
};
