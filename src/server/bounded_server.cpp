/*
 * Accepts connections on one thread, counts them against the traffic limits and queues them for a
 * fixed set of workers, each of which serves one connection at a time until it closes. Connection
 * presents the non-blocking socket to httplib as a stream, so httplib parses and answers requests
 * while the waiting and the bytes read are bounded here. bind() must come before serve(), which
 * blocks until stop() or a failed poll and then joins the workers. The threads share the queue
 * under a mutex, the stop flag and the stop event; the close-after-response flag is kept per
 * thread.
 */
#include "server/bounded_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <type_traits>

namespace flagrunner::server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListenBacklog = 1024;
constexpr auto kDescriptorsOut = std::chrono::milliseconds(10);
// After a response that left a body unread, what is still coming is read and dropped for a
// while, so that the client sees the response rather than a reset mid-upload.
constexpr auto kLinger = std::chrono::seconds(2);
constexpr std::size_t kLingerBytes = 16u << 20;
// The length is written out by hand: the JSON body is 92 bytes, so changing its text means
// changing the header too.
constexpr char kTurnedAway[] =
    "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nRetry-After: 5\r\n"
    "Content-Type: application/json\r\nContent-Length: 92\r\n\r\n"
    "{\"error\":\"the server has too many connections from this address or in all; try again "
    "later\"}";

int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A deadline already past gives 0, so poll returns at once; a negative timeout would make it
    // wait forever. The upper bound keeps the value within an int.
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1'000'000'000));
}

std::string addressOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text,
                  sizeof text);
        return text;
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    // An IPv4 client on an IPv6 socket shows up as a mapped address, whose last four bytes are the
    // IPv4 one. It is written in the plain IPv4 form, so that a client has the same text on either
    // kind of socket.
    if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
        inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof text);
        return text;
    }
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    return text;
}

int portOf(const sockaddr_storage& address) {
    return address.ss_family == AF_INET
               ? ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port)
               : ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
}

// One client connection, plain or TLS, on a non-blocking socket: reads wait no longer than the
// deadline in force and take no more bytes than its budget; writes give up on a reader that
// takes nothing for `stall`.
class Connection final : public httplib::Stream {
  public:
    Connection(int fd, SSL* ssl, std::string peer, std::chrono::milliseconds stall)
        : fd_(fd), ssl_(ssl), peer_(std::move(peer)), stall_(stall) {}

    // Replaces both limits rather than adding to them. Bytes already in the buffer were charged
    // when they were received and do not count against the new budget.
    void limitReads(Clock::time_point deadline, std::size_t bytes) {
        deadline_ = deadline;
        budget_ = bytes;
    }

    // A request's first byte arrives within `timeout`; false on a timeout, a close or `stop`.
    bool awaitRequest(std::chrono::milliseconds timeout, int stop) {
        // The start of a pipelined request may already sit in this buffer or, decrypted, inside
        // OpenSSL, where poll on the socket would not see it.
        if (begin_ < end_ || (ssl_ && SSL_pending(ssl_) > 0)) return true;
        pollfd fds[2] = {{fd_, POLLIN, 0}, {stop, POLLIN, 0}};
        const int ready = poll(fds, 2, static_cast<int>(timeout.count()));
        return ready > 0 && fds[1].revents == 0 && (fds[0].revents & POLLIN);
    }

    // The deadline is absolute, so a client that sends its handshake in small pieces gains no time
    // with each piece.
    bool handshake(Clock::time_point deadline) {
        for (;;) {
            const int rc = SSL_accept(ssl_);
            if (rc == 1) return true;
            const short wanted = wantedBy(rc);
            if (wanted == 0 || !ready(wanted, deadline)) return false;
        }
    }

    bool is_readable() const override { return true; }
    bool is_writable() const override { return !broken_; }

    // Goes to the socket only when the buffer is empty, and may return less than asked for. With a
    // budget of 20000 and full reads, the first receive takes 16384 bytes, the second at most
    // 3616, and the one after that fails with -1.
    ssize_t read(char* out, size_t size) override {
        if (begin_ == end_) {
            if (budget_ == 0) return -1;
            const ssize_t n = receive(std::min(sizeof buffer_, budget_));
            if (n <= 0) return n;
            budget_ -= static_cast<std::size_t>(n);
            begin_ = 0;
            end_ = static_cast<std::size_t>(n);
        }
        const std::size_t n = std::min(size, end_ - begin_);
        std::memcpy(out, buffer_ + begin_, n);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }

    // Sends all of the data or returns -1; a partial count is never reported. The stall time
    // starts afresh at each wait, so a slow reader that keeps taking bytes is not cut off. After a
    // failure broken_ stays set and later writes fail at once.
    ssize_t write(const char* data, size_t size) override {
        std::size_t done = 0;
        while (done < size && !broken_) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
            // SIGPIPE. A repeated SSL_write gets the same pointer and length, as OpenSSL requires
            // by default.
            const ssize_t n = ssl_ ? SSL_write(ssl_, data + done, static_cast<int>(size - done))
                                   : send(fd_, data + done, size - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            const short wanted = ssl_ ? wantedBy(static_cast<int>(n))
                                 : (errno == EAGAIN || errno == EINTR) ? POLLOUT
                                                                       : 0;
            if (wanted == 0 || !ready(wanted, Clock::now() + stall_)) broken_ = true;
        }
        return broken_ ? -1 : static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        ip = peer_;
        port = getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0
                   ? portOf(address)
                   : 0;
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
        ip = addressOf(address);
        port = portOf(address);
    }

    int socket() const override { return fd_; }

  private:
    // Tries to read first and waits only if nothing is there. Returns 0 when the peer has closed
    // in an orderly way, by a TLS close or the end of the stream, and -1 on an error or at the
    // deadline.
    ssize_t receive(std::size_t size) {
        for (;;) {
            short wanted = POLLIN;
            if (ssl_) {
                const int n = SSL_read(ssl_, buffer_, static_cast<int>(size));
                if (n > 0) return n;
                if (SSL_get_error(ssl_, n) == SSL_ERROR_ZERO_RETURN) return 0;
                wanted = wantedBy(n);
            } else {
                const ssize_t n = recv(fd_, buffer_, size, 0);
                if (n >= 0) return n;
                if (errno != EAGAIN && errno != EINTR) wanted = 0;
            }
            if (wanted == 0 || !ready(wanted, deadline_)) return -1;
        }
    }

    // What to poll for before repeating the TLS call, or 0 when waiting cannot help. A read may
    // need to write and the reverse, so the direction comes from OpenSSL. It must follow the
    // failed call directly, on the same thread, because SSL_get_error also looks at that thread's
    // error queue.
    short wantedBy(int sslResult) const {
        switch (SSL_get_error(ssl_, sslResult)) {
            case SSL_ERROR_WANT_READ:
                return POLLIN;
            case SSL_ERROR_WANT_WRITE:
                return POLLOUT;
            default:
                return 0;
        }
    }

    // An interrupted poll resumes with only the time left. An error or a hang-up also counts as
    // ready: the read or write that follows reports it.
    bool ready(short events, Clock::time_point deadline) const {
        pollfd fd{fd_, events, 0};
        for (;;) {
            const int rc = poll(&fd, 1, millisecondsUntil(deadline));
            if (rc > 0) return true;
            if (rc == 0 || errno != EINTR) return false;
        }
    }

    // Both are borrowed: serveConnection frees the TLS state and closes the socket once this
    // object is gone.
    int fd_;
    SSL* ssl_;
    std::string peer_;
    std::chrono::milliseconds stall_;
    Clock::time_point deadline_ = Clock::now();
    std::size_t budget_ = 0;
    char buffer_[16 * 1024];
    // The bytes received but not yet handed out are buffer_[begin_, end_); equal values mean an
    // empty buffer.
    std::size_t begin_ = 0, end_ = 0;
    bool broken_ = false;
};

thread_local bool closeAfterThisResponse = false;

}  // namespace

// Works only when called on the worker thread that is handling the request, since the flag is
// thread-local. It is cleared before each request.
void closeConnectionAfterResponse() {
    closeAfterThisResponse = true;
}

template <class Base>
BoundedServer<Base>::~BoundedServer() {
    if (listener_ >= 0) close(listener_);
    if (stopEvent_ >= 0) close(stopEvent_);
}

template <class Base>
bool BoundedServer<Base>::bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    // The first address that can be both bound and listened on wins, and the rest are not tried.
    for (addrinfo* a = found; a && listener_ < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, kListenBacklog) == 0)
            listener_ = fd;
        else
            close(fd);
    }
    freeaddrinfo(found);
    // httplib stops streaming a response once this is gone (its "shutting down").
    this->svr_sock_ = listener_;
    stopEvent_ = eventfd(0, EFD_CLOEXEC);
    return listener_ >= 0 && stopEvent_ >= 0;
}

template <class Base>
void BoundedServer<Base>::stop() {
    // The flag is set before anything is woken, so that whoever wakes finds it. The event is never
    // read back, so it stays readable and wakes the accept loop and all workers waiting for a
    // request, not just one of them.
    stopping_ = true;
    this->svr_sock_ = INVALID_SOCKET;
    const std::uint64_t one = 1;
    if (stopEvent_ >= 0 && ::write(stopEvent_, &one, sizeof one) < 0) {
        // Nothing else to do: the flag alone stops the loops at their next look.
    }
    queued_.notify_all();
}

template <class Base>
void BoundedServer<Base>::serve() {
    // The logger runs on the worker's thread inside process_request, so setting the thread's flag
    // here reaches the right connection. accessLog is moved away, so it has to be set before
    // serve().
    this->set_logger([this, previous = std::move(accessLog)](const httplib::Request& req,
                                                             const httplib::Response& res) {
        // A request httplib could not read leaves the connection's bytes out of step.
        if (res.status == 400 || res.status == 413 || res.status == 414 || res.status == 431)
            closeAfterThisResponse = true;
        if (previous) previous(req, res);
    });
    for (int i = 0; i < threads_; ++i)
        workers_.emplace_back([this] {
            std::unique_lock lock(mutex_);
            for (;;) {
                queued_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
                // A worker leaves only when the queue is empty. After stop() it still takes the
                // queued connections, but serveConnection answers no request on them and closes
                // them.
                if (waiting_.empty()) return;
                Job job = std::move(waiting_.front());
                waiting_.pop_front();
                lock.unlock();
                serveConnection(job);
                // Pairs with admit() in the accept loop, under the same address. An admitted
                // connection must leave exactly once, here or in the clean-up at the end, or the
                // address would keep a place in the count.
                traffic_.leave(job.peer);
                lock.lock();
            }
        });

    pollfd fds[2] = {{listener_, POLLIN, 0}, {stopEvent_, POLLIN, 0}};
    while (!stopping_) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (fds[1].revents) break;
        if (!(fds[0].revents & POLLIN)) continue;
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd = accept4(listener_, reinterpret_cast<sockaddr*>(&address), &length,
                               SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // The connection stays in the backlog and keeps the listener readable, so without a
            // pause this loop would spin until a descriptor is freed.
            if (errno == EMFILE || errno == ENFILE) std::this_thread::sleep_for(kDescriptorsOut);
            continue;
        }
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Job job{fd, addressOf(address), false};
        job.trusted = trustedPeer && trustedPeer(job.peer);
        if (!traffic_.admit(job.peer, job.trusted)) {
            // A TLS client has not shaken hands yet and could not read a plain response, so it is
            // just closed. MSG_DONTWAIT keeps a client from holding up the accept loop.
            if constexpr (std::is_same_v<Base, httplib::Server>)
                if (send(fd, kTurnedAway, sizeof kTurnedAway - 1, MSG_DONTWAIT | MSG_NOSIGNAL) <
                    0) {
                    // The client is gone already.
                }
            close(fd);
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            waiting_.push_back(std::move(job));
        }
        queued_.notify_one();
    }
    // The loop can also end on a failed poll, with nobody having called stop(); the workers must
    // be woken before they are joined.
    stop();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    for (const Job& job : waiting_) {
        close(job.fd);
        traffic_.leave(job.peer);
    }
    waiting_.clear();
}

template <class Base>
void BoundedServer<Base>::serveConnection(const Job& job) {
    SSL* ssl = nullptr;
    bool linger = false;
    if constexpr (std::is_same_v<Base, httplib::SSLServer>) {
        ssl = SSL_new(this->ssl_context());
        if (ssl) SSL_set_fd(ssl, job.fd);
    }
    {
        Connection connection(job.fd, ssl, job.peer, limits_.stall);
        bool open = !std::is_same_v<Base, httplib::SSLServer> ||
                    (ssl && connection.handshake(Clock::now() + limits_.header));
        for (int i = 0; open && i < limits_.requestsPerConnection && !stopping_; ++i) {
            if (!connection.awaitRequest(i == 0 ? limits_.header : limits_.idle, stopEvent_)) break;
            // The header's time starts once the request's first bytes are there, so time spent
            // idle between requests is not taken from it.
            connection.limitReads(Clock::now() + limits_.header, limits_.headerBytes);
            closeAfterThisResponse = false;
            bool clientCloses = false;
            // Tells httplib to announce the close in its response. With a limit of 100 requests,
            // that is the one at i = 99.
            const bool last = i + 1 == limits_.requestsPerConnection || stopping_;
            open = this->process_request(connection, last, clientCloses,
                                         [&](httplib::Request& req) {
                                             // httplib calls this once the headers are read and
                                             // before the body, so the body gets its own time and
                                             // budget.
                                             connection.limitReads(Clock::now() + limits_.body,
                                                                   limits_.bodyBytes);
                                             if (job.trusted && findClient) findClient(req);
                                         }) &&
                   !clientCloses && !closeAfterThisResponse;
            linger = closeAfterThisResponse;
        }
    }
    if (ssl) {
        // Called once, this sends the TLS close notice without waiting for the client's own.
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    // Ends the sending side only, so the client sees the response's end while its upload can still
    // be drained. Closing with unread bytes would reset the connection and could cost the client
    // the response.
    shutdown(job.fd, SHUT_WR);
    if (linger) {
        const auto until = Clock::now() + kLinger;
        std::size_t dropped = 0;
        char sink[16 * 1024];
        pollfd fd{job.fd, POLLIN, 0};
        while (dropped < kLingerBytes && poll(&fd, 1, millisecondsUntil(until)) > 0) {
            // Reads the raw socket, under TLS too, since the bytes are only dropped. A client that
            // keeps sending is cut off by the time or the byte limit, whichever comes first.
            const ssize_t n = recv(job.fd, sink, sizeof sink, 0);
            if (n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EINTR))) break;
            if (n > 0) dropped += static_cast<std::size_t>(n);
        }
    }
    close(job.fd);
}

// The member templates are defined in this source file, so other files can link only against the
// two servers instantiated here.
template class BoundedServer<httplib::Server>;
template class BoundedServer<httplib::SSLServer>;

}  // namespace flagrunner::server
