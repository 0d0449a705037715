// The plainest SMTP server the mail client can talk to, for smtp_bench: one
// thread, epoll, no parsing beyond what a session needs. It greets with 220,
// answers DATA with 354 and the end of the message with 250, QUIT with 221
// (then closes), and every other line with 250. It listens on a free
// loopback port, prints that port on its first line of output, and runs
// until its standard input ends; then it prints the number of messages it
// took and exits. No Qt and no library: the server must cost next to
// nothing, so that what a client costs shows.
//   smtp_sink
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <unordered_map>

namespace {

struct Session
{
    std::string pending; // received bytes not yet taken as lines
    bool inData = false;
};

bool sendAll(int fd, const char *text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::send(fd, text, left, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text += n;
        left -= size_t(n);
    }
    return true;
}

bool startsWithCommand(std::string_view line, const char *command)
{
    const size_t n = std::strlen(command);
    if (line.size() < n || strncasecmp(line.data(), command, n) != 0)
        return false;
    return line.size() == n || line[n] == ' ';
}

} // namespace

int main()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener, 128) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        std::perror("smtp_sink");
        return 1;
    }
    std::printf("%u\n", unsigned(ntohs(address.sin_port)));
    std::fflush(stdout);

    const int poller = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    ::epoll_ctl(poller, EPOLL_CTL_ADD, listener, &event);
    event.data.fd = STDIN_FILENO;
    ::epoll_ctl(poller, EPOLL_CTL_ADD, STDIN_FILENO, &event);

    std::unordered_map<int, Session> sessions;
    long messages = 0;
    const auto drop = [&](int fd) {
        ::epoll_ctl(poller, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        sessions.erase(fd);
    };
    epoll_event ready[64];
    char buffer[64 * 1024];
    for (;;) {
        const int count = ::epoll_wait(poller, ready, 64, -1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        for (int i = 0; i < count; ++i) {
            const int fd = ready[i].data.fd;
            if (fd == STDIN_FILENO) {
                // The bench is done with us.
                std::printf("%ld\n", messages);
                return 0;
            }
            if (fd == listener) {
                for (;;) {
                    const int client = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (client < 0)
                        break;
                    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
                    event.data.fd = client;
                    ::epoll_ctl(poller, EPOLL_CTL_ADD, client, &event);
                    sessions[client] = Session{};
                    sendAll(client, "220 sink ready\r\n");
                }
                continue;
            }
            Session &session = sessions[fd];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                if (n < 0 && (errno == EAGAIN || errno == EINTR))
                    continue;
                drop(fd);
                continue;
            }
            session.pending.append(buffer, size_t(n));
            bool open = true;
            size_t start = 0;
            for (size_t end; open && (end = session.pending.find("\r\n", start)) != std::string::npos; start = end + 2) {
                const std::string_view line(session.pending.data() + start, end - start);
                if (session.inData) {
                    if (line == ".") {
                        session.inData = false;
                        ++messages;
                        open = sendAll(fd, "250 accepted\r\n");
                    }
                } else if (startsWithCommand(line, "DATA")) {
                    session.inData = true;
                    open = sendAll(fd, "354 go ahead\r\n");
                } else if (startsWithCommand(line, "QUIT")) {
                    sendAll(fd, "221 bye\r\n");
                    open = false;
                } else {
                    open = sendAll(fd, "250 ok\r\n");
                }
            }
            if (!open) {
                drop(fd);
                continue;
            }
            session.pending.erase(0, start);
        }
    }
    return 1;
}
