/*
 * Moves save files and text between the program and the browser page. Outgoing bytes go straight
 * from the heap into a download or the clipboard; incoming ones are written by script to one path
 * in the page's in-memory file system, read back with ReadWholeFile and then removed. Picking a
 * file is asynchronous: AskForFile opens the picker, and TakeFile is polled until the state in
 * Module.regrowPick leaves 0. Pasting blocks in a prompt inside TakeText, so asking for text needs
 * no more than a flag.
 */
#include "platform/web/web_files.h"

#include <emscripten.h>

#include <cstdio>

#include "platform/services/whole_file.h"

namespace {

// Where the picker's file or the pasted text is put for the program to read
// (the page's memory only).
constexpr const char* kPicked = "/tmp/regrow-picked";

// clang-format off
EM_JS(int, regrow_download, (const char* name, const char* bytes, int size), {
    try {
        var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type : "application/octet-stream"});
        var a = document.createElement("a");
        a.href = URL.createObjectURL(blob);
        a.download = UTF8ToString(name);
        a.style.display = "none";
        document.body.appendChild(a);
        a.click();
        // The object URL must outlive the click, because the browser may still be reading the blob
        // after this function returns; the link and URL are released five seconds later.
        setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 5000);
        return 1;
    } catch (e) {
        console.warn("regrow: no download: " + e);
        return 0;
    }
});

EM_JS(void, regrow_pick_file, (const char* to), {
    var path = UTF8ToString(to);
    var pick = Module.regrowPick = {state : 0};
    var input = document.createElement("input");
    input.type = "file";
    input.accept = ".regrow,text/plain,application/octet-stream";
    input.style.display = "none";
    var settle = function(state) {
        // The first outcome wins. `pick` belongs to this request, so a late event from an earlier
        // picker cannot change the state of a newer one.
        if (pick.state == 0) pick.state = state;
        input.remove();
    };
    input.addEventListener("cancel", function() { settle(2); });
    input.addEventListener("change", function() {
        var f = input.files && input.files[0];
        if (!f) return settle(2);
        if (f.size > 8 * 1024 * 1024) return settle(3);  // more than any save: not read at all
        f.arrayBuffer().then(function(buf) {
            // The file is written before the state becomes 1, so a poll that sees 1 finds the
            // bytes in place.
            FS.writeFile(path, new Uint8Array(buf));
            settle(1);
        }, function() { settle(3); });
    });
    document.body.appendChild(input);
    input.click();
});

// 0 is still waiting (or never asked), 1 written, 2 cancelled or no file, 3 too large or
// unreadable.
EM_JS(int, regrow_picked, (), { return Module.regrowPick ? Module.regrowPick.state : 0; });

// The size bounds the read, since a string_view need not end in a zero byte. The clipboard answers
// later, so 1 is returned before the outcome is known; a refusal falls back to the prompt.
EM_JS(int, regrow_copy_text, (const char* text, int size), {
    var t = UTF8ToString(text, size);
    var show = function() { window.prompt("Copy this text", t); };
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(t).catch(show);
    else
        show();
    return 1;
});

EM_JS(int, regrow_paste_text, (const char* to), {
    var t = window.prompt("Paste the text of a regrow save", "");
    if (!t) return 0;
    FS.writeFile(UTF8ToString(to), t);
    return 1;
});
// clang-format on

}  // namespace

namespace regrow::web {

FileExchange::Answer WebFiles::Offer(const std::string& name, std::string_view bytes) {
    if (!regrow_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size())))
        return {Outcome::Failed, "this browser cannot download it"};
    return {Outcome::Done, "your downloads as " + name};
}

void WebFiles::AskForFile() {
    asked_ = true;
    regrow_pick_file(kPicked);
}

FileExchange::Answer WebFiles::TakeFile(std::string& bytes) {
    if (!asked_) return {};
    const int state = regrow_picked();
    if (state == 0) return {};
    // Cleared once the picker has settled, so one request gives one final answer and later polls
    // return the empty one.
    asked_ = false;
    if (state == 2) return {Outcome::Declined, {}};
    const bool read = state == 1 && ReadWholeFile(kPicked, bytes);
    std::remove(kPicked);
    if (!read) return {Outcome::Failed, "the file could not be read"};
    return {Outcome::Done, {}};
}

bool WebFiles::CopyText(std::string_view text) {
    return regrow_copy_text(text.data(), static_cast<int>(text.size())) != 0;
}

FileExchange::Answer WebFiles::TakeText(std::string& text) {
    if (!askedText_) return {};
    askedText_ = false;
    if (!regrow_paste_text(kPicked)) return {Outcome::Declined, {}};
    const bool read = ReadWholeFile(kPicked, text);
    std::remove(kPicked);
    // Text that is empty or could not be read counts as declined, not as failed.
    return {read && !text.empty() ? Outcome::Done : Outcome::Declined, {}};
}

}  // namespace regrow::web
