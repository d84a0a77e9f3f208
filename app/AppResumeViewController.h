#pragma once

#include "foundation/ui/DorvellaViewController.h"
#include "platform/services/Pasteboard.h"

#include <memory>

class AppResumeView;
class AppStartSequence;
class AskPasswordSequence;

// The cover put over the top screen when the program goes to the background. On return it waits
// 0.35 s, then asks the signed-in account's password when its guard interval has passed (an
// interval it does not know counts as none: it always asks), or else goes away. After a
// self-destruction at the prompt the first run starts over it. While it stands, the window holds
// back the covered screens' cards and changes; the password screen's own show over it. Once the
// account locks, the program's copies are taken back and kept out until it goes.
class AppResumeViewController final : public DorvellaViewController {
public:
    static std::shared_ptr<AppResumeViewController> create() { return ui::make<AppResumeViewController>(); }

    // An account that locks as the window goes (its interval is "at once") is locked from the
    // moment its cover is made: its copies are taken back then, not a moment later.
    void init() override;
    void loadView() override;
    void viewDidLoad() override;
    void didReturnFromBackground() override;
    // Away again while the cover waits its moment at the return: the cover stays as the one
    // cover, its pending decision is dropped, and the next return decides anew.
    void didEnterIntoBackground() override;

    // Whether the password is due: the signed-in account's guard interval has passed since the
    // program went to the background. No signed-in account: no.
    bool isPasswordDue() const;
    // The account locked: what the program copied from it leaves the clipboard, and nothing it
    // copies reaches the clipboard until the cover goes (the password given, or the account gone).
    void sealCopies();

    // The application delegate's objects.
    std::shared_ptr<AskPasswordSequence> askPasswordSequence() const;
    std::shared_ptr<AppStartSequence> appStartSequence() const;

    static constexpr double kReturnDelay = 0.35;

private:
    friend ui::MakeAccess;
    AppResumeViewController() = default;

    void askPassword();
    void uncover();

    services::Pasteboard::Seal m_copiesSeal;
    // Counts the returns; a decision waiting for its moment acts only for the latest.
    unsigned m_returns{0};
};
