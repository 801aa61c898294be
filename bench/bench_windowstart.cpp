// From the start of the program to its main window shown, for `lindrel` beside a bare Qt Widgets
// window of the same size (bench_barewindow), started in turn on the same X server. "Shown" is the
// moment the X server maps the program's first top-level window. Without DISPLAY the benchmark
// starts its own Xvfb.
//
//   build/default/bench/bench_windowstart --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// An X server of our own when there is none.
class Display {
public:
    Display()
    {
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            m_name = display;
            return;
        }
        m_name = ":" + std::to_string(90 + ::getpid() % 9);
        m_server = ::fork();
        if (m_server == 0) {
            ::execlp("Xvfb", "Xvfb", m_name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp", "-noreset", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        // Ready once it answers a request.
        for (int i = 0; i < 500; ++i, ::usleep(10000)) {
            xcb_connection_t* x = xcb_connect(m_name.c_str(), nullptr);
            xcb_get_input_focus_reply_t* reply =
                xcb_connection_has_error(x)
                    ? nullptr
                    : xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
            const bool answers = reply != nullptr;
            std::free(reply);
            xcb_disconnect(x);
            if (answers)
                break;
        }
        ::setenv("DISPLAY", m_name.c_str(), 1);
    }
    ~Display()
    {
        if (m_server > 0) {
            ::kill(m_server, SIGTERM);
            ::waitpid(m_server, nullptr, 0);
        }
    }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    pid_t m_server = -1;
};

Display& display()
{
    static Display instance;
    return instance;
}

// A fresh home and working folder, so no settings of the user's are read.
class Scratch {
public:
    Scratch()
    {
        char pattern[] = "/tmp/lindrel-windowstart-XXXXXX";
        m_path = ::mkdtemp(pattern);
        ::mkdir((m_path + "/config").c_str(), 0700);
    }
    ~Scratch()
    {
        ::nftw(
            m_path.c_str(),
            [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); },
            16, FTW_DEPTH | FTW_PHYS);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Seconds from starting `program` to the map of its first top-level window, or a negative
// number when it shows none within ten seconds.
double secondsToWindow(const std::string& program, const Scratch& scratch)
{
    xcb_connection_t* x = xcb_connect(display().name().c_str(), nullptr);
    if (xcb_connection_has_error(x))
        return -1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask));

    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(scratch.path().c_str()) != 0)
            ::_exit(127);
        ::setenv("HOME", scratch.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (scratch.path() + "/config").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    double seconds = -1;
    pollfd watch{xcb_get_file_descriptor(x), POLLIN, 0};
    while (seconds < 0 && Clock::now() - start < std::chrono::seconds(10)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect && seconds < 0)
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
            std::free(event);
        }
        if (seconds < 0)
            ::poll(&watch, 1, 100);
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    xcb_disconnect(x);
    return seconds;
}

// Both programs in turn, the order swapped each time; the time taken is lindrel's.
void BM_WindowShown(benchmark::State& state)
{
    const Scratch scratch;
    double lindrel = 0, bare = 0;
    int round = 0;
    for (auto _ : state) {
        double times[2];
        for (int i = 0; i < 2; ++i) {
            const bool real = (i + round) % 2 == 0;
            times[real ? 0 : 1] =
                secondsToWindow(real ? LINDREL_PROGRAM : LINDREL_BARE_WINDOW, scratch);
        }
        ++round;
        if (times[0] < 0 || times[1] < 0) {
            state.SkipWithError("a window was not shown within ten seconds");
            break;
        }
        lindrel += times[0];
        bare += times[1];
        state.SetIterationTime(times[0]);
    }
    if (round > 0) {
        state.counters["lindrel_ms"] = 1000 * lindrel / round;
        state.counters["bare_ms"] = 1000 * bare / round;
        state.counters["ratio"] = lindrel / bare;
    }
}

} // namespace

BENCHMARK(BM_WindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
