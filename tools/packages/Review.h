#pragma once

#include "platform/core/Result.h"

#include <filesystem>

namespace packages {

// Review pictures: every page of both idioms with its slots outlined (blue: text slots, red:
// picture frames, green: the page's own rules, orange: its titles) under
// "<dir>/<idiom>/<page>.png", and one contact sheet of all pages per idiom, "<dir>/<idiom>.png".
core::Status writeReview(const std::filesystem::path& dir);

} // namespace packages
