#pragma once

#include "platform/ui/AlertBase.h"

#include <memory>
#include <vector>

namespace dvtest {

// What an alert's or a sheet's listeners heard: the buttons clicked and the index it was dismissed
// with, in order.
struct HeardAlert {
    std::vector<int> clicked;
    std::vector<int> dismissed;
};

// Listens to the card beside its owner, whose own listeners are still called.
inline std::shared_ptr<HeardAlert> listen(ui::AlertBase& card) {
    auto heard = std::make_shared<HeardAlert>();
    card.onClicked = [heard, owner = card.onClicked](int index) {
        heard->clicked.push_back(index);
        if (owner)
            owner(index);
    };
    card.onDidDismiss = [heard, owner = card.onDidDismiss](int index) {
        heard->dismissed.push_back(index);
        if (owner)
            owner(index);
    };
    return heard;
}

} // namespace dvtest
