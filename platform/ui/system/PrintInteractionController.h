#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <cairo.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gfx {
class Image;
}
namespace ui {
class ViewController;
}

namespace services {

inline constexpr const char* kPrintErrorDomain = "UIPrintErrorDomain";

struct PrintInfo {
    enum class OutputType { General, Photo, Grayscale };
    enum class Duplex { None, LongEdge, ShortEdge };
    OutputType outputType{OutputType::General};
    std::string jobName;
    Duplex duplex{Duplex::None};
};

// One job as it leaves the panel: the picture's data, the one-page PDF made of it, and the
// printer it went to (none: it stays in the outbox).
struct PrintJob {
    std::string jobName;
    core::Bytes data;
    core::files::Path pdf;
    std::optional<std::string> printer;
};

// Takes the jobs instead of the printer (tests): nothing reaches `lp`.
class PrintSink {
public:
    virtual ~PrintSink() = default;
    virtual void printJob(const PrintJob& job) = 0;
};

class PrintInteractionController;

class PrintInteractionControllerDelegate {
public:
    virtual ~PrintInteractionControllerDelegate() = default;
    virtual void printInteractionControllerDidFinishJob(PrintInteractionController& /*controller*/) {}
};

// Printing of one picture on the desktop: a panel names the printer CUPS offers (its default, else
// the first it lists) or says that none was found; Print draws the picture upright and fitted on
// one PDF page in the print outbox, and hands it to `lp` with the job name when there is a
// printer (started with an argument list, never through a shell), then removes the PDF once `lp`
// has queued it; without a printer, or when `lp` fails, the PDF is kept and the panel says where
// it is. The picture is decoded, drawn, written and handed to `lp` off the main thread; meanwhile
// the panel's buttons do nothing. Cancel completes with completed = no.
// A panel taken off the screen by someone else (the program going to the background) is a Cancel
// when it had nothing to say yet; a job under way then ends unseen, and what the panel has to say
// (where the PDF was kept, a failure) comes back in it once the window's hold on its screens has
// ended (past the password). A panel asked for while the window holds its screens back shows once
// the hold ends. A new panel asked for while an earlier job still runs, or its end is still unsaid,
// sets the earlier aside: each job's end completes its own panel, once; an end to say brings its
// panel back once no other panel is up.
class PrintInteractionController final : public std::enable_shared_from_this<PrintInteractionController> {
public:
    using Completion = std::function<void(bool completed, std::optional<core::Error> error)>;

    // None when printing is switched off.
    static std::shared_ptr<PrintInteractionController> sharedPrintController();
    static void setPrintingAvailable(bool available);
    static void setSinkForTesting(std::shared_ptr<PrintSink> sink);
    // Asked for the folder the PDFs are kept in at every print: the program's answers the
    // signed-in account's; without a source or an answer, the data directory's "Print" folder.
    using FolderSource = std::function<std::optional<core::files::Path>()>;
    static void setOutboxFolderSource(FolderSource source);
    // One folder for every print (none: back to the default).
    static void setOutboxFolder(std::optional<core::files::Path> folder);
    static core::files::Path outboxFolder();
    // JPEG and PNG data can be printed.
    static bool canPrintData(core::ByteView data);

    void setPrintInfo(PrintInfo info) { m_info = std::move(info); }
    const PrintInfo& printInfo() const { return m_info; }
    void setShowsPageRange(bool shows) { m_showsPageRange = shows; }
    bool showsPageRange() const { return m_showsPageRange; }
    void setPrintingItem(core::Bytes data) { m_item = std::move(data); }
    const core::Bytes& printingItem() const { return m_item; }
    void setDelegate(std::weak_ptr<PrintInteractionControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }

    // Shows the panel over the key window's top screen.
    void presentAnimated(bool animated, Completion completion);
    // The panel's buttons (tests press them too).
    void print();
    void cancel();
    std::shared_ptr<ui::ViewController> panel() const { return m_run ? m_run->panel : nullptr; }

    // -- the parts, usable alone
    // A4 page, the picture upright and fitted inside the margins, written as a new file (0600) that
    // is never seen cut: made in memory, written under a hidden name and renamed once flushed. A
    // failure of the file system is the error's cause (a full disk among them).
    static core::Result<core::files::Path> writePdf(const gfx::Image& image, const core::files::Path& folder);
    // The page itself, drawn in page points (A4) into any surface: the PDF's, or a picture of it.
    static constexpr double kPageWidth = 595.276;
    static constexpr double kPageHeight = 841.89;
    static void drawPage(cairo_t* cr, const gfx::Image& image);
    // The printer CUPS offers: its default destination, else the first it lists; none without CUPS.
    static std::optional<std::string> findPrinter();
    // Runs `lp -d printer -t jobName file` and waits for it; its failure is an error.
    static core::Status runLp(const std::string& printer, const std::string& jobName,
                              const core::files::Path& file);

    PrintInteractionController() = default;

    // The panel of the showing `number` went off the screen (main thread; the panel tells it).
    void panelTakenAway(unsigned number);

private:
    // How a job ended, and what the panel says of it.
    struct Outcome {
        bool printed{false};
        std::string status;
        std::optional<core::Error> failure;
    };
    // One showing of the panel and the job it sent off.
    struct Run {
        unsigned number{0};
        Completion completion;
        std::weak_ptr<PrintInteractionControllerDelegate> delegate;
        std::shared_ptr<ui::ViewController> panel;
        // The panel's stack, kept while the panel is taken off the screen, to show it again.
        std::shared_ptr<ui::ViewController> panelStack;
        std::optional<std::string> printer;
        bool printing{false};
        // The panel was taken off the screen while its job ran.
        bool panelAway{false};
        bool finishedJob{false};
        std::optional<core::Error> failure;
        // Its job is under way or ended with something the panel has not had read yet.
        bool hasUnsaidEnd() const { return printing || finishedJob || failure; }
    };
    static Outcome printAway(PrintJob job, const core::files::Path& folder, const std::shared_ptr<PrintSink>& sink);
    void printEnded(const std::shared_ptr<Run>& run, const Outcome& outcome);
    void finish(const std::shared_ptr<Run>& run, bool completed, std::optional<core::Error> error, bool jobDone);
    void showStatus(Run& run, const std::string& text, bool done);
    // The run's panel over the top screen, once nothing holds the window's screens back, if it is
    // still the run the buttons speak to.
    void presentPanel(const std::shared_ptr<Run>& run, bool animated);
    // An earlier run whose end is ready to be said becomes the one shown, when none is.
    void sayAnEarlierEnd();
    std::shared_ptr<Run> runNumbered(unsigned number) const;

    PrintInfo m_info;
    bool m_showsPageRange{false};
    core::Bytes m_item;
    std::weak_ptr<PrintInteractionControllerDelegate> m_delegate;
    // The run the panel's buttons and panel() speak to; none between panels.
    std::shared_ptr<Run> m_run;
    // Runs set aside by a newer panel, their job's end not yet said, oldest first.
    std::vector<std::shared_ptr<Run>> m_earlier;
    // Counts the panels shown.
    unsigned m_panelNumber{0};
};

} // namespace services
