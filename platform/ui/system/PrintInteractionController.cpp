/*
 * Prints one picture as a single PDF page, through lp or into a folder, and shows a panel that
 * tells how it went. presentAnimated starts a Run, which carries the panel, the callbacks and the
 * printing state, while a background task looks for a printer. print hands a copied job to the
 * background, where printAway decodes it, writes the PDF and calls lp; printEnded takes the
 * outcome back on the main loop. A run ends through finish, after which a run set aside earlier
 * may get its panel back to tell its own end.
 */
#include "platform/ui/system/PrintInteractionController.h"

#include "platform/core/Locale.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace services {

namespace {

// Guards the three settings below. It is held just long enough to copy or set them, not while a
// folder source or a sink is called, since this mutex is not recursive.
std::mutex g_printLock;
bool g_available = true;
std::shared_ptr<PrintSink> g_sink;
PrintInteractionController::FolderSource g_outboxSource;

// Texts ending in a space or a line break are prefixes: a name, a path or an error message is
// added to them.
struct PanelText {
    std::string_view key, ru, uk;
};
constexpr PanelText kPanelTexts[] = {
    {"title", "Печать", "Друк"},
    {"print", "Напечатать", "Надрукувати"},
    {"printer", "Принтер: ", "Принтер: "},
    {"searching", "Поиск принтера…", "Пошук принтера…"},
    {"none", "Принтер не найден. Будет сохранён PDF-файл.", "Принтер не знайдено. Буде збережено PDF-файл."},
    {"saved", "Принтер не найден. PDF-файл сохранён:\n", "Принтер не знайдено. PDF-файл збережено:\n"},
    {"failed", "Не удалось напечатать: ", "Не вдалося надрукувати: "},
    {"kept", "\nPDF-файл сохранён:\n", "\nPDF-файл збережено:\n"},
    {"folder", "папка для PDF-файлов недоступна:\n", "тека для PDF-файлів недоступна:\n"},
    {"full", "на диске не осталось места. Освободите место и попробуйте ещё раз.",
     "на диску не залишилося місця. Звільніть місце та спробуйте ще раз."},
};

// Only the language "uk" gets Ukrainian; any other gets Russian. An unknown key comes back as
// itself, so a mistyped one shows up in the panel instead of leaving a blank.
std::string text(std::string_view key) {
    const bool ukrainian = core::locale::applicationLanguage() == "uk";
    for (const auto& entry : kPanelTexts)
        if (entry.key == key)
            return std::string(ukrainian ? entry.uk : entry.ru);
    return std::string(key);
}

// The codes used here: 1 and 2 for a program that could not be started, 3 for an empty picture, 4
// for the folder or file, 5 for making the PDF, 6 for lp's own failure, 7 for a picture that
// cannot be decoded.
core::Error printError(int code, std::string message) {
    return core::Error{kPrintErrorDomain, code, std::move(message)};
}

// The print error, carrying the file system's as its cause.
core::Error writeError(std::string message, const core::Error& cause) {
    auto error = printError(4, std::move(message) + ": " + cause.message);
    // failureText walks this chain for the POSIX code, so the cause is kept as an error and not
    // only as text in the message.
    error.underlying = std::make_shared<const core::Error>(cause);
    return error;
}

// What the panel says of a PDF not written: a full disk, or the folder that refused it, in words;
// anything else as it was told.
std::string failureText(const core::Error& error, const core::files::Path& folder) {
    // The whole chain is searched for a full disk first, so that ENOSPC or EDQUOT wins even if
    // another POSIX error stands above it.
    for (const core::Error* at = &error; at != nullptr; at = at->underlying.get())
        if (at->domain == core::kPosixErrorDomain && (at->code == ENOSPC || at->code == EDQUOT))
            return text("full");
    // Another POSIX error, EACCES for example, is told as the folder being unavailable, with its
    // path. An error without a POSIX cause, such as a failed PDF surface, keeps its own message.
    for (const core::Error* at = &error; at != nullptr; at = at->underlying.get())
        if (at->domain == core::kPosixErrorDomain)
            return text("folder") + folder.string();
    return error.message;
}

// status is the exit code, or -1 if the program did not exit by itself, as after a signal. output
// is its standard output alone.
struct ProgramResult {
    int status{-1};
    std::string output;
};

// Starts the program found on PATH with exactly these arguments (no shell) and waits for it.
core::Result<ProgramResult> runProgram(const std::vector<std::string>& args) {
    // args must hold at least the program's name. A program that starts and then fails is still a
    // value, not an error, so callers check both ok() and the status.
    int pipeFds[2];
    // Close-on-exec keeps the pipe's ends out of other programs started meanwhile; the copy that
    // adddup2 puts on standard output does not carry the flag and stays open in the child.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return printError(1, std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which outlive the spawn; the cast is needed
    // because argv is declared without const.
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error number is the return value, not errno, hence strerror(spawned) below. The parent
    // closes its write end right afterwards, or the read loop would never see the end of the
    // output.
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return printError(2, args[0] + ": " + std::strerror(spawned));
    }
    ProgramResult result;
    char buffer[4096];
    // The output is read to its end before the wait: a child writing more than the pipe holds
    // would block, and waitpid would then block on the child. A read interrupted by a signal is
    // repeated.
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    // Collects the child so that no zombie is left, again repeating a call cut short by a signal.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The panel: what will happen, and Cancel and Print.
class PrintPanelViewController : public ui::ViewController {
public:
    static std::shared_ptr<PrintPanelViewController> create(std::weak_ptr<PrintInteractionController> owner,
                                                            unsigned number) {
        return ui::make<PrintPanelViewController>(std::move(owner), number);
    }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle(text("title"));
        view()->setBackgroundColor(gfx::Color::white());
        m_status = ui::Label::create();
        m_status->setNumberOfLines(0);
        m_status->setFont(gfx::Font::systemFont(16));
        m_status->setTextColor(gfx::Color::white(0.25));
        m_status->setTextAlignment(gfx::TextAlignment::Center);
        view()->addSubview(m_status);
        setButtons(false);
    }
    void viewWillLayoutSubviews() override {
        ViewController::viewWillLayoutSubviews();
        const gfx::Rect box = view()->bounds();
        m_status->setFrame(gfx::Rect(20, topLayoutGuideLength() + 20, box.width() - 40, 160));
    }
    void setStatus(const std::string& status) {
        // Loads the view if it is not there yet: m_status is made in viewDidLoad, and
        // presentAnimated sets the first status before the panel is shown.
        view();
        m_status->setText(status);
    }
    // Cancel and Print until the run has ended, then a lone Done. Done calls cancel() too, which
    // tells a plain Cancel from a finished or failed job by the run's state.
    void setButtons(bool done) {
        // The button handlers hold this weak copy, so they do not keep the controller alive, and a
        // press after it has gone does nothing.
        const auto owner = m_owner;
        if (done) {
            navigationItem()->setLeftBarButtonItems({}, false);
            navigationItem()->setRightBarButtonItems(
                {ui::BarButtonItem::withSystemItem(ui::SystemItem::Done,
                                                   [owner](ui::BarButtonItem&) {
                                                       if (auto controller = owner.lock())
                                                           controller->cancel();
                                                   })},
                false);
            return;
        }
        navigationItem()->setLeftBarButtonItems(
            {ui::BarButtonItem::withSystemItem(ui::SystemItem::Cancel,
                                               [owner](ui::BarButtonItem&) {
                                                   if (auto controller = owner.lock())
                                                       controller->cancel();
                                               })},
            false);
        navigationItem()->setRightBarButtonItems(
            {ui::BarButtonItem::withTitle(text("print"), ui::BarButtonItemStyle::Done,
                                          [owner](ui::BarButtonItem&) {
                                              if (auto controller = owner.lock())
                                                  controller->print();
                                          })},
            false);
    }
    const std::shared_ptr<ui::Label>& status() const { return m_status; }
    void viewDidDisappear(bool animated) override {
        ViewController::viewDidDisappear(animated);
        // Known for sure once the dismissal that hid it has ended.
        core::RunLoop::main().post([owner = m_owner, number = m_number] {
            if (auto controller = owner.lock())
                controller->panelTakenAway(number);
        });
    }

protected:
    PrintPanelViewController(std::weak_ptr<PrintInteractionController> owner, unsigned number)
        : m_owner(std::move(owner)), m_number(number) {}

private:
    std::weak_ptr<PrintInteractionController> m_owner;
    // The same as the run's number; it tells this panel's run from one started later.
    unsigned m_number;
    std::shared_ptr<ui::Label> m_status;
};

// Follows the chain of presented controllers to its end, where the next one has to be presented.
// Null without a key window or a root controller.
std::shared_ptr<ui::ViewController> topController() {
    const auto window = ui::Window::keyWindow();
    if (!window)
        return nullptr;
    auto top = window->rootViewController();
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

} // namespace

// Null while printing is switched off, so callers must check. The controller is made at first use
// and kept, so switching printing off and on again gives back the same one with its runs.
std::shared_ptr<PrintInteractionController> PrintInteractionController::sharedPrintController() {
    {
        const std::scoped_lock lock(g_printLock);
        if (!g_available)
            return nullptr;
    }
    static const auto shared = std::make_shared<PrintInteractionController>();
    return shared;
}

void PrintInteractionController::setPrintingAvailable(bool available) {
    const std::scoped_lock lock(g_printLock);
    g_available = available;
}

void PrintInteractionController::setSinkForTesting(std::shared_ptr<PrintSink> sink) {
    const std::scoped_lock lock(g_printLock);
    g_sink = std::move(sink);
}

void PrintInteractionController::setOutboxFolderSource(FolderSource source) {
    const std::scoped_lock lock(g_printLock);
    g_outboxSource = std::move(source);
}

// A fixed folder becomes a source that returns it at each call; nullopt removes the source and
// brings the default folder back.
void PrintInteractionController::setOutboxFolder(std::optional<core::files::Path> folder) {
    setOutboxFolderSource(folder ? FolderSource([folder = *folder] { return std::optional(folder); })
                                 : FolderSource());
}

core::files::Path PrintInteractionController::outboxFolder() {
    FolderSource source;
    {
        // The source is copied under the lock and called after it is released: one that called a
        // setter of this class would otherwise deadlock.
        const std::scoped_lock lock(g_printLock);
        source = g_outboxSource;
    }
    // Without a source, or when it has no folder to give, the PDFs go to Print in the data
    // directory.
    if (source)
        if (auto folder = source())
            return *folder;
    return core::paths::dataDirectory() / "Print";
}

// Looks only at the leading bytes, so data accepted here may still fail to decode in printAway.
// The size is checked before any byte is read, so empty or short data answers false.
bool PrintInteractionController::canPrintData(core::ByteView data) {
    const auto* bytes = data.data();
    if (data.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return true;
    static constexpr unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return data.size() >= sizeof png && std::equal(std::begin(png), std::end(png), bytes);
}

core::Result<core::files::Path> PrintInteractionController::writePdf(const gfx::Image& image,
                                                                     const core::files::Path& folder) {
    if (image.pixelWidth() == 0 || image.pixelHeight() == 0)
        return printError(3, "The picture is empty.");
    // Made private as it is made: a mode set by name afterwards would reach whatever was swapped in
    // at the name meanwhile.
    if (auto made = core::files::createDirectories(folder); !made.ok())
        return writeError("The print folder " + folder.string() + " cannot be made", made.error());
    // Made in memory first: only a whole PDF is written, under a hidden name, flushed, and renamed.
    core::Bytes bytes;
    // cairo delivers the PDF in pieces, each appended to bytes, which therefore has to outlive the
    // surface.
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto& out = *static_cast<core::Bytes*>(closure);
            out.insert(out.end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes, kPageWidth, kPageHeight);
    cairo_t* cr = cairo_create(pdf);
    drawPage(cr, image);
    cairo_show_page(cr);
    // The order matters: the context is released first, then finishing the surface writes the last
    // of the PDF into bytes. Only after that is bytes complete, and only then does the status
    // cover the whole drawing.
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    const cairo_status_t status = cairo_surface_status(pdf);
    cairo_surface_destroy(pdf);
    if (status != CAIRO_STATUS_SUCCESS)
        return printError(5, std::string("The PDF could not be made: ") + cairo_status_to_string(status));
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    // The name carries the local time to the second, so two prints within one second collide. The
    // second one then gets a suffix: after a stamp ending in 094500 come 094500-1, 094500-2 and so
    // on, up to -10000.
    for (int attempt = 0; attempt <= 10000; ++attempt) {
        const auto path = folder / ("Dorvella-" + std::string(stamp) +
                                    (attempt ? "-" + std::to_string(attempt) : "") + ".pdf");
        const auto written = core::files::writeNewFile(path, core::ByteView(bytes.data(), bytes.size()));
        if (written)
            return path;
        // Only a taken name is worth another try; a full disk or a refusing folder ends the search
        // at once.
        if (!written.error().is(core::kPosixErrorDomain, EEXIST))
            return writeError("Cannot write into " + folder.string(), written.error());
    }
    return printError(4, "No free name in " + folder.string());
}

void PrintInteractionController::drawPage(cairo_t* cr, const gfx::Image& image) {
    // Half an inch of margin; the page shows the picture upright, as the screen does.
    constexpr double margin = 36;
    // The size is taken from the upright picture, as turning it by a quarter swaps width and
    // height.
    const auto upright = image.upright();
    const double w = upright->pixelWidth(), h = upright->pixelHeight();
    if (w <= 0 || h <= 0)
        return;
    // The smaller ratio lets both sides fit. On a page of, say, 595 by 842 points, a picture of
    // 1000 by 2000 pixels gives min(523/1000, 770/2000) = 0.385 and is drawn 385 by 770 points.
    // Nothing caps the ratio at 1, so a small picture is enlarged.
    const double fit = std::min((kPageWidth - 2 * margin) / w, (kPageHeight - 2 * margin) / h);
    cairo_save(cr);
    // Centres the picture: in the example above it starts at (105, 36). The move comes before the
    // scaling, so that the offset counts in page units and not in picture pixels.
    cairo_translate(cr, (kPageWidth - w * fit) / 2, (kPageHeight - h * fit) / 2);
    cairo_scale(cr, fit, fit);
    cairo_set_source_surface(cr, upright->surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

std::optional<std::string> PrintInteractionController::findPrinter() {
    // The default printer comes first. Only the ": " is looked for, not the words before it:
    // "system default destination: Office" gives "Office", and an answer without a colon leads on
    // to the list below. This waits for other programs, so it is run off the main thread.
    if (auto result = runProgram({"lpstat", "-d"}); result.ok() && result->status == 0) {
        const auto colon = result->output.find(": ");
        if (colon != std::string::npos) {
            std::string name = result->output.substr(colon + 2);
            // If only blanks follow the colon, find_last_not_of returns npos, npos + 1 wraps to 0,
            // and the whole name is erased.
            name.erase(name.find_last_not_of(" \r\n\t") + 1);
            if (!name.empty())
                return name;
        }
    }
    // With no default printer, the first destination listed is taken. If lpstat is not installed
    // both calls fail and the answer is nullopt, the same as having no printer.
    if (auto result = runProgram({"lpstat", "-e"}); result.ok() && result->status == 0) {
        std::istringstream lines(result->output);
        std::string line;
        while (std::getline(lines, line))
            if (!line.empty())
                return line;
    }
    return std::nullopt;
}

core::Status PrintInteractionController::runLp(const std::string& printer, const std::string& jobName,
                                               const core::files::Path& file) {
    // The "--" ends lp's options, so the path is read as a file whatever it begins with. Exit
    // status 0 means that the job was queued, not that it is on paper.
    auto result = runProgram({"lp", "-d", printer, "-t", jobName, "--", file.string()});
    if (!result.ok())
        return result.error();
    if (result->status != 0)
        return printError(6, "lp ended with status " + std::to_string(result->status));
    return core::success();
}

// The run takes the completion and the present delegate with it, so a delegate set later does not
// change who hears of this run.
void PrintInteractionController::presentAnimated(bool animated, Completion completion) {
    auto run = std::make_shared<Run>();
    run->number = ++m_panelNumber;
    run->completion = std::move(completion);
    run->delegate = m_delegate;
    auto panel = PrintPanelViewController::create(weak_from_this(), run->number);
    run->panel = panel;
    panel->setStatus(text("searching"));
    auto navigation = ui::NavigationController::create(panel);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    run->panelStack = navigation;
    // The new run is the one shown before the earlier one is let go, so that nothing said of the
    // earlier takes its place.
    if (const auto earlier = std::exchange(m_run, run); earlier && earlier->hasUnsaidEnd())
        m_earlier.push_back(earlier); // its end is said once this panel has gone
    else if (earlier)
        finish(earlier, false, std::nullopt, false); // never answered: a Cancel
    presentPanel(run, animated);
    const std::weak_ptr<PrintInteractionController> weak = weak_from_this();
    // Only the sink's presence is read here; print() fetches the sink itself when it is needed.
    const bool sink = [] {
        const std::scoped_lock lock(g_printLock);
        return g_sink != nullptr;
    }();
    // The search does not keep the run alive: if the run is finished meanwhile, the printer found
    // is dropped.
    const std::weak_ptr<Run> weakRun = run;
    core::BackgroundPool::shared().async([weak, weakRun, sink] {
        // Tests print into the sink and look for no printer.
        auto printer = sink ? std::optional<std::string>() : findPrinter();
        core::RunLoop::main().post([weak, weakRun, printer] {
            const auto controller = weak.lock();
            const auto run = weakRun.lock();
            if (!controller || !run || !run->panel)
                return;
            run->printer = printer;
            // Once printing has begun or ended, the panel speaks of that. A late answer must not
            // overwrite it, nor bring Print back by way of setButtons(false).
            if (!run->printing && !run->finishedJob && !run->failure)
                controller->showStatus(*run, printer ? text("printer") + *printer : text("none"), false);
        });
    });
}

void PrintInteractionController::showStatus(Run& run, const std::string& status, bool done) {
    // A finished run has no panel; the cast then gives null and nothing is shown.
    if (auto panel = std::dynamic_pointer_cast<PrintPanelViewController>(run.panel)) {
        panel->setStatus(status);
        panel->setButtons(done);
    }
}

void PrintInteractionController::print() {
    // One job for each run: a press is ignored while the job is being written and after it has
    // ended, whether with a saved PDF or a failure. The picture, job name and printer are copied
    // into the job now, so later changes do not reach it.
    const auto run = m_run;
    if (!run || run->printing || !run->panel || run->finishedJob || run->failure)
        return;
    std::shared_ptr<PrintSink> sink;
    {
        const std::scoped_lock lock(g_printLock);
        sink = g_sink;
    }
    // From here until printEnded clears it, cancel() and a further print() do nothing, and a panel
    // that disappears does not end the run.
    run->printing = true;
    // Asked here: the folder's source reads the signed-in account.
    const auto folder = outboxFolder();
    const std::weak_ptr<PrintInteractionController> weak = weak_from_this();
    // The run is held until its end is said: a panel set aside must still hear it.
    core::BackgroundPool::shared().async(
        [weak, run, job = PrintJob{m_info.jobName, m_item, {}, run->printer}, folder, sink] {
            auto outcome = printAway(job, folder, sink);
            core::RunLoop::main().post([weak, run, outcome = std::move(outcome)] {
                if (const auto controller = weak.lock())
                    controller->printEnded(run, outcome);
            });
        });
}

// Runs off the main thread and touches no run, only its own copy of the job. The outcome has three
// forms: printed; not printed but without an error, when the PDF was saved for want of a printer;
// and failed, with the error and a text for the panel.
PrintInteractionController::Outcome PrintInteractionController::printAway(PrintJob job,
                                                                          const core::files::Path& folder,
                                                                          const std::shared_ptr<PrintSink>& sink) {
    auto decoded = gfx::Image::decode(core::ByteView(job.data.data(), job.data.size()));
    if (!decoded.ok() || !*decoded) {
        auto failure = printError(7, "The picture cannot be read.");
        return {false, text("failed") + failure.message, failure};
    }
    auto pdf = writePdf(**decoded, folder);
    if (!pdf.ok())
        return {false, text("failed") + failureText(pdf.error(), folder), pdf.error()};
    job.pdf = *pdf;
    // The sink gets the job once its PDF exists. With a sink set lp is never reached: a job with a
    // printer counts as printed here, and one without goes on to the saved case.
    if (sink) {
        sink->printJob(job);
        if (job.printer)
            return {true, {}, std::nullopt};
    }
    // No printer: the PDF stays in the outbox and the panel says where.
    if (!job.printer)
        return {false, text("saved") + pdf->string(), std::nullopt};
    const auto status = runLp(*job.printer, job.jobName, job.pdf);
    if (status.ok()) {
        // Queued, the job is the print system's: no plain copy of the scan is left behind.
        if (::unlink(job.pdf.c_str()) != 0)
            core::logLine("a printed PDF is kept: " + job.pdf.string() + ": " + std::strerror(errno));
        return {true, {}, std::nullopt};
    }
    // lp failed after the PDF was written, so the file is kept and the text names both the error
    // and the path.
    return {false, text("failed") + status.error().message + text("kept") + job.pdf.string(), status.error()};
}

// Back on the main loop. A printed job closes its panel at once; a saved PDF or a failure stays on
// the panel until Done is pressed, as the person has to read it.
void PrintInteractionController::printEnded(const std::shared_ptr<Run>& run, const Outcome& outcome) {
    run->printing = false;
    if (outcome.printed) {
        finish(run, true, std::nullopt, true);
        return;
    }
    run->failure = outcome.failure;
    // Not printed and no error means that the PDF was saved, which cancel() later reports as a
    // completed job.
    run->finishedJob = !outcome.failure;
    showStatus(*run, outcome.status, true);
    // A run replaced by a later one waits in m_earlier and is shown only if no other run is
    // current. The current run is presented again if its panel disappeared while the job was being
    // written.
    if (run != m_run)
        sayAnEarlierEnd();
    else if (run->panelAway)
        presentPanel(run, true);
}

// Decides what the loss of a panel means. While printing, it is only noted for printEnded; after
// an unread end, the panel comes back; before Print was pressed, it counts as a Cancel.
void PrintInteractionController::panelTakenAway(unsigned number) {
    const auto run = runNumbered(number);
    if (!run || !run->panel || !run->panelStack)
        return; // finished: its own dismissal
    if (run->panelStack->presentingViewController())
        return; // still shown (only covered a moment)
    if (run->printing) {
        run->panelAway = true;
        return;
    }
    if (run->finishedJob || run->failure) {
        // What it said may not have been read: it says it again.
        if (run == m_run)
            presentPanel(run, true);
        return;
    }
    finish(run, false, std::nullopt, false);
}

void PrintInteractionController::presentPanel(const std::shared_ptr<Run>& run, bool animated) {
    run->panelAway = false;
    const std::weak_ptr<PrintInteractionController> weak = weak_from_this();
    const std::weak_ptr<Run> weakRun = run;
    // May run much later than it was asked for, so it checks everything again: the run must still
    // be the current one and unfinished, and its panel not already presented, since presenting it
    // twice must not happen.
    auto present = [weak, weakRun, animated] {
        const auto controller = weak.lock();
        const auto run = weakRun.lock();
        if (!controller || !run || controller->m_run != run || !run->panel)
            return;
        const auto& navigation = run->panelStack;
        const auto presenter = topController();
        if (navigation && presenter && !navigation->presentingViewController())
            presenter->presentViewController(navigation, animated);
    };
    // Asked for behind the password cover (the scan read as the window went away), it shows once
    // the person is back, over the screen that asked, never over the cover.
    if (const auto window = ui::Window::keyWindow())
        window->modalHold().afterHold(std::move(present));
    else
        present();
}

// Shows one waiting end at a time. It is called when a run has finished and when a set-aside job
// ends, so the queue moves on without a timer.
void PrintInteractionController::sayAnEarlierEnd() {
    if (m_run)
        return; // said once this panel has gone
    // The oldest run whose job has ended goes first; one still printing is passed over and comes
    // here again through printEnded.
    const auto ready = std::find_if(m_earlier.begin(), m_earlier.end(),
                                    [](const auto& run) { return !run->printing; });
    if (ready == m_earlier.end())
        return;
    // The run is taken over before the erase, which makes the iterator invalid.
    m_run = *ready;
    m_earlier.erase(ready);
    presentPanel(m_run, true);
}

// Set-aside runs are searched too, because their panels may disappear after a newer run has begun.
// Null means that the run is already finished.
std::shared_ptr<PrintInteractionController::Run> PrintInteractionController::runNumbered(unsigned number) const {
    if (m_run && m_run->number == number)
        return m_run;
    for (const auto& run : m_earlier)
        if (run->number == number)
            return run;
    return nullptr;
}

// Serves Cancel and Done. Before printing it reports completed = false with no error; after a
// failure, false with the error; after a saved PDF, true, and the delegate hears that the job is
// done.
void PrintInteractionController::cancel() {
    const auto run = m_run;
    if (!run || run->printing)
        return;
    if (run->failure)
        finish(run, false, run->failure, false);
    else
        finish(run, run->finishedJob, std::nullopt, run->finishedJob);
}

void PrintInteractionController::finish(const std::shared_ptr<Run>& run, bool completed,
                                        std::optional<core::Error> error, bool jobDone) {
    // The run is emptied before anything is called: panelTakenAway then sees that this dismissal
    // is our own, and the completion, moved out, cannot be called a second time.
    run->panel = nullptr;
    const auto stack = std::move(run->panelStack);
    run->panelStack = nullptr;
    auto completion = std::move(run->completion);
    run->completion = nullptr;
    // When presentAnimated ends an earlier run, m_run is already the new one and must stay.
    if (m_run == run)
        m_run = nullptr;
    std::erase(m_earlier, run);
    // A strong reference keeps the controller alive until the dismissal has ended and the
    // callbacks are through.
    const auto self = shared_from_this();
    // The completion comes first, then the delegate, and a waiting end last: if either of them
    // starts a new print, m_run is set and sayAnEarlierEnd leaves the screen to it.
    auto done = [self, completed, error, jobDone, completion, delegate = run->delegate] {
        if (completion)
            completion(completed, error);
        if (jobDone)
            if (auto told = delegate.lock())
                told->printInteractionControllerDidFinishJob(*self);
        self->sayAnEarlierEnd();
    };
    // The callbacks wait for the dismissal, so that they can present something of their own; with
    // no panel on the screen they run at once.
    if (const auto presenter = stack ? stack->presentingViewController() : nullptr)
        presenter->dismissViewController(true, done);
    else
        done();
}

} // namespace services
