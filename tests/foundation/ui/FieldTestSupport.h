#pragma once

#include "foundation/core/ZTEnumObject.h"
#include "foundation/ui/IconPickerTextField.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "support/ui/HostHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fieldtest {

// The set-up of the tests that tap, type and turn wheels in a window: the common harness's phone
// at scale 1 (main run loop on a manual clock, a keyboard band that shows and hides at once,
// everything shared put back afterwards).
class WindowTest : public ::testing::Test {
protected:
    core::RunLoop& loop = core::RunLoop::main();
    dvtest::HostHarness platform{{gfx::Idiom::Phone, "ru", false, 1}};
    host::Host& host = platform.host();
};

// Three values of an enumeration for the icon wheels.
class Mark final : public ZTEnum<Mark> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {{0, "Красная"}, {1, "Синяя"}, {2, "Золотая"}};
};

// An icon wheel over the marks, titled with their names; each icon is 20 points high and
// 30 + `widthStep` × code wide, so a test can tell the icons apart by width.
class MarkPicker : public IconTextPicker {
public:
    explicit MarkPicker(int widthStep = 0) : m_widthStep(widthStep) {}
    std::vector<Object> objects() const override {
        return {Mark::allObjects().begin(), Mark::allObjects().end()};
    }
    std::shared_ptr<const gfx::Image> iconForObject(const Object& object) const override {
        return object ? gfx::Image::create(30 + m_widthStep * object->code(), 20, 1) : nullptr;
    }
    std::optional<std::string> titleForObject(const Object& object) const override {
        return object ? std::optional(object->name()) : std::nullopt;
    }

private:
    int m_widthStep;
};

} // namespace fieldtest
