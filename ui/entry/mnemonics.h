#pragma once

class QAbstractButton;
class QGroupBox;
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
inline constexpr const char* Option1 = "Option &1";
inline constexpr const char* Option2 = "Option &2";
} // namespace Mnemonic

// Alt and a push button's letter moves the focus to the button first, so the box being left runs
// its leave rule as for a click, and presses the button only if the focus got there: a rule that
// announced a broken entry and took the focus back keeps the button from acting on it.
void MakeMnemonicsLeaveFirst(QWidget* window);

// Alt and the letter of an option's frame chooses the option and puts the focus in the frame's
// first box, as choosing the option with the mouse or the space bar does. The frame takes the
// letter while it is enabled and the option button while it is not, so the two never compete;
// the focus moves to the option first, so the box being left runs its leave rule, and goes on
// only if it got there.
void MakeOptionFrameMnemonic(QGroupBox* frame, QAbstractButton* option, QWidget* firstBox);

} // namespace ombrelix::ui
