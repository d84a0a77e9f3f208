// The store file "ob" from any bytes: its plain header as the account list reads it, and the
// decrypted data as the entity loader reads it when the account opens (every object of the user's
// folders, documents, scans), then saved back in memory. The data part skips the encryption: the
// authentication code stops any altered ciphertext before it is decrypted, so the loader could
// never see fuzzed JSON through it.

#include "FuzzInput.h"
#include "model/documents/DDocument.h"
#include "model/documents/DFolder.h"
#include "model/documents/DUser.h"
#include "model/store/DContext.h"
#include "model/store/PProtocol.h"
#include "model/store/PStore.h"
#include "model/store/PStoreFile.h"
#include "platform/core/Files.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

// An empty picture directory and an account queue, made once.
struct Fixture {
    Fixture() {
        auto made = core::files::makeTemporaryDirectory("dv-fuzz-store");
        if (!made)
            std::abort();
        directory = *made;
        queue = std::make_shared<core::SerialQueue>("fuzz account");
    }
    ~Fixture() { (void)core::files::removeAll(directory); }
    core::files::Path directory;
    std::shared_ptr<core::SerialQueue> queue;
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// The store file's two members as sign-in finds them must be those of a parse of the whole file.
void compareReadings(core::ByteView bytes) {
    const auto split = model::PStoreFile::read(bytes, model::PStoreFile::Reading::split);
    const auto whole = model::PStoreFile::read(bytes, model::PStoreFile::Reading::whole);
    if (split.has_value() != whole.has_value())
        std::abort();
    if (!split)
        return;
    const auto* a = split->header();
    const auto* b = whole->header();
    if (split->isObject() != whole->isObject() || (a == nullptr) != (b == nullptr) || (a && *a != *b) ||
        split->data() != whole->data())
        std::abort();
}

void readHeader(std::string_view text) {
    const core::ByteView bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    compareReadings(bytes);
    const auto header = model::PStore::openAccountWithStoreData(bytes);
    if (header) {
        // What is read is written back as it was read, and reads back the same.
        const auto again = model::PAccount::initWithDictionary(header->toDictionary());
        if (!again || !(*again == *header))
            std::abort();
    }
}

void loadData(std::string_view text) {
    auto data = nlohmann::json::parse(text, nullptr, false);
    if (data.is_discarded())
        return;
    auto& f = fixture();
    auto store = std::make_shared<model::PStore>(f.directory / "ob", model::PPassword::pinPassword("1234"));
    if (!store->loadWithDataDictionary(std::move(data)))
        return;
    auto images = std::make_shared<model::PImageStore>(f.directory / "im", "1234");
    const auto context = model::DContext::create(store, images, f.queue);
    auto user = model::DObject::loadWithRef<model::DUser>(model::PProtocol::userRef(), context);
    if (!user)
        return;
    std::size_t documents = 0;
    for (const auto& folder : (*user)->folders())
        if (folder)
            documents += folder->documents().size();
    (void)documents;
    // Saving what was loaded writes the tables in memory only: the store file is never written.
    (void)(*user)->saveWithContext(context, model::PProtocol::userRef());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const bool decrypted = input.flag();
    const std::string_view rest = input.rest();
    if (decrypted)
        loadData(rest);
    else
        readHeader(rest);
    return 0;
}
