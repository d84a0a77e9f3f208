// dorvella-sample-documents --data-dir DIR --password PIN [--samples DIR] [--scans N] [--photos N]
//                           [--pictures-folder DIR]
//
// Signs into the first account of the data directory with the PIN (or creates an account with it
// when there is none) and adds one document of every kind to its default folder: the
// "*-full.json" samples, in the order of their type codes. A kind of the table of document types
// without a sample is an error, and nothing is added. Every third document gets N scans
// (default 2), drawn here; with --photos N the first document gets N camera photographs instead
// (4032 x 3024 with noise, about 5 MB each). The documents are saved through the model, as the
// program saves them. With --pictures-folder DIR the distinct photographs made are also written to
// DIR as JPEG files, for the photo picker to offer.
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DFolder.h"
#include "model/documents/DScan.h"
#include "model/documents/DUser.h"
#include "model/store/PPassword.h"
#include "platform/core/Bundle.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/Queues.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "templates/core/DocumentSample.h"
#include "tools/sample_documents/CameraPhoto.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::optional<std::string> optionValue(int argc, char** argv, std::string_view name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name)
            return std::string(argv[i + 1]);
    return std::nullopt;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "dorvella-sample-documents: %s\n", message.c_str());
    return 1;
}

// The samples with every field filled, by type code (the number before the first dash).
// The kinds of the table of document types that none of the documents is, as "code name, ...".
std::string kindsWithout(const std::vector<std::shared_ptr<model::DDocument>>& documents) {
    std::set<int> present;
    for (const auto& document : documents)
        present.insert(document->documentType()->code());
    std::string missing;
    for (const auto& type : model::DDocumentType::allObjects()) {
        if (present.contains(type->code()))
            continue;
        missing += (missing.empty() ? "" : ", ") + std::to_string(type->code()) + " " + type->name();
    }
    return missing;
}

std::vector<std::filesystem::path> fullSamples(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto name = entry.path().filename().string();
        if (name.ends_with("-full.json"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return std::atol(a.filename().string().c_str()) < std::atol(b.filename().string().c_str());
    });
    return files;
}

// A page-like picture with a coloured band, so the scans of different documents tell apart.
std::shared_ptr<const gfx::Image> drawnScan(int index) {
    const double hue = (index * 47) % 360 / 360.0;
    auto image = gfx::Image::create(600, 800);
    {
        gfx::Context context(*image);
        context.fillRect({0, 0, 600, 800}, gfx::Color::rgb(0.96, 0.95, 0.92));
        context.fillRect({0, 0, 600, 120}, gfx::Color::rgb(0.3 + hue * 0.5, 0.4, 0.8 - hue * 0.5));
        for (int line = 0; line < 12; ++line)
            context.fillRect({60, 180.0 + line * 48, 480.0 - (line % 3) * 90, 14},
                             gfx::Color::rgb(0.7, 0.7, 0.72));
    }
    return image;
}

// `count` camera photographs as scans, stored as the JPEG files they are. A few distinct ones are
// made (each takes seconds) and used again.
std::vector<std::shared_ptr<model::DScan>> cameraPhotoScans(int count,
                                                            const std::optional<std::string>& folder) {
    std::vector<std::shared_ptr<const core::Bytes>> made;
    if (folder)
        (void)core::files::createDirectories(*folder);
    for (int i = 0; i < std::min(count, 6); ++i) {
        made.push_back(std::make_shared<const core::Bytes>(
            camera_photo::cameraPhotoJpeg(static_cast<std::uint32_t>(i + 1))));
        if (folder) {
            const auto file = std::filesystem::path(*folder) / ("photo-" + std::to_string(i + 1) + ".jpg");
            if (auto written = core::files::writeFileAtomically(file, *made.back()); !written)
                std::fprintf(stderr, "%s not written: %s\n", file.c_str(),
                             written.error().describe().c_str());
        }
    }
    std::vector<std::shared_ptr<model::DScan>> scans;
    for (int i = 0; i < count; ++i) {
        const auto jpeg = made[static_cast<std::size_t>(i) % made.size()];
        scans.push_back(std::make_shared<model::DScan>(
            model::DImage::initWithJpegSource([jpeg]() -> core::Result<core::Bytes> { return *jpeg; })));
    }
    std::printf("made %d camera photographs for the first document\n", count);
    return scans;
}

} // namespace

int main(int argc, char** argv) {
    const auto dataDir = optionValue(argc, argv, "--data-dir");
    const auto pin = optionValue(argc, argv, "--password");
    if (!dataDir || !pin)
        return fail("usage: --data-dir DIR --password PIN [--samples DIR] [--scans N] [--photos N] "
                    "[--pictures-folder DIR]");
    const std::filesystem::path samples = optionValue(argc, argv, "--samples").value_or(DV_SAMPLES_DIR);
    const int scansPerDocument =
        std::max(0, std::atoi(optionValue(argc, argv, "--scans").value_or("2").c_str()));
    const int photos = std::max(0, std::atoi(optionValue(argc, argv, "--photos").value_or("0").c_str()));
    core::Bundle::setDefaultMainResourcesDirectory(DV_DEFAULT_RESOURCES_DIR);
    core::paths::setDataDirectoryOption(std::filesystem::path(*dataDir));

    const auto domain = model::Domain::create(core::paths::dataDirectory());
    auto accounts = domain->accounts();
    if (!accounts)
        return fail("the accounts directory cannot be listed");
    std::shared_ptr<model::DAccount> account;
    std::optional<core::Error> error;
    if (accounts->empty()) {
        domain->queue()->sync([&] {
            auto created = model::DAccount::createAccountWithPassword(model::PPassword::pinPassword(*pin),
                                                                      domain->accountsURL(), domain);
            if (created)
                account = *created;
            else
                error = created.error();
        });
        if (!account)
            return fail("no account created: " + error->describe());
        std::printf("created an account with the PIN\n");
    } else {
        std::sort(accounts->begin(), accounts->end(), [](const auto& a, const auto& b) {
            return a->accountURL().filename().string() < b->accountURL().filename().string();
        });
        account = accounts->front();
        core::Result<bool> signedIn = false;
        domain->queue()->sync([&] { signedIn = account->signInWithPassword(*pin); });
        if (!signedIn)
            return fail("signing in failed: " + signedIn.error().describe());
        if (!*signedIn)
            return fail("the PIN does not open the account");
    }

    const auto user = account->user();
    if (!user || user->folders().empty())
        return fail("the account has no folder");
    const auto folder = user->folders().front();
    std::vector<std::shared_ptr<model::DDocument>> documents;
    int index = 0;
    for (const auto& file : fullSamples(samples)) {
        auto document = templates::DocumentSample::read(file);
        if (!document) {
            std::fprintf(stderr, "skipped %s: %s\n", file.filename().c_str(),
                         document.error().describe().c_str());
            continue;
        }
        if (index % 3 == 0) {
            std::vector<std::shared_ptr<model::DScan>> scans;
            for (int scan = 0; scan < scansPerDocument; ++scan)
                scans.push_back(model::DScan::initWithImage(drawnScan(index + scan)));
            (*document)->setScans(std::move(scans));
        }
        documents.push_back(*document);
        ++index;
    }
    if (documents.empty())
        return fail("no samples found in " + samples.string());
    if (const auto missing = kindsWithout(documents); !missing.empty())
        return fail("no sample of " + missing + " in " + samples.string());
    if (photos > 0)
        documents.front()->setScans(cameraPhotoScans(photos, optionValue(argc, argv, "--pictures-folder")));
    folder->addDocuments(documents);
    core::Result<bool> saved = false;
    domain->queue()->sync([&] { saved = folder->saveWithError(); });
    if (!saved)
        return fail("saving failed: " + saved.error().describe());
    std::printf("added %zu documents to \"%s\"\n", documents.size(), folder->name().value_or("").c_str());
    return 0;
}
