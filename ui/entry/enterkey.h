#pragma once

class QWidget;

namespace ombrelix::ui {

// Enter (Return or the keypad's Enter) in the box is consumed and moves the focus exactly as a
// Tab keystroke would, so the box's leave rule runs as usual. Installing twice does nothing.
void InstallEnterAsTab(QWidget* box);
// Enter in the box is consumed and puts the focus on target instead.
void InstallEnterMovesTo(QWidget* box, QWidget* target);
// Enter on any push button of the window clicks it, as Space does: the keyboard user's way to
// press RUN or Next Page without reaching for Space.
void MakeEnterPressButtons(QWidget* window);

} // namespace ombrelix::ui
