#pragma once

#include "platform/services/ClipboardMirror.h"

#include <optional>
#include <string>
#include <utility>

namespace testing_support {

// The desktop clipboard as a test sees it: what the program wrote, or what another program copied.
class FakeClipboard : public services::ClipboardMirror {
public:
    std::optional<std::string> text;
    std::pair<std::string, core::Bytes> data;
    // The clipboard holds what the program wrote.
    bool ours{false};
    int writes{0};

    void writeText(const std::string& t) override {
        text = t;
        data = {};
        ours = true;
        ++writes;
    }
    void writeData(const std::string& type, const core::Bytes& bytes) override {
        text.reset();
        data = {type, bytes};
        ours = true;
        ++writes;
    }
    std::optional<std::string> readText() override { return text; }
    void withdraw() override {
        if (!ours)
            return;
        text.reset();
        data = {};
        ours = false;
    }
    // Another program copies.
    void copyElsewhere(const std::string& t) {
        text = t;
        data = {};
        ours = false;
    }
};

} // namespace testing_support
