// Program entry: the application object, the main window, the message loop.
#include "Main.h"

#include "Application.h"

int main(int argc, char* argv[])
{
    platform::TApplication app(argc, argv);
    TMainForm window;
    MainForm = &window;
    window.show();
    const int result = platform::TApplication::exec();
    MainForm = nullptr;
    return result;
}
