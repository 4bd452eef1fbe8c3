// What a screen reader hears of a day cell: its date in words with its mark for a name, the
// other reckoning's date for a description, both asked of the main window when the reader
// asks (TMainForm::DayCellName), not kept on the cell.
#pragma once

// Makes Qt give the main window's day cells their own accessible interface. Call before the
// cells are first asked about; calling again does nothing.
void InstallDayCellAccessibility();
