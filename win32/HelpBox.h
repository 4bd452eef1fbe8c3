// The command line's help in a box of its own: the help is a table (options and arguments on
// the left, what they do on the right), which a message box's proportional font and its
// wrapping would put out of line. Here each column is a column of labels, the right one
// starting where the widest left entry ends, and no line wraps.
#pragma once

#include "Window.h"

#include <string_view>

namespace win32 {

enum HelpControl : int {
    IdHelpOk = 500,
    IdHelpLine0 = 510, // each line's left entry, or a line of its own; its right entry + 1
};

class THelpBox final : public Window
{
public:
    // Text: lines as the terminal gets them, a table's rows indented by two blanks with at
    // least two blanks between their columns.
    explicit THelpBox(std::string_view Text);

protected:
    LRESULT OnMessage(UINT Message, WPARAM W, LPARAM L) override;
};

// Shows Text in a THelpBox, titled "Dalvorin", and waits until it is closed.
void ShowHelpBox(std::string_view Text);

} // namespace win32
