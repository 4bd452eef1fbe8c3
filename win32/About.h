// The about box, TFormAbout: the program's names, when it was made, the programmer, and the
// address that opens the user's mail program.
#pragma once

#include "Window.h"

namespace win32 {

enum AboutControl : int {
    IdClose = 400,
    IdMail = 401,
};

class TFormAbout final : public Window
{
public:
    explicit TFormAbout(HWND Owner);

protected:
    LRESULT OnMessage(UINT Message, WPARAM W, LPARAM L) override;

private:
    void lquellmarClick();

    HWND btnClose = nullptr;
    HWND lquellmar = nullptr;
};

void ShowAboutForm(HWND Owner);

} // namespace win32
