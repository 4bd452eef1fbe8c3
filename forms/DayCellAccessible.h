// What a screen reader hears of a day cell: its date in words with its mark for a name, the
// other reckoning's date for a description, both asked of the main window when the reader
// asks (TMainForm::DayCellName), not kept on the cell. The main window itself is announced as
// a window, the month list by what it is and shows, and the year's length as one text with its
// caption.
#pragma once

// Makes Qt give the main window, its day cells, the month list and the year's length their own
// accessible interfaces. Call before the
// cells are first asked about; calling again does nothing.
void InstallDayCellAccessibility();
