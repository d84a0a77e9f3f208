#pragma once

#include "legacy/core/LegacyPasswords.h"
#include "legacy/core/LegacyValue.h"
#include "legacy/core/ValueTransformer.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace legacy_fixture {

// Every transformer class of the older release by its class name, with its encoding, value kind
// and password: the fixture maker writes the older release's columns by these names (the program's
// reader, legacy/core/CoreDataStoreReader.cpp, picks its transformers by password family and kind).
// The per-type classes differ from their kind class only in the password, so they are rows of this
// table, not C++ classes. The plain bases (EncryptionTransformer,
// CryptTransformer) serve bytes of no fixed kind; they are listed as text, the kind the model
// resource would have to name for them.
class TransformerCatalog final {
public:
    TransformerCatalog() = delete;

    enum class Encoding { encryption, crypt, image };

    struct Entry {
        std::string_view className;
        Encoding encoding;
        legacy::ValueKind kind;
        std::optional<legacy::PasswordFamily> password; // nullopt: the empty text
    };

    static std::span<const Entry> entries();
    static const Entry* find(std::string_view className);

    static constexpr std::string_view kErrorDomain{"TransformerCatalogErrorDomain"};
    enum ErrorCode : long { unknownClass = 1, missingPassword = 2 };

    // The transformer of a class; an error naming the family when its password is not configured.
    static core::Result<std::unique_ptr<legacy::ValueTransformer>>
    make(std::string_view className, const legacy::LegacyPasswords& passwords);
    static std::unique_ptr<legacy::ValueTransformer> make(const Entry& entry, std::string password);
};

} // namespace legacy_fixture
