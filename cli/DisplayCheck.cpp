#include "cli/DisplayCheck.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace lindrel {
namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Connects once to a socket address and hangs up; nothing is said to the server.
bool answers(int family, const sockaddr* address, socklen_t size)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, address, size) == 0;
    ::close(fd);
    return connected;
}

// `path` as a socket in the file system, or with `abstract` in Linux's abstract names.
bool localSocketAnswers(const std::string& path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const socklen_t size =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    return answers(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), size);
}

bool loopbackAnswers(unsigned short port)
{
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (answers(AF_INET, reinterpret_cast<const sockaddr*>(&v4), sizeof v4))
        return true;
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    v6.sin6_addr = in6addr_loopback;
    return answers(AF_INET6, reinterpret_cast<const sockaddr*>(&v6), sizeof v6);
}

// DISPLAY is [protocol/][host]:number[.screen]. A local server is asked where libxcb would ask
// it: its abstract socket, its socket file, then (for an empty host) TCP on the loopback. A
// remote one, or a form not known here, is left to Qt.
bool xServerAnswers()
{
    std::string display = variable("DISPLAY");
    if (display.empty())
        return false;
    if (display[0] == '/')
        return true; // a socket named by its path
    std::string protocol;
    if (const std::size_t slash = display.find('/'); slash != std::string::npos) {
        protocol = display.substr(0, slash);
        display.erase(0, slash + 1);
    }
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return true;
    const std::string host = display.substr(0, colon);
    const std::string rest = display.substr(colon + 1);
    const std::size_t digits = rest.find_first_not_of("0123456789");
    const std::string number = rest.substr(0, digits);
    if (number.empty() || number.size() > 5 || (digits != std::string::npos && rest[digits] != '.'))
        return true;
    if (!host.empty() && host != "unix")
        return true;
    if (protocol.empty() || protocol == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        if (localSocketAnswers(socket, true) || localSocketAnswers(socket, false))
            return true;
    }
    const long port = 6000 + std::atol(number.c_str());
    return host.empty() && (protocol.empty() || protocol == "tcp") && port <= 65535 &&
           loopbackAnswers((unsigned short)port);
}

// Where libwayland connects: WAYLAND_SOCKET, a descriptor handed over, or the socket
// WAYLAND_DISPLAY names (wayland-0 by default) in XDG_RUNTIME_DIR.
bool waylandAnswers()
{
    if (!variable("WAYLAND_SOCKET").empty())
        return true;
    std::string name = variable("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    if (name[0] != '/') {
        const std::string folder = variable("XDG_RUNTIME_DIR");
        if (folder.empty())
            return false;
        name = folder + '/' + name;
    }
    return localSocketAnswers(name, false);
}

// The platforms Qt would try, in its order: -platform, else QT_QPA_PLATFORM; none when Qt
// chooses by itself.
std::vector<std::string> chosenPlatforms(int argc, char* argv[])
{
    std::string chosen = variable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            chosen = argv[i + 1];
    std::vector<std::string> platforms;
    std::size_t start = 0;
    while (start <= chosen.size() && !chosen.empty()) {
        const std::size_t end = std::min(chosen.find(';', start), chosen.size());
        // Options follow the name after a colon: "xcb:nograb".
        const std::string item = chosen.substr(start, end - start);
        const std::string name = item.substr(0, item.find(':'));
        if (!name.empty())
            platforms.push_back(name);
        start = end + 1;
    }
    return platforms;
}

bool reachable(const std::string& platform)
{
    if (platform == "xcb")
        return xServerAnswers();
    if (platform.rfind("wayland", 0) == 0)
        return waylandAnswers();
    return true;
}

} // namespace

std::string unreachableDisplay(int argc, char* argv[])
{
    const std::vector<std::string> platforms = chosenPlatforms(argc, argv);
    if (platforms.empty()) {
        // Qt picks xcb or Wayland by the session.
        if (variable("DISPLAY").empty() && variable("WAYLAND_DISPLAY").empty())
            return "DISPLAY or WAYLAND_DISPLAY is not set";
        if (xServerAnswers() || waylandAnswers())
            return {};
        return "no display answers at DISPLAY or WAYLAND_DISPLAY";
    }
    std::string names;
    for (const std::string& platform : platforms) {
        if (reachable(platform))
            return {};
        names += (names.empty() ? "" : ", ") + platform;
    }
    return "no display answers for the Qt platform " + names;
}

void printNoDisplay(const std::string& why)
{
    std::fprintf(stderr,
                 "lindrel: the window needs a display (%s); without one use "
                 "'lindrel --recode FILE...' or 'lindrel --extract-and-convert'.\n",
                 why.c_str());
}

} // namespace lindrel
