#pragma once

class QWidget;

namespace ombrelix::ui {

// The underlined letters of the tab captions and the main buttons. The menu bar's F, V and H
// (File, View, Help) are left to it, and no two captions shown together share a letter.
namespace Mnemonic {
inline constexpr const char* IntroTab = "&Intro";
inline constexpr const char* BackgroundTab = "&Background";
inline constexpr const char* AdminTab = "&Admin";
inline constexpr const char* HydroTab = "H&ydro";
inline constexpr const char* WellDataTab = "&Well Data";
inline constexpr const char* ResultsTab = "&Results";
inline constexpr const char* PreviousPage = "&Previous Page";
inline constexpr const char* NextPage = "&Next Page";
inline constexpr const char* Calculate = "&Calculate Groundwater Velocity";
inline constexpr const char* Run = "R&UN";
inline constexpr const char* Print = "&PRINT";
inline constexpr const char* Customize = "&CUSTOMIZE";
inline constexpr const char* Charts = "CHAR&TS";
} // namespace Mnemonic

// Alt and a push button's letter moves the focus to the button first, so the box being left runs
// its leave rule as for a click, and presses the button only if the focus got there: a rule that
// announced a broken entry and took the focus back keeps the button from acting on it.
void MakeMnemonicsLeaveFirst(QWidget* window);

} // namespace ombrelix::ui
