#pragma once

#include "InstalledPackages.h"
#include "WindowThread.h"
#include "foundation/core/Environment.h"
#include "foundation/core/EnvironmentSettings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaServices.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DDocument.h"
#include "model/documents/DFolder.h"
#include "model/documents/DScan.h"
#include "platform/core/Bundle.h"
#include "platform/core/Clock.h"
#include "platform/core/Defaults.h"
#include "platform/core/Locale.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/NamedImages.h"
#include "platform/host/Host.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Window.h"
#include "templates/pages/DrawnTemplateScreens.h"
#include "viewing/DocumentPageContainerViewController.h"
#include "viewing/MyDocumentsViewController.h"
#include "viewing/ViewingWiring.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace bench_documents {

inline const host::HostOptions kPhone{gfx::Idiom::Phone, 2};
inline const host::HostOptions kPad{gfx::Idiom::Pad, 2};
// The window of a device by the benchmarks' argument: 0 the phone, 1 the tablet.
inline const host::HostOptions& deviceWindow(std::int64_t device) {
    return device == 1 ? kPad : kPhone;
}
inline constexpr double kFrameSeconds = 1.0 / 60;
inline constexpr int kPassport = 110;
// One kind of each family of pages: a form picture with values laid over it (the passport), a
// card's sides (the bank card, the medical policy card), a block-drawn form (the Ukrainian
// passport) and the text page alone (the note).
inline constexpr int kBankCard = 0;
inline constexpr int kNote = 1;
inline constexpr int kPolicyCard = 108;
inline constexpr int kUkPassport = 200;

// Made once for the run, on the window thread: the thread prepared as the program's, the Russian
// texts, the drawn template screens and the viewing screens wired, in a data directory of the
// run's own that keeps decoded pictures as the program's does; a kind's package for a device
// installed when first asked for.
class PassportWorld final {
public:
    static void prepare() { world(); }
    // The kind's package for the device the shared environment names.
    static void install(int typeCode, gfx::Idiom idiom) {
        if (world().m_installed.insert({typeCode, idiom}).second)
            installPackage(typeCode,
                           idiom == gfx::Idiom::Pad ? packages::Idiom::Pad : packages::Idiom::Phone);
    }

private:
    static PassportWorld& world() {
        static PassportWorld made;
        return made;
    }
    PassportWorld() {
        bench_window::prepareAsTheProgramsWindowThread();
        core::locale::setLanguageOverride("ru");
        templates::DrawnTemplateScreens::install();
        viewing::wireScreens();
        m_data.emplace("passport"); // after the language: a data directory's defaults may name one
        // As the program does: large pictures decoded once (the templates' pages) are kept.
        gfx::keepDecodedImagesIn(core::paths::dataDirectory() / "Caches" / "Images");
    }

    std::optional<RunDataDirectory> m_data;
    std::set<std::pair<int, gfx::Idiom>> m_installed;
};

// The documents list of one document (the filled sample of the kind, a passport unless told,
// holding `scans` when any are given) in the program's navigation stack, shown in a window of the
// device (a phone unless told) at scale 2 and drawn for half a second; the program's shared state
// is reset when it goes.
class PassportListScreen final {
public:
    explicit PassportListScreen(const std::vector<std::shared_ptr<model::DScan>>& scans = {},
                                int typeCode = kPassport, const host::HostOptions& device = kPhone)
        : host(device) {
        PassportWorld::prepare();
        const auto idiom =
            device.idiom == gfx::Idiom::Pad ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone;
        Environment::setSharedEnvironment(std::make_shared<Environment>(
            core::Defaults::standard(), core::Bundle::main(), EnvironmentSettings::fromBundle(),
            [idiom] { return std::optional<UserInterfaceIdiom>(idiom); },
            std::make_shared<core::SteadyClock>()));
        PassportWorld::install(typeCode, device.idiom);
        Environment::sharedEnvironment()->setBackupReminderActionCompleted(true);
        passport = sampleDocument(typeCode);
        if (passport && !scans.empty())
            passport->setScans(scans);
        folder = std::make_shared<model::DFolder>();
        if (passport)
            folder->addDocuments({passport});
        auto& services = DorvellaServices::shared();
        services.defaultFolder = [folder = folder] { return folder; };
        services.settings = [] { return std::shared_ptr<LegacySettings>(); };
        list = MyDocumentsViewController::create();
        navigation = DorvellaNavigationController::create(list);
        Theme::setNavigationControllerStyleDefault(*navigation);
        host.window()->setRootViewController(navigation);
        host.activate();
        frames(0.5);
    }
    ~PassportListScreen() {
        host.window()->setRootViewController(nullptr);
        navigation.reset();
        list.reset();
        DorvellaServices::shared() = {};
        Environment::setSharedEnvironment(nullptr);
        core::RunLoop::main().resetForTesting();
        ui::Animator::main().resetForTesting();
    }
    PassportListScreen(const PassportListScreen&) = delete;
    PassportListScreen& operator=(const PassportListScreen&) = delete;

    // Frames of `seconds`, each drawn.
    void frames(double seconds) {
        for (double t = 0; t < seconds; t += kFrameSeconds)
            frame();
    }
    void frame() {
        core::RunLoop::main().runFor(kFrameSeconds);
        host.render();
    }
    // The tap on the document's card that opens it.
    void tapPassport() {
        list->documentsCollectionViewDidSelectDocumentItem(*list->collectionView(), std::any(passport));
    }
    // The tap, then the open's frames to its end: the document shown whole.
    void openAndShow() {
        tapPassport();
        frames(0.6);
    }
    // Asks the open document, when there is one, to close.
    void requestClose() {
        if (const auto open = container())
            list->documentPageContainerViewControllerDidRequestDismiss(*open);
    }
    // Closes the open document, to the end of its close and a little after.
    void closeToTheList() {
        requestClose();
        while (list->documentPresented())
            frame();
        frames(0.1);
    }
    // The open document's container; null when none is open.
    std::shared_ptr<DocumentPageContainerViewController> container() const {
        return std::dynamic_pointer_cast<DocumentPageContainerViewController>(list->presentedContainer());
    }

    host::Host host;
    std::shared_ptr<model::DDocument> passport;
    std::shared_ptr<model::DFolder> folder;
    std::shared_ptr<MyDocumentsViewController> list;
    std::shared_ptr<DorvellaNavigationController> navigation;
};

} // namespace bench_documents
