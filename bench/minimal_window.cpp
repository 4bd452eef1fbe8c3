// The yardstick for bench/startup.sh: a bare Qt Widgets window with the same controls as
// Dalvorin's main window, at the same places and with the same texts (January 2026 in the grid),
// so that the script can tell what Dalvorin costs on top of Qt drawing those controls. Plain Qt
// and nothing more: the application's default font and style, no icon, no translation, no
// accessible names, no marks file, no palette per cell, no handlers.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <array>
#include <utility>

namespace {

template <typename Widget>
Widget* place(QWidget* parent, int x, int y, int width, int height, const QString& text = {})
{
    auto* widget = new Widget(parent);
    widget->setGeometry(x, y, width, height);
    if constexpr (requires { widget->setText(text); }) {
        if (!text.isEmpty())
            widget->setText(text);
    }
    return widget;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(172, 282);
    window.setWindowTitle(QString::fromUtf16(u"Далворин"));

    auto* month = place<QComboBox>(&window, 5, 5, 94, 21);
    for (const char16_t* name : { u"Январь", u"Февраль", u"Март", u"Апрель", u"Май", u"Июнь",
             u"Июль", u"Август", u"Сентябрь", u"Октябрь", u"Ноябрь", u"Декабрь" })
        month->addItem(QString::fromUtf16(name));
    place<QLineEdit>(&window, 106, 5, 50, 21, QStringLiteral("2026"));
    place<QToolButton>(&window, 156, 5, 12, 10)->setArrowType(Qt::UpArrow);
    place<QToolButton>(&window, 156, 15, 12, 11)->setArrowType(Qt::DownArrow);

    auto* days = place<QGroupBox>(&window, 4, 30, 164, 170);
    days->setTitle(QString::fromUtf16(u" Январь "));
    const std::array<std::pair<int, const char16_t*>, 7> weekdays { {
        { 11, u"Пн" },
        { 34, u"Вт" },
        { 54, u"Ср" },
        { 75, u"Чт" },
        { 96, u"Пт" },
        { 116, u"Сб" },
        { 138, u"Вс" },
    } };
    for (const auto& [x, name] : weekdays)
        place<QLabel>(days, x, 20, 14, 13, QString::fromUtf16(name));
    // January 2026 begins on a Thursday.
    constexpr int kFirstWeekDay = 3;
    constexpr int kDays = 31;
    for (int p = 0; p < 42; ++p) {
        const int day = p - kFirstWeekDay + 1;
        auto* cell = place<QLineEdit>(days, 8 + 21 * (p % 7), 35 + 21 * (p / 7), 21, 21,
            day >= 1 && day <= kDays ? QString::number(day) : QString());
        cell->setReadOnly(true);
    }

    place<QLabel>(&window, 149, 208, 18, 13, QStringLiteral("365"));
    place<QLabel>(&window, 82, 208, 64, 13, QString::fromUtf16(u"Дней в году:"));
    auto* style = place<QGroupBox>(&window, 4, 202, 74, 50);
    style->setTitle(QString::fromUtf16(u" Стиль "));
    place<QRadioButton>(style, 8, 15, 60, 17, QString::fromUtf16(u"Новый"))->setChecked(true);
    place<QRadioButton>(style, 8, 31, 60, 17, QString::fromUtf16(u"Старый"));
    place<QPushButton>(&window, 83, 256, 85, 24, QString::fromUtf16(u"Число дня..."));
    place<QPushButton>(&window, 83, 228, 85, 24, QString::fromUtf16(u"Записать..."));
    place<QPushButton>(&window, 4, 256, 76, 24, QString::fromUtf16(u"Автор..."));

    window.show();
    return QApplication::exec();
}
