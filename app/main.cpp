// Program entry: a window titled "Dalvorin" until the calendar's main window exists.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Dalvorin"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Dalvorin"));
    window.resize(172, 282);
    window.show();
    return QApplication::exec();
}
