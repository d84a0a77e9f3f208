#pragma once

namespace ui {

// The look of a navigation bar or a toolbar: light, or dark.
enum class BarStyle { Default, Black };

} // namespace ui
