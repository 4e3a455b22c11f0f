// The CLIPBOARD selection with a real peer (xclip) in both directions, an
// owner that never answers, and file drops from an XDND 5 source.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/backend/app_session.h"
#include "tests/backend/x_client.h"
#include "tests/backend/xdnd_source.h"
#include "toolkit/backend/selection.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/base/str.h"

// POSIX leaves declaring environ to the program. posix_spawnp gets it so that xclip inherits the
// DISPLAY and LC_ALL stored by SetUp.
extern char **environ;

namespace {

// The clipboard slots the widgets call.
bool clipboard_set_text(const char *text, int64_t len) { return g_app->ops.clipboard_set_text(text, len); }
void clipboard_release() { g_app->ops.clipboard_release(); }
int clipboard_get_text(Str *out) { return g_app->ops.clipboard_get_text(out); }

// Eight characters outside Latin-1 followed by plain ASCII, so a Latin-1 copy must show eight
// question marks and then the unchanged tail.
const char *const JAPANESE = "日本語のテキスト, plain ASCII too";

// xclip with its standard input and output on files; its pid or -1.
pid_t spawn_xclip(std::vector<std::string> args, const std::string &in, const std::string &out)
{
    args.insert(args.begin(), "xclip");
    std::vector<char *> argv;
    // By reference, because argv must point into the strings of args, which live until the spawn
    // is over. A loop copy would leave dangling pointers.
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // An empty input path means no input, and /dev/null keeps the child off the test runner's own
    // standard input. An empty output path leaves standard output inherited.
    posix_spawn_file_actions_addopen(&fa, 0, in.empty() ? "/dev/null" : in.c_str(), O_RDONLY, 0);
    if (!out.empty())
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawnp returns an error number instead of setting errno, and pid has no defined value
    // after a failure, hence the reset to -1.
    if (posix_spawnp(&pid, "xclip", &fa, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// A file that cannot be opened reads as an empty string, so callers cannot tell it from an empty
// file.
std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The stream's destructor flushes and closes the file before the return, so xclip can be started
// on the path straight away.
void write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// The shell's wait status is 0 only if it ran and found the command; a shell that cannot start
// counts as xclip being absent.
bool have_xclip() { return system("command -v xclip >/dev/null 2>&1") == 0; }

// Runs the toolkit (session_) and an independent X connection (x_) in one process against the same
// server. x_ shows what the server really holds, and xclip processes that offer data stay in
// children_ until TearDown.
class SelectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a fatal failure here returns from SetUp, yet gtest still calls TearDown, which
        // therefore has to cope with null pointers and an empty dir_.
        if (!xvfb_shared(false).ok())
            GTEST_SKIP() << "no Xvfb";
        // Compound text of Japanese needs a UTF-8 locale.
        if (const char *old = getenv("LC_ALL"))
            oldLcAll_ = old;
        setenv("LC_ALL", "C.UTF-8", 1);
        // xclip is started without a display argument and finds the server through this variable.
        setenv("DISPLAY", xvfb_shared(false).display().c_str(), 1);
        session_ = std::make_unique<AppSession>(xvfb_shared(false).display());
        ASSERT_TRUE(session_->ok());
        x_ = std::make_unique<XClient>(xvfb_shared(false).display());
        win_ = window_new(nullptr, 0, WINDOW_STYLE_TITLE);
        ASSERT_NE(win_, nullptr);
        // mkdtemp writes the chosen name over the X's, so it needs a writable array. dir_ is set
        // after success only: empty tells TearDown there is nothing to remove.
        char tmpl[] = "/tmp/yomite-sel-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        // The blocking waitpid after the signal reaps each child, so neither a zombie nor a
        // running xclip is left behind.
        for (pid_t p : children_) {
            kill(p, SIGTERM);
            waitpid(p, nullptr, 0);
        }
        x_.reset();
        session_.reset();
        // An empty saved value stands for "was not set". An LC_ALL that was set but empty is
        // removed too, which means the same to setlocale.
        if (oldLcAll_.empty())
            unsetenv("LC_ALL");
        else
            setenv("LC_ALL", oldLcAll_.c_str(), 1);
        if (!dir_.empty())
            system(("rm -rf '" + dir_ + "'").c_str());
    }

    // Run the loop (answering requests) until the child ends; its status.
    int finish(pid_t pid)
    {
        // Stays -1 if the child does not end in time; 255 stands for death by a signal. Both
        // differ from the 0 that callers take as success.
        int status = -1;
        bool ended = run_until(
            win_,
            [&] {
                int st;
                // The wait must not block: xclip waits for an answer that this very thread gives
                // from the loop, so a blocking call would leave both sides waiting for each other.
                // With WNOHANG, 0 comes back while the child still runs.
                if (waitpid(pid, &st, WNOHANG) != pid)
                    return false;
                status = WIFEXITED(st) ? WEXITSTATUS(st) : 255;
                return true;
            },
            10000);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        return status;
    }

    // What xclip reads from our clipboard in the target.
    std::string xclip_out(const std::string &target)
    {
        std::string out = dir_ + "/out";
        pid_t pid = spawn_xclip({"-o", "-selection", "clipboard", "-t", target}, "", out);
        // gtest's fatal ASSERT macros compile only in functions returning void, so failures are
        // recorded here and the code goes on.
        EXPECT_GT(pid, 0);
        EXPECT_EQ(finish(pid), 0) << target;
        return read_file(out);
    }

    // xclip offers the bytes in the target until the test ends.
    void xclip_in(const std::string &target, const std::string &bytes)
    {
        std::string in = dir_ + "/in";
        write_file(in, bytes);
        // With -quiet xclip stays in the foreground. By default it forks into the background, and
        // the pid held here would end while the real owner lived on out of TearDown's reach.
        pid_t pid = spawn_xclip({"-quiet", "-i", "-selection", "clipboard", "-t", target}, in, "");
        ASSERT_GT(pid, 0);
        // Recorded before the wait below, so that TearDown ends the child even if that assertion
        // fails.
        children_.push_back(pid);
        Atom clipboard = x_->atom("CLIPBOARD");
        // The server names the new owner before this connection has read
        // the SelectionClear that tells the toolkit: wait for both.
        ASSERT_TRUE(run_until(win_, [&] {
            XWin owner = XGetSelectionOwner(x_->d, clipboard);
            return owner != None && owner != g_xb->leader && !(g_xb->run & XRUN_CLIPBOARD_OWNER);
        }));
    }

    // Xlib returns the number of unconvertible characters as a positive result, so demanding
    // Success also demands that nothing was lost. The bytes are copied before the property's
    // memory goes back to Xlib.
    std::string compound_of(const char *utf8)
    {
        char *list[1] = {const_cast<char *>(utf8)};
        XTextProperty tp;
        EXPECT_EQ(Xutf8TextListToTextProperty(x_->d, list, 1, XCompoundTextStyle, &tp), Success);
        std::string bytes(reinterpret_cast<char *>(tp.value), tp.nitems);
        XFree(tp.value);
        return bytes;
    }

    // The reverse of compound_of. The property is filled by hand and borrows the string's bytes,
    // which Xlib only reads; with format 8, nitems counts bytes. The strings of the list are
    // joined, and a failed conversion gives an empty result.
    std::string utf8_of_compound(const std::string &bytes)
    {
        XTextProperty tp;
        tp.value = reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.data()));
        tp.encoding = x_->atom("COMPOUND_TEXT");
        tp.format = 8;
        tp.nitems = bytes.size();
        char **list = nullptr;
        int n = 0;
        std::string out;
        if (Xutf8TextPropertyToTextList(x_->d, &tp, &list, &n) >= 0 && list) {
            for (int i = 0; i < n; i++)
                out += list[i];
            XFreeStringList(list);
        }
        return out;
    }

    std::string oldLcAll_;
    std::string dir_;
    std::vector<pid_t> children_;
    std::unique_ptr<AppSession> session_;
    std::unique_ptr<XClient> x_;
    // Never destroyed by the fixture itself. It gives run_until a window to work with and serves
    // the drop tests as target.
    Window *win_ = nullptr;
};

TEST_F(SelectionTest, CopiedTextIsReadByAnotherProgramInEachTarget)
{
    if (!have_xclip())
        GTEST_SKIP() << "xclip is not installed";
    // The toolkit owns the selection from here on. Each xclip_out starts a fresh reader and
    // answers it from the loop, so one copy has to serve several conversions.
    ASSERT_TRUE(clipboard_set_text(JAPANESE, -1));
    EXPECT_EQ(xclip_out("UTF8_STRING"), JAPANESE);
    EXPECT_EQ(xclip_out("text/plain;charset=utf-8"), JAPANESE);
    std::string compound = xclip_out("COMPOUND_TEXT");
    EXPECT_NE(compound, JAPANESE); // really converted
    EXPECT_EQ(utf8_of_compound(compound), JAPANESE);
    // Latin-1 for programs that know nothing else.
    EXPECT_EQ(xclip_out("STRING"), "????????, plain ASCII too");
    ASSERT_TRUE(clipboard_set_text("café", -1));
    // é is two bytes in UTF-8 but the single byte 0xE9 in Latin-1: five bytes were set and four
    // come out.
    EXPECT_EQ(xclip_out("STRING"), "caf\xe9");
    std::string targets = xclip_out("TARGETS");
    for (const char *t : {"TARGETS", "text/plain;charset=utf-8", "UTF8_STRING", "COMPOUND_TEXT", "STRING"})
        EXPECT_NE(targets.find(t), std::string::npos) << t;
    // A target that is not offered is refused.
    std::string out = dir_ + "/refused";
    // Spawned directly, as xclip_out expects exit status 0. The separate output file cannot hold
    // the result of an earlier read.
    pid_t pid = spawn_xclip({"-o", "-selection", "clipboard", "-t", "image/png"}, "", out);
    EXPECT_NE(finish(pid), 0);
    EXPECT_TRUE(read_file(out).empty());
}

TEST_F(SelectionTest, AMegabyteGoesOutWholeAndComesInWhole)
{
    if (!have_xclip())
        GTEST_SKIP() << "xclip is not installed";
    std::string mb;
    // Running numbers make the text differ along its length, so a lost, repeated or swapped piece
    // shows up. It starts "0行\n1 2 3 ", with the multibyte character after each multiple of 7.
    for (int i = 0; mb.size() < (1u << 20); i++)
        mb += std::to_string(i) + (i % 7 ? " " : "行\n");
    // The loop may overshoot by part of its last item; this cuts the text to exactly 1048576
    // bytes.
    mb.resize(1u << 20);
    ASSERT_TRUE(clipboard_set_text(mb.data(), static_cast<int64_t>(mb.size())));
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both megabytes on a failure.
    EXPECT_TRUE(xclip_out("UTF8_STRING") == mb);

    // Makes xclip's text differ from the one the toolkit set before, so an answer out of the
    // toolkit's own old copy cannot pass.
    std::replace(mb.begin(), mb.end(), ' ', '_');
    xclip_in("UTF8_STRING", mb);
    EXPECT_FALSE(g_xb->run & XRUN_CLIPBOARD_OWNER); // lost to xclip
    SelectionData data;
    ASSERT_EQ(xselection_fetch(g_xb->atoms[ATOM_CLIPBOARD], g_xb->atoms[ATOM_UTF8_STRING], CurrentTime, &data,
                               CLIPBOARD_MAX_TEXT),
              SelectionFetch::OK);
    EXPECT_EQ(data.format, 8);
    EXPECT_TRUE(data.bytes == mb);
    // A paste keeps what a text holds.
    StrHolder s;
    ASSERT_EQ(clipboard_get_text(s.get()), CLIPBOARD_OK);
    // The status is OK although the megabyte arrives cut: the expected length is one less than the
    // allocation limit of a Str.
    EXPECT_EQ(s->len, STR_MAX_ALLOC - 1);
    // A limit smaller than the text breaks the transfer off.
    EXPECT_EQ(xselection_fetch(g_xb->atoms[ATOM_CLIPBOARD], g_xb->atoms[ATOM_UTF8_STRING], CurrentTime, &data, 1000),
              SelectionFetch::FAILED);
}

struct PasteCase {
    const char *target;
    // Asks for conversion at run time, because compound_of needs the display connection, which
    // does not exist yet when the table of cases is built.
    bool compound;
    int status;
    const char *bytes = nullptr; // offered instead of the Japanese text
    // Null means that the Japanese text is expected.
    const char *pasted = nullptr;
};

class PasteFromXclip : public SelectionTest, public testing::WithParamInterface<PasteCase> { };

TEST_P(PasteFromXclip, GetsTheTextOrAClearStatus)
{
    if (!have_xclip())
        GTEST_SKIP() << "xclip is not installed";
    const PasteCase &c = GetParam();
    // compound is looked at first, then bytes; with neither, the Japanese text is offered as it
    // stands.
    xclip_in(c.target, c.compound ? compound_of(JAPANESE) : c.bytes ? std::string(c.bytes) : std::string(JAPANESE));
    StrHolder s;
    // The prefix shows that a paste appends on success and leaves the string alone otherwise:
    // Latin-1 input ends as "before:café crème", the image/png case as plain "before:".
    str_set(s.get(), "before:");
    ASSERT_EQ(clipboard_get_text(s.get()), c.status);
    std::string want = c.pasted ? c.pasted : JAPANESE;
    EXPECT_EQ(s->c_str(), c.status == CLIPBOARD_OK ? "before:" + want : std::string("before:"));
}

// In the STRING row 0xE9 and 0xE8 must each grow to two UTF-8 bytes. In the last row an owner
// exists but offers no text, which has a status of its own, apart from having no owner.
INSTANTIATE_TEST_SUITE_P(Targets, PasteFromXclip,
                         testing::Values(PasteCase {"UTF8_STRING", false, CLIPBOARD_OK},
                                         PasteCase {"text/plain;charset=utf-8", false, CLIPBOARD_OK},
                                         PasteCase {"COMPOUND_TEXT", true, CLIPBOARD_OK},
                                         PasteCase {"STRING", false, CLIPBOARD_OK, "caf\xe9 cr\xe8me", "café crème"},
                                         PasteCase {"image/png", false, CLIPBOARD_NO_TARGET}));

TEST_F(SelectionTest, OwnContentPastesDirectlyAndIsForgottenOnRelease)
{
    // Seven bytes with a zero in the middle. The paste is compared as a C string, so it has to
    // read as "abc".
    ASSERT_TRUE(clipboard_set_text("abc\0def", 7));
    EXPECT_EQ(XGetSelectionOwner(x_->d, x_->atom("CLIPBOARD")), g_xb->leader);
    StrHolder s;
    EXPECT_EQ(clipboard_get_text(s.get()), CLIPBOARD_OK);
    EXPECT_STREQ(s->c_str(), "abc");
    clipboard_release();
    EXPECT_EQ(XGetSelectionOwner(x_->d, x_->atom("CLIPBOARD")), static_cast<XWin>(None));
    EXPECT_EQ(clipboard_get_text(s.get()), CLIPBOARD_NO_OWNER);
    // One byte over the limit: the call has to return false instead of cutting the text.
    std::string huge(CLIPBOARD_MAX_TEXT + 1, 'x');
    EXPECT_FALSE(clipboard_set_text(huge.data(), static_cast<int64_t>(huge.size())));
}

TEST_F(SelectionTest, AnOwnerThatNeverAnswersCostsAboutASecond)
{
    // The window belongs to x_, whose events nobody reads in this test, so the server accepts it
    // as owner while requests sent to it stay unanswered.
    XWin silent = XCreateSimpleWindow(x_->d, DefaultRootWindow(x_->d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(x_->d, x_->atom("CLIPBOARD"), silent, CurrentTime);
    // Requests on two connections have no order between them. The sync makes sure the silent owner
    // is in place before the toolkit asks.
    XSync(x_->d, False);
    StrHolder s;
    long long start = time_now_ms();
    EXPECT_EQ(clipboard_get_text(s.get()), CLIPBOARD_NO_TARGET);
    long long spent = time_now_ms() - start;
    // The 50 ms are slack for rounding in the clock and the wait.
    EXPECT_GE(spent, SELECTION_WAIT_MS - 50);
    EXPECT_LT(spent, 4 * SELECTION_WAIT_MS); // a hang guard, not a speed goal
    EXPECT_TRUE(s->len == 0);
}

// A literal's bytes, zero bytes included.
#define BYTES(lit) std::string(lit, sizeof(lit) - 1)

// --- drops -------------------------------------------------------------

struct DropCase {
    const char *name;
    // A std::string, because one case has a zero byte in the middle of its list.
    std::string uris;
    std::vector<std::string> paths; // empty: no drop event
};

std::string hostname()
{
    char name[256] = "";
    // The buffer starts zeroed and its last byte is held back, so the name is terminated even if
    // gethostname cuts it short.
    gethostname(name, sizeof name - 1);
    return name;
}

// The window's handler is replaced by record, which finds the fixture through userPtr. show_target
// has to come before run_source, which needs the root position it stores.
class DropTest : public SelectionTest, public testing::WithParamInterface<DropCase> {
protected:
    static int record(Widget *w, Event *ev)
    {
        auto *self = static_cast<DropTest *>(w->userPtr);
        if (ev->type != EVENT_DROP)
            return widget_default_event(w, ev);
        self->drops_++;
        // The array ends with a null pointer, and a null array counts as no paths. Each path is
        // copied into a std::string, so it outlives the event.
        for (char **p = static_cast<EventDrop *>(ev)->paths; p && *p; p++)
            self->paths_.push_back(*p);
        return 1;
    }
    // Show the window and give the root position of its pixel (10, 10).
    void show_target(bool accepts)
    {
        if (accepts)
            win_->stateFlags |= WIDGET_STATE_ACCEPT_DROP;
        win_->userPtr = this;
        win_->onEvent = record;
        window_resize(win_, 120, 80);
        window_show(win_, true);
        ASSERT_TRUE(win_->winState & WINDOW_MAPPED);
        XWin child;
        // Asks the server for the position, because a drag source speaks in root coordinates.
        // Pixel (10, 10) lies well inside the 120 by 80 window.
        XTranslateCoordinates(x_->d, win_->backend->xwin, DefaultRootWindow(x_->d), 10, 10, &rootX_, &rootY_, &child);
    }
    // Run the source's exchange beside the loop, and let the events of the
    // drop be dispatched.
    void run_source(DropSource &src)
    {
        std::atomic<bool> done {false};
        // The source's exchange blocks until the toolkit answers, so it gets its own thread and
        // connection while the toolkit stays on this one. The atomic flag tells the loop when to
        // stop.
        std::thread t([&] {
            src.run(win_->backend->xwin, rootX_, rootY_);
            done = true;
        });
        bool ended = run_until(
            win_, [&] { return done.load(); }, 10000);
        // Joined before the assertion: a fatal failure returns at once, and destroying a thread
        // that is still joinable would end the whole program.
        t.join();
        ASSERT_TRUE(ended);
        // The source can be finished while the drop event still waits in the queue, so the loop
        // runs until the queue is empty and the counters can be read.
        run_until(win_, [] { return g_app->eventQueue.empty(); });
    }
    int rootX_ = 0, rootY_ = 0;
    // Counted apart from the paths, so that one event with three paths differs from three events.
    int drops_ = 0;
    std::vector<std::string> paths_;
};

TEST_P(DropTest, TurnsFileUrisIntoLocalPaths)
{
    const DropCase &c = GetParam();
    show_target(true);
    EXPECT_EQ(x_->prop32(win_->backend->xwin, "XdndAware"), std::vector<long> {5});
    DropSource src(xvfb_shared(false).display());
    ASSERT_NE(src.d, nullptr);
    src.uriList = c.uris;
    run_source(src);
    // Accepted in every case, even those that yield no path: the answer to the drag comes before
    // the list is requested. Whether the drop then finishes as a success depends on a usable path
    // being found.
    EXPECT_EQ(src.statusAccept, 1);
    EXPECT_EQ(src.requests, 1);
    EXPECT_EQ(src.finished, c.paths.empty() ? 0 : 1);
    EXPECT_EQ(drops_, c.paths.empty() ? 0 : 1);
    EXPECT_EQ(paths_, c.paths);
}

// With n = 200000 and the tail used below, each entry has 55 bytes plus its digits, about 12
// million bytes in all.
std::string many_uris(int n, const char *tail)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += "file:///books/" + std::to_string(i) + tail + "\r\n";
    return s;
}

// Covers an empty host, localhost and this machine's own name as local, and another host as
// foreign. %2B and %25 decode to + and %. A bare newline also ends an entry, and the last entry
// may lack a line end.
INSTANTIATE_TEST_SUITE_P(
    Lists, DropTest,
    testing::Values(
        DropCase {"SpacesEscapesAndKanji",
                  "file:///tmp/my%20books/a%2Bb%25.txt\r\nfile:///tmp/%E9%9D%92%E7%A9%BA%20%E6%96%87%E5%BA%AB."
                  "txt\r\nfile:///tmp/raw 日本.zip\r\n",
                  {"/tmp/my books/a+b%.txt", "/tmp/青空 文庫.txt", "/tmp/raw 日本.zip"}},
        DropCase {"CommentsOtherSchemesAndHosts",
                  "# a comment\r\nhttp://example.org/x.txt\r\nfile://localhost/home/a.txt\r\nfile://" + hostname() +
                      "/home/b.txt\r\nfile://elsewhere.example/c.txt\nfile:///last.txt",
                  {"/home/a.txt", "/home/b.txt", "/last.txt"}},
        DropCase {"NoFileEntryGivesNothing", "http://example.org/book.txt\r\n# file:///x\r\n", {}},
        DropCase {"MalformedGivesNothing", BYTES("file://\r\n\x01\x02\xff garbage\r\nfile:noslash\r\n"), {}},
        DropCase {"ZeroByteEndsTheList", BYTES("file:///a.txt\r\n\0file:///b.txt\r\n"), {"/a.txt"}},
        DropCase {"HugeListIsRefused", many_uris(200000, "-a-rather-long-file-name-for-a-book.txt"), {}}),
    [](const testing::TestParamInfo<DropCase> &i) { return i.param.name; });

// Ends the modal loop of its dialog once the flag is set.
struct ModalEnder {
    std::atomic<bool> *done;
    Window *dialog;
};

// Runs on the loop's thread through the timer, so the source's thread needs to do no more than set
// the flag. dialog_end is what lets dialog_run return in the test.
int end_modal_when_done(Widget *w, Event *ev)
{
    auto *m = static_cast<ModalEnder *>(w->userPtr);
    if (ev->type == EVENT_TIMER && m->done->load())
        dialog_end(m->dialog, 0);
    return 1;
}

TEST_F(DropTest, AWindowBlockedByAModalDialogRefusesTheDrag)
{
    show_target(true);
    Window *dialog = dialog_new(win_, 0, WINDOW_STYLE_TITLE);
    ASSERT_NE(dialog, nullptr);
    window_resize(dialog, 40, 30);
    DropSource src(xvfb_shared(false).display());
    src.uriList = "file:///a.txt\r\n";
    std::atomic<bool> done {false};
    ModalEnder ender {&done, dialog};
    // A hidden widget that exists to own the timer and its handler.
    Widget *poll = widget_new(dialog, sizeof(Widget));
    poll->stateFlags &= ~WIDGET_STATE_VISIBLE;
    poll->userPtr = &ender;
    poll->onEvent = end_modal_when_done;
    timer_add(poll, 1, 5, nullptr);
    std::thread t([&] {
        src.run(win_->backend->xwin, rootX_, rootY_);
        done = true;
    });
    // Takes the place of run_until: the modal loop has to be the one running while the drag
    // arrives, which is why run_source is not used here.
    dialog_run(dialog, true);
    t.join();
    EXPECT_EQ(src.statusAccept, 0);
    EXPECT_EQ(src.finished, 0);
    EXPECT_EQ(src.requests, 0);
    EXPECT_EQ(drops_, 0);
}

TEST_F(DropTest, TypeListIsReadAndALeaveDropsNothing)
{
    show_target(true);
    DropSource src(xvfb_shared(false).display());
    src.typeList = true;
    src.drop = false;
    run_source(src);
    EXPECT_EQ(src.statusAccept, 1);
    // The data is requested at the drop, not during the drag, so a drag that leaves again costs no
    // request.
    EXPECT_EQ(src.requests, 0);
    EXPECT_EQ(drops_, 0);
    EXPECT_EQ(g_xb->dndWindow, nullptr);
}

TEST_F(DropTest, SourcesWithoutUrisAndWindowsWithoutTargetsAreRefused)
{
    show_target(false);
    EXPECT_TRUE(x_->prop32(win_->backend->xwin, "XdndAware").empty());
    {
        DropSource src(xvfb_shared(false).display());
        src.uriList = "file:///a.txt\r\n";
        run_source(src);
        EXPECT_EQ(src.statusAccept, 0);
        EXPECT_EQ(src.requests, 0);
        EXPECT_EQ(src.finished, 0);
    }
    // From here the window takes drops, so the second refusal has to come from the types the
    // source offers.
    win_->stateFlags |= WIDGET_STATE_ACCEPT_DROP;
    DropSource src(xvfb_shared(false).display());
    src.offerUris = false;
    src.uriList = "file:///a.txt\r\n";
    run_source(src);
    EXPECT_EQ(src.statusAccept, 0);
    EXPECT_EQ(src.finished, 0);
    EXPECT_EQ(drops_, 0);
}

} // namespace
