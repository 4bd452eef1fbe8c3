// The yardstick for bench/startup.sh: the least a Qt Widgets program can do to show a window
// of Dalvorin's size with a line of text in it, so the script can tell what Dalvorin costs on
// top of Qt itself. The text matters: the first text a program shows loads the font
// configuration and a font, which any window with words pays for.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Dalvorin"));
    window.resize(172, 282);
    window.show();
    return QApplication::exec();
}
