#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

namespace regrow::test {

// A forked child running `body` with the write end of a pipe; it exits with
// what body returns and never goes back into the test runner. Fork only when
// no other threads are running.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int(int out)>& body) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            ::_exit(body(fds[1]));
        }
        ::close(fds[1]);
        if (pid_ < 0)
            ::close(fds[0]);
        else
            out_ = fds[0];
    }
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The read end of the child's pipe.
    int fd() const { return out_; }
    void Kill() { ::kill(pid_, SIGKILL); }
    // Everything the child wrote, once it has exited, and its wait status.
    std::string ReadAll() {
        std::string text;
        char buf[4096];
        for (ssize_t n; out_ >= 0 && (n = ::read(out_, buf, sizeof buf)) != 0;) {
            if (n > 0)
                text.append(buf, static_cast<std::size_t>(n));
            else if (errno != EINTR)
                break;
        }
        return text;
    }
    int Wait() {
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
        pid_ = -1;
        if (out_ >= 0) ::close(out_);
        out_ = -1;
        return status;
    }

    static void Say(int out, const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            ssize_t n = ::write(out, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

}  // namespace regrow::test
