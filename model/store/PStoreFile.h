#pragma once

#include "platform/core/Bytes.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace model {

// The two members of a store file read from its bytes: the plain header under "account" as a JSON
// tree and the Base64 text under "data". The text (about a third more than the whole data) is not
// copied into a tree character by character: where it needs no unescaping it is a view into the
// bytes, which must then outlive the reading. Any file of another shape, or that is not JSON, is
// parsed whole, so what is read and every error are those of a parse of the whole file.
class PStoreFile final {
public:
    static constexpr std::string_view kAccountKey{"account"};
    static constexpr std::string_view kDataKey{"data"};

    enum class Reading {
        split, // the members found by a scan of the top level (what sign-in uses)
        whole, // the whole file parsed (for checking the split)
    };

    // None when the bytes are not JSON.
    static std::optional<PStoreFile> read(core::ByteView bytes, Reading reading = Reading::split);

    PStoreFile(PStoreFile&&) noexcept;
    PStoreFile& operator=(PStoreFile&&) noexcept;
    ~PStoreFile();

    // False when the file's JSON is not a dictionary.
    bool isObject() const { return m_isObject; }
    // The member "account" of whatever kind, or null when there is none.
    const nlohmann::json* header() const { return m_header.get(); }
    // The member "data" when it is a string, or none.
    std::optional<std::string_view> data() const;

private:
    PStoreFile();
    static std::optional<PStoreFile> split(std::string_view text);
    static std::optional<PStoreFile> parseWhole(core::ByteView bytes);

    bool m_isObject{false};
    std::unique_ptr<nlohmann::json> m_header;
    bool m_hasData{false};
    // The text is either a view into the bytes or, after a whole parse, held here.
    std::string_view m_dataView;
    std::optional<std::string> m_dataText;
};

} // namespace model
