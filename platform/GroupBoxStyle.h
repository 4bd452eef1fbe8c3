// Group boxes drawn the classic Windows way the windows were laid out for: the caption sits on
// the frame's top line, which is broken behind it, and the frame is an etched edge of two lines.
// Qt's own styles draw the caption above the frame instead, which pushes the frame's top line
// down through the first control placed under it.
#pragma once

class QGroupBox;

namespace platform {

// Gives the box that frame; its children keep the application's style. All boxes share one
// style object, owned by the application.
void UseEtchedFrame(QGroupBox* box);

} // namespace platform
