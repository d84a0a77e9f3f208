// The template package builder: draws every template's pages and pictures for the iPhone and iPad
// idioms and writes the archives the template host serves, under --out DIR:
//   DIR/dorvella/ios/{iphone|ipad}/2/template/{id}/1.zip
// (--only ID: that template alone; --jobs N: archives drawn at once, 4 by default)
// Each line it prints gives an archive's size beside the size the program announces for it; an
// archive further than 1.5 times from it fails the build. --review DIR writes the review pictures.
#include "tools/packages/ArchiveBuilder.h"
#include "tools/packages/Review.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::optional<std::string> optionValue(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::string(argv[i + 1]);
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const auto out = optionValue(argc, argv, "--out");
    const auto review = optionValue(argc, argv, "--review");
    if (!out && !review) {
        std::fprintf(stderr, "usage: %s --out DIR [--review DIR] [--jobs N]\n", argv[0]);
        return 2;
    }
    if (review) {
        if (auto written = packages::writeReview(*review); !written) {
            std::fprintf(stderr, "review: %s\n", written.error().describe().c_str());
            return 1;
        }
        std::printf("review pictures in %s\n", review->c_str());
    }
    if (!out)
        return 0;

    struct Job {
        packages::TemplateEntry entry;
        packages::Idiom idiom;
    };
    // --only ID builds one template (both idioms), for a quick look at it.
    const auto only = optionValue(argc, argv, "--only");
    std::vector<Job> jobs;
    for (const auto idiom : {packages::Idiom::Phone, packages::Idiom::Pad})
        for (const auto& entry : packages::kTemplates)
            if (!only || std::to_string(entry.id) == *only)
                jobs.push_back({entry, idiom});

    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = std::clamp(
        static_cast<unsigned>(std::stoul(optionValue(argc, argv, "--jobs").value_or("4"))), 1u, hardware);
    std::vector<std::optional<core::Result<packages::ArchiveReport>>> results(jobs.size());
    std::atomic<std::size_t> next{0};
    const packages::ArchiveBuilder builder(*out);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < workers; ++t)
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < jobs.size(); i = next++)
                results[i] = builder.build(jobs[i].entry, jobs[i].idiom);
        });
    for (auto& thread : threads)
        thread.join();

    int failures = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const auto& result = *results[i];
        if (!result) {
            std::fprintf(stderr, "template %d %s: %s\n", jobs[i].entry.id,
                         std::string(packages::idiomWord(jobs[i].idiom)).c_str(),
                         result.error().describe().c_str());
            ++failures;
            continue;
        }
        const double ratio = static_cast<double>(result->bytes) / result->announced;
        const bool within = ratio <= packages::kSizeTolerance && ratio >= 1 / packages::kSizeTolerance;
        std::printf("%4d %-6s %9zu bytes, announced %9.0f (x%.2f, grain %.2f)%s\n", result->id,
                    std::string(packages::idiomWord(result->idiom)).c_str(), result->bytes, result->announced,
                    ratio, result->grain, within ? "" : "  OUT OF RANGE");
        if (!within)
            ++failures;
    }
    std::printf("%zu archives in %s\n", jobs.size() - static_cast<std::size_t>(failures), out->c_str());
    return failures == 0 ? 0 : 1;
}
