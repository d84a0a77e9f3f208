/*
 * Builds the zip package of one template and idiom and steers its size towards the announced one.
 * Every picture is first encoded without grain, then a bisection over the grain amount re-encodes
 * the grained ones and predicts the archive size from the PNG bytes plus the zip overhead. The
 * trials stay in memory, and the zip is created only once the nearest one is known. A failure at
 * any earlier step therefore leaves no archive begun.
 */
#include "tools/packages/ArchiveBuilder.h"

#include "tools/packages/Grain.h"
#include "tools/packages/ZipWriter.h"

#include <cmath>
#include <set>

namespace packages {

namespace {

// Per entry: local header (30) and central header (46), each with the name; the end record 22.
constexpr std::size_t kEntryOverhead = 76;
constexpr std::size_t kEndOverhead = 22;
// Aim within this factor of the announced size (the tolerance allowed is wider).
constexpr double kAim = 1.15;
// The first step tries 1.0 and the other five halve the interval, so the grained pictures are
// re-encoded at most six times.
constexpr int kSearchSteps = 6;

// An FNV-1a hash of the path, with the id and idiom mixed into its start value. It depends on
// nothing else, so a picture keeps its seed through every trial and every build. The
// multiplication is meant to wrap, which unsigned arithmetic allows.
unsigned seedOf(int id, Idiom idiom, const std::string& path) {
    unsigned h = 2166136261u ^ static_cast<unsigned>(id) ^ (idiom == Idiom::Pad ? 0x9e3779b9u : 0u);
    for (unsigned char c : path)
        h = (h ^ c) * 16777619u;
    return h;
}

// The folders to list before the files: "1/", then each folder of a path the first time it is met.
std::vector<std::string> folderEntries(const std::vector<PackageFile>& files) {
    std::vector<std::string> folders{"1/"};
    std::set<std::string> seen{"1/"};
    for (const auto& file : files) {
        std::string::size_type slash = 0;
        // For "a/b/c.png" this yields "1/a/" and then "1/a/b/", parents first. The set drops
        // repeats while the vector keeps the order; without the step past the slash, find would
        // return the same one for ever.
        while ((slash = file.path.find('/', slash)) != std::string::npos) {
            auto folder = "1/" + file.path.substr(0, slash + 1);
            if (seen.insert(folder).second)
                folders.push_back(folder);
            ++slash;
        }
    }
    return folders;
}

// One trial: pngs[i] belongs to files[i], and total is the predicted size of the whole archive,
// overhead included.
struct Encoded {
    std::vector<core::Bytes> pngs;
    std::size_t total{0};
};

core::Result<Encoded> encode(const std::vector<PackageFile>& files, const std::vector<core::Bytes>& plain,
                             double grain, int id, Idiom idiom, std::size_t fixedBytes) {
    Encoded out;
    out.total = fixedBytes;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Pictures that take no grain, and all pictures at amount 0, reuse the PNG made
        // beforehand.
        if (!files[i].grained || grain <= 0) {
            out.pngs.push_back(plain[i]);
        } else {
            auto png = Grain(grain, seedOf(id, idiom, files[i].path)).appliedTo(*files[i].image)->encodePng();
            if (!png)
                return png.error();
            out.pngs.push_back(std::move(*png));
        }
        out.total += out.pngs.back().size();
    }
    return out;
}

} // namespace

core::Result<ArchiveReport> ArchiveBuilder::build(const TemplateEntry& entry, Idiom idiom) const {
    const auto files = packageContents(entry.id, idiom);
    if (files.empty())
        return core::Error("PackageBuilder", 1, "no files for template " + std::to_string(entry.id));
    const auto folders = folderEntries(files);

    std::vector<core::Bytes> plain;
    std::size_t fixedBytes = kEndOverhead;
    for (const auto& folder : folders)
        fixedBytes += kEntryOverhead + 2 * folder.size();
    for (const auto& file : files) {
        if (!file.image)
            return core::Error("PackageBuilder", 2, "no picture for " + file.path);
        auto png = file.image->encodePng();
        if (!png)
            return png.error();
        plain.push_back(std::move(*png));
        // The 2 is the "1/" prefix, and the name counts twice because both headers hold it: a path
        // of 10 characters adds 76 + 2 * 12 = 100 bytes.
        fixedBytes += kEntryOverhead + 2 * (file.path.size() + 2);
    }

    // Search the grain amount whose archive comes nearest the announced size (sizes grow with it).
    const double target = entry.bytes(idiom);
    auto best = encode(files, plain, 0, entry.id, idiom, fixedBytes);
    if (!best)
        return best.error();
    double bestGrain = 0;
    // Measures a ratio, so half and double the target are equally far away (0.693). The search
    // stops below ln 1.15, about 0.140, which means between 87% and 115% of the target.
    const auto distance = [target](std::size_t bytes) { return std::abs(std::log(bytes / target)); };
    double low = 0;
    double high = Grain::kMaximum;
    // Grain only adds bytes: an archive already as large as announced takes none.
    const bool wantsGrain = best->total < target;
    for (int step = 0; wantsGrain && step < kSearchSteps && distance(best->total) > std::log(kAim); ++step) {
        // If 1.0 proves too large, the next trial is 0.5; if too small, it is halfway between 1.0
        // and the maximum.
        const double grain = step == 0 ? 1.0 : (low + high) / 2;
        auto tried = encode(files, plain, grain, entry.id, idiom, fixedBytes);
        if (!tried)
            return tried.error();
        if (tried->total < target)
            low = grain;
        else
            high = grain;
        // The best trial is kept apart from the interval, because the last one tried need not be
        // the nearest.
        if (distance(tried->total) < distance(best->total)) {
            best = std::move(tried);
            bestGrain = grain;
        }
    }

    const auto path = m_root / archivePath(idiom, entry.id);
    auto zip = ZipWriter::create(path);
    if (!zip)
        return zip.error();
    for (const auto& folder : folders)
        if (auto added = zip->addDirectory(folder); !added)
            return added.error();
    for (std::size_t i = 0; i < files.size(); ++i)
        if (auto added = zip->addFile("1/" + files[i].path, best->pngs[i]); !added)
            return added.error();
    if (auto finished = zip->finish(); !finished)
        return finished.error();

    // The size is read only after finish, when the archive is complete. A failed query reports 0
    // bytes and does not fail the build.
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    return ArchiveReport{entry.id, idiom,     ec ? 0 : static_cast<std::size_t>(bytes),
                         target,   bestGrain, files.size()};
}

} // namespace packages
