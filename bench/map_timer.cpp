// map_timer PROGRAM [ARGS...]
// Prints "<ms to mapped> <ms to first frame> <peak RSS in KiB>" for one start of PROGRAM on
// $DISPLAY, times counted from just before the exec:
// - mapped: the first MapNotify of a top-level window;
// - first frame: the first drawing into that window after it was mapped (a DamageNotify), the
//   moment the user sees the window with something in it.
// Meant for a bare X server (Xvfb, no window manager): the first window mapped on the root
// after the fork is the program's own.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

double nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

int fail(const char* why)
{
    std::fprintf(stderr, "map_timer: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2)
        return fail("usage: map_timer PROGRAM [ARGS...]");

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> conn(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(conn.get()))
        return fail("cannot connect to $DISPLAY");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn.get())).data->root;

    // The selection must be in force before the child can map anything, hence the checked
    // (round-trip) request rather than a fire-and-forget one.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (auto* err = xcb_request_check(conn.get(),
            xcb_change_window_attributes_checked(conn.get(), root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(err);
        return fail("cannot select SubstructureNotify on the root window");
    }

    // Damage tells when a window is drawn into. Every window created on the root gets a damage
    // object as soon as it is announced, well before it can be mapped and painted, so the first
    // frame of whichever one is mapped cannot slip by.
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(conn.get(), &xcb_damage_id);
    if (!damage || !damage->present)
        return fail("the X server has no DAMAGE extension");
    std::free(xcb_damage_query_version_reply(conn.get(),
        xcb_damage_query_version(conn.get(), XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const uint8_t damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;

    const int xfd = xcb_get_file_descriptor(conn.get());
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0)
        return fail("fork failed");
    if (pid == 0) {
        close(xfd); // the child opens its own connection; ours must not leak into it
        execvp(argv[1], argv + 1);
        std::perror("map_timer: exec");
        _exit(127);
    }

    double mapped = -1;
    double drawn = -1;
    xcb_window_t window = XCB_NONE;
    const double deadline = start + 30'000;
    while (drawn < 0) {
        // Block on the X socket itself; the timeout only serves to notice a child that died
        // without ever showing a window, it plays no part in the measurement.
        pollfd pfd { xfd, POLLIN, 0 };
        poll(&pfd, 1, 100);
        while (auto* ev = xcb_poll_for_event(conn.get())) {
            const uint8_t type = ev->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                auto* created = reinterpret_cast<xcb_create_notify_event_t*>(ev);
                if (created->parent == root)
                    xcb_damage_create(conn.get(), xcb_generate_id(conn.get()), created->window,
                        XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(conn.get());
            } else if (type == XCB_MAP_NOTIFY && mapped < 0) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                if (map->event == root && !map->override_redirect) {
                    mapped = nowMs();
                    window = map->window;
                }
            } else if (type == damageNotify && mapped >= 0 && drawn < 0) {
                if (reinterpret_cast<xcb_damage_notify_event_t*>(ev)->drawable == window)
                    drawn = nowMs();
            }
            std::free(ev);
        }
        if (xcb_connection_has_error(conn.get()))
            return fail("lost the X connection");
        if (drawn < 0 && (waitpid(pid, nullptr, WNOHANG) == pid || nowMs() > deadline)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return fail("the program exited or timed out before showing a window");
        }
    }

    // Let the first paint and whatever the program does right after showing itself count
    // towards its peak memory.
    const timespec settle { 0, 300'000'000 };
    nanosleep(&settle, nullptr);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return fail("wait4 failed");

    // ru_maxrss is in KiB on Linux.
    std::printf("%.3f %.3f %ld\n", mapped - start, drawn - start, usage.ru_maxrss);
    return 0;
}
