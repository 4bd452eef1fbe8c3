// What the X server and the window manager know of a window, read the way a desktop's other
// programs (panels, pagers, the window manager itself) read it: from the window's properties.
// And the requests those programs send, such as a taskbar's minimise or activate.
#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

class X11Window
{
public:
    // The connection the application already has; null when not on X11.
    static xcb_connection_t* connection()
    {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }

    explicit X11Window(WId id)
        : c_(connection())
        , id_(static_cast<xcb_window_t>(id))
    { }

    static xcb_atom_t atom(const char* name)
    {
        xcb_connection_t* c = connection();
        const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    static QByteArray atomName(xcb_atom_t atom)
    {
        xcb_connection_t* c = connection();
        const std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr), &std::free);
        if (!reply)
            return {};
        return QByteArray(
            xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
    }

    // The raw value of a property, empty when the window has none.
    QByteArray property(const char* name) const
    {
        const auto cookie = xcb_get_property(c_, 0, id_, atom(name), XCB_ATOM_ANY, 0, 4096);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c_, cookie, nullptr), &std::free);
        if (!reply || reply->type == XCB_ATOM_NONE)
            return {};
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
            xcb_get_property_value_length(reply.get()));
    }

    QList<std::uint32_t> cardinals(const char* name) const
    {
        const QByteArray bytes = property(name);
        QList<std::uint32_t> values(bytes.size() / 4);
        if (!values.isEmpty())
            std::memcpy(values.data(), bytes.constData(), values.size() * 4);
        return values;
    }

    QString utf8(const char* name) const { return QString::fromUtf8(property(name)); }

    // The names of the atoms a property lists (_NET_WM_ALLOWED_ACTIONS, _NET_WM_STATE).
    QList<QByteArray> atomNames(const char* name) const
    {
        QList<QByteArray> names;
        for (const std::uint32_t a : cardinals(name))
            names << atomName(a);
        return names;
    }

    // The ICCCM state the window manager keeps: 1 shown, 3 minimised, 0 not managed.
    std::uint32_t wmState() const { return cardinals("WM_STATE").value(0, 0); }

    // Asks the window manager for something, as another client does: a message to the root
    // window about this one.
    void ask(const char* message, std::array<std::uint32_t, 5> data) const
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id_;
        event.type = atom(message);
        for (std::size_t i = 0; i < data.size(); ++i)
            event.data.data32[i] = data[i];
        xcb_send_event(c_, 0, screen->root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&event));
        xcb_flush(c_);
    }
    // Minimise, as a title-bar button or a taskbar does.
    void minimise() const { ask("WM_CHANGE_STATE", { 3, 0, 0, 0, 0 }); }
    // Bring back and activate, as a click on the window's taskbar entry does (source 2: a pager).
    void activate() const { ask("_NET_ACTIVE_WINDOW", { 2, XCB_CURRENT_TIME, 0, 0, 0 }); }

    static X11Window root()
    {
        return X11Window(xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root);
    }

    // Whether a window manager runs on the screen.
    static bool managed()
    {
        xcb_connection_t* c = connection();
        if (!c)
            return false;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        return !X11Window(screen->root).property("_NET_SUPPORTING_WM_CHECK").isEmpty();
    }

private:
    xcb_connection_t* c_;
    xcb_window_t id_;
};
