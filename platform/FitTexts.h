// Labels that hold their text at any screen resolution. The windows are laid out in pixels for
// one 8-point font; at another resolution, or with a substitute font, a caption can come out a
// pixel or two wider than its label, which cuts off its last letter. A label too narrow for its
// text grows around its centre, staying inside its parent (never into the window's edge, nor
// over a group box's frame); one wide enough keeps the place its window description gives it.
#pragma once

class QWidget;

namespace platform {

// Places every label of window as its text needs now, starting each time from the place the
// label had when first fitted, so that fitting again after a change of font or screen never
// grows a label twice.
void FitTexts(QWidget* window);

// Fits the window's labels whenever it is shown, and again when its font changes or it moves to
// another screen (which may have another resolution).
void KeepTextsFitted(QWidget* window);

} // namespace platform
