#pragma once

namespace ombrelix::ui {

// The window's tabs, left to right: the index a rule or a command brings to the front.
inline constexpr int IntroTab = 0;
inline constexpr int BackgroundTab = 1;
inline constexpr int AdminTab = 2;
inline constexpr int HydroTab = 3;
inline constexpr int WellDataTab = 4;
inline constexpr int ResultsTab = 5;

} // namespace ombrelix::ui
