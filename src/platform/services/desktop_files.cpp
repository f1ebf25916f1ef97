/*
 * Exchanges files and text with the player. Offer and TakeFile start from a path in folder_ and
 * let zenity replace it; when no dialog can be run, or it fails, the folder path stays in use,
 * while a dialog the player closes ends the exchange as Declined. TakeFile and TakeText stay
 * Pending until AskForFile or AskForText has been called, and one answer uses up the request. A
 * dialog blocks its caller until it closes.
 */
#include "platform/services/desktop_files.h"

#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/services/whole_file.h"

extern char** environ;

namespace regrow {

DesktopFiles::DesktopFiles(std::string folder) : folder_(std::move(folder)) {}

bool DesktopFiles::HaveDialog() const {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(display && *display) && !(wayland && *wayland)) return false;
    // Any non-empty value turns the dialogs off, even "0".
    if (const char* off = std::getenv("REGROW_NO_FILE_DIALOG"); off && *off) return false;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // With "/a:/b" (size 5), `at` goes 0, 3, 6: the last entry has no colon, so its end is the
    // size and the step past it ends the loop.
    for (std::size_t at = 0; at <= dirs.size();) {
        auto end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(at, end - at) + "/zenity";
        if (end > at && ::access(candidate.c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
#endif
}

// False means no usable answer; true with an empty `chosen` means the player closed the dialog, so
// callers must test both.
bool DesktopFiles::RunDialog(const std::vector<std::string>& args, std::string& chosen) const {
    chosen.clear();
#if defined(__EMSCRIPTEN__)
    (void)args;
    return false;
#else
    int fds[2];
    if (::pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> all{"zenity"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers borrow from `all`, which must not change until the spawn is done.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "zenity", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return false;
    }
    char buf[4096];
    // Read to the end before waiting, as a child blocked on a full pipe would never exit. End of
    // file comes only because the parent has closed its own write end.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n > 0)
            chosen.append(buf, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    // Collects the child so it leaves no zombie; a signal only restarts the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
    // zenity says 1 for a closed dialog: an answer, not a failure.
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
#endif
}

FileExchange::Answer DesktopFiles::Offer(const std::string& name, std::string_view bytes) {
    std::string path = (std::filesystem::path(folder_) / name).string();
    if (HaveDialog()) {
        std::string chosen;
        if (RunDialog({"--file-selection", "--save", "--confirm-overwrite", "--title=Export the game",
                       "--filename=" + path, "--file-filter=regrow saves | *.regrow"},
                      chosen)) {
            if (chosen.empty()) return {Outcome::Declined, {}};
            path = chosen;
        }
    }
    if (!WriteWholeFile(path, bytes)) return {Outcome::Failed, "cannot write " + path};
    return {Outcome::Done, path};
}

void DesktopFiles::AskForFile() { asked_ = true; }

FileExchange::Answer DesktopFiles::TakeFile(std::string& bytes) {
    if (!asked_) return {};
    // Cleared before the dialog runs, so a declined or failed import is not asked again on the
    // next call.
    asked_ = false;
    std::string path = (std::filesystem::path(folder_) / kImportName).string();
    if (HaveDialog()) {
        std::string chosen;
        if (RunDialog({"--file-selection", "--title=Import a game", "--file-filter=regrow saves | *.regrow",
                       "--file-filter=All files | *"},
                      chosen)) {
            if (chosen.empty()) return {Outcome::Declined, {}};
            path = chosen;
        }
    }
    if (!ReadWholeFile(path, bytes)) return {Outcome::Failed, "put the file to import at " + path};
    return {Outcome::Done, path};
}

bool DesktopFiles::CopyText(std::string_view text) { return SetClipboard(std::string(text)); }

FileExchange::Answer DesktopFiles::TakeText(std::string& text) {
    if (!askedText_) return {};
    askedText_ = false;
    text = Clipboard();
    // An empty clipboard counts as declined, since there is nothing to import.
    return {text.empty() ? Outcome::Declined : Outcome::Done, {}};
}

// Without an override, copied text stays in this object and can be pasted back only from here.
bool DesktopFiles::SetClipboard(const std::string& text) {
    memoryClipboard_ = text;
    return true;
}

std::string DesktopFiles::Clipboard() { return memoryClipboard_; }

}  // namespace regrow
