#include "Display.h"

#include <QLatin1String>
#include <QMessageLogContext>
#include <QStringView>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

// Qt's own options, as QGuiApplication, QApplication and the X11 platform take them out of the
// command line, with the older X11 ones Qt documents; each may start with "-" or "--".
enum class TValue {
    None, // a switch
    Next, // the value is the next word
    NextOrEquals, // the next word, or after "=" in the same word
    Equals, // only after "="
};

struct TQtOption
{
    const char* name;
    TValue value;
};

constexpr std::array<TQtOption, 25> kQtOptions { {
    { "platform", TValue::Next },
    { "platformpluginpath", TValue::Next },
    { "platformtheme", TValue::Next },
    { "plugin", TValue::Next },
    { "qwindowgeometry", TValue::Next },
    { "geometry", TValue::Next },
    { "qwindowicon", TValue::Next },
    { "icon", TValue::Next },
    { "qwindowtitle", TValue::Next },
    { "title", TValue::Next },
    { "session", TValue::Next },
    { "display", TValue::Next },
    { "name", TValue::Next },
    { "visual", TValue::Next },
    { "ncols", TValue::Next },
    { "style", TValue::NextOrEquals },
    { "stylesheet", TValue::NextOrEquals },
    { "qmljsdebugger", TValue::Equals },
    { "dialogs", TValue::Equals },
    { "fontengine", TValue::Equals },
    { "reverse", TValue::None },
    { "widgetcount", TValue::None },
    { "nograb", TValue::None },
    { "dograb", TValue::None },
    { "cmap", TValue::None },
} };

// The word without its leading "-" or "--"; empty when it is no option.
QStringView bareOption(QStringView word)
{
    if (word.startsWith(u"--"))
        return word.sliced(2);
    if (word.startsWith(u'-'))
        return word.sliced(1);
    return {};
}

// The value of the last Qt option Name given in its own word after it, or a null string.
QString lastQtValue(const QStringList& arguments, const char* name)
{
    QString value;
    for (qsizetype i = 1; i < arguments.size();) {
        const qsizetype length = QtOptionLength(arguments, i);
        if (length == 2 && bareOption(arguments[i]) == QLatin1String(name))
            value = arguments[i + 1];
        i += length > 0 ? length : 1;
    }
    return value;
}

QString chosenPlatform(const QStringList& arguments)
{
    QString platform = lastQtValue(arguments, "platform");
    if (platform.isNull())
        platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    return platform;
}

const QString kNoDisplay = u"нет дисплея, на котором открыть окно"_s;

// What the net knows while it is up; Qt calls the handler on the thread that made the
// application object, the only one there is by then.
struct TNetState
{
    QtMessageHandler previous = nullptr;
    QString platform;
    QString display; // the display Qt could not connect to, once it said so
    bool displayFailed = false;
    struct THeld
    {
        QtMsgType type;
        QByteArray category;
        QString message;
    };
    std::vector<THeld> held;
};
std::unique_ptr<TNetState> netState;

// What the handler does not hold back goes where it would have gone without the net.
void passOn(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (netState->previous)
        netState->previous(type, context, message);
    else
        std::fprintf(
            stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

void displayFailureHandler(
    QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const char* category = context.category ? context.category : "";
    if (type == QtFatalMsg && (netState->displayFailed || message.contains(u"platform plugin"_s))) {
        const QString line = netState->displayFailed
            ? kNoDisplay
                + (netState->display.isEmpty()
                        ? u" (переменная DISPLAY не задана)"_s
                        : u" (не удалось подключиться к дисплею %1)"_s.arg(netState->display))
            : u"не удалось открыть окно: Qt не смог загрузить модуль платформы «%1»"_s.arg(
                netState->platform.isEmpty() ? u"xcb"_s : netState->platform);
        std::fprintf(stderr, "dalvorin: %s\n", line.toLocal8Bit().constData());
        // Not abort(): there is nothing to debug, and no core file to leave behind.
        std::_Exit(kNoDisplayFailure);
    }
    if (std::strncmp(category, "qt.qpa.", 7) == 0) {
        static const QString connectFailure = u"could not connect to display"_s;
        if (const qsizetype at = message.indexOf(connectFailure); at >= 0) {
            netState->displayFailed = true;
            netState->display = message.sliced(at + connectFailure.size()).trimmed();
        }
        netState->held.push_back({ type, category, message });
        return;
    }
    passOn(type, context, message);
}

} // namespace

qsizetype QtOptionLength(const QStringList& Arguments, qsizetype At)
{
    const QStringView word = bareOption(Arguments.at(At));
    const qsizetype equals = word.indexOf(u'=');
    const QStringView name = equals < 0 ? word : word.first(equals);
    for (const TQtOption& option : kQtOptions) {
        if (name != QLatin1String(option.name))
            continue;
        if (equals >= 0)
            return option.value == TValue::NextOrEquals || option.value == TValue::Equals ? 1 : 0;
        switch (option.value) {
        case TValue::None:
            return 1;
        case TValue::Equals:
            return 0;
        case TValue::Next:
        case TValue::NextOrEquals:
            return At + 1 < Arguments.size() ? 2 : kMissingQtValue;
        }
    }
    return 0;
}

QString MissingDisplay(const QStringList& Arguments)
{
    QString platform = chosenPlatform(Arguments);
    // In a Wayland session Qt tries Wayland first, which may find its socket by itself.
    if (platform.isEmpty() && qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland")
        return {};
    if (!platform.isEmpty() && platform.section(u':', 0, 0) != u"xcb")
        return {};
    if (!lastQtValue(Arguments, "display").isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    return kNoDisplay + u" (переменная DISPLAY не задана)"_s;
}

TDisplayFailureNet::TDisplayFailureNet(const QStringList& Arguments)
{
    netState = std::make_unique<TNetState>();
    netState->platform = chosenPlatform(Arguments);
    netState->previous = qInstallMessageHandler(displayFailureHandler);
}

TDisplayFailureNet::~TDisplayFailureNet()
{
    qInstallMessageHandler(netState->previous);
    // Held back while a failure was possible; the platform that opened has made them good,
    // but they are still worth their place in the log.
    for (const TNetState::THeld& message : netState->held)
        qt_message_output(message.type,
            QMessageLogContext(nullptr, 0, nullptr, message.category.constData()), message.message);
    netState.reset();
}

} // namespace platform
