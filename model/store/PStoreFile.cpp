#include "model/store/PStoreFile.h"

#include "platform/core/Json.h"

#include <cstring>
#include <nlohmann/json.hpp>

namespace model {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNumberOrLiteralCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
           c == '-' || c == '.';
}

// The top level of one JSON object, member by member. It judges only the structure between the
// members; each value other than a plain string is judged by a parse of its own text.
class TopLevelScanner {
public:
    explicit TopLevelScanner(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_at >= m_text.size(); }
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    void skipSpace() {
        while (m_at < m_text.size() && isSpace(m_text[m_at]))
            ++m_at;
    }
    bool take(char c) {
        if (atEnd() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    // The content of a string of printable ASCII without escapes (which reads as it is written);
    // none for any other string.
    std::optional<std::string_view> plainString() {
        if (!take('"'))
            return std::nullopt;
        const char* const from = m_text.data() + m_at;
        const void* const quote = std::memchr(from, '"', m_text.size() - m_at);
        if (quote == nullptr)
            return std::nullopt;
        const std::string_view content(from,
                                       static_cast<std::size_t>(static_cast<const char*>(quote) - from));
        // No early exit, so the check of the long Base64 text runs as wide as the machine allows.
        unsigned char outside = 0;
        for (const char c : content) {
            const auto byte = static_cast<unsigned char>(c);
            outside |= static_cast<unsigned char>(byte < 0x20 || byte >= 0x80 || byte == '\\');
        }
        if (outside != 0)
            return std::nullopt;
        m_at += content.size() + 1;
        return content;
    }

    // The text of the next value, found by its brackets and quotes only.
    std::optional<std::string_view> valueText() {
        const std::size_t from = m_at;
        const char first = peek();
        if (first == '"') {
            if (!skipString())
                return std::nullopt;
        } else if (first == '{' || first == '[') {
            if (!skipNested())
                return std::nullopt;
        } else {
            // A number or a literal; anything else (a byte-order mark, say) is left to the whole parse.
            if (first != '-' && (first < '0' || first > '9') && first != 't' && first != 'f' && first != 'n')
                return std::nullopt;
            // Only the characters of numbers and literals: the parser of a piece takes a zero byte
            // for its end, so the piece must stop before one.
            while (!atEnd() && isNumberOrLiteralCharacter(peek()))
                ++m_at;
        }
        if (m_at == from)
            return std::nullopt;
        return m_text.substr(from, m_at - from);
    }

private:
    bool skipString() {
        ++m_at; // the opening quote
        while (!atEnd()) {
            const char c = m_text[m_at];
            if (c == '\\')
                m_at += 2;
            else if (c == '"') {
                ++m_at;
                return true;
            } else
                ++m_at;
        }
        m_at = m_text.size();
        return false;
    }

    bool skipNested() {
        std::size_t depth = 0;
        while (!atEnd()) {
            const char c = m_text[m_at];
            if (c == '"') {
                if (!skipString())
                    return false;
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return true;
        }
        return false;
    }

    std::string_view m_text;
    std::size_t m_at{0};
};

} // namespace

PStoreFile::PStoreFile() = default;
PStoreFile::PStoreFile(PStoreFile&&) noexcept = default;
PStoreFile& PStoreFile::operator=(PStoreFile&&) noexcept = default;
PStoreFile::~PStoreFile() = default;

std::optional<PStoreFile> PStoreFile::read(core::ByteView bytes, Reading reading) {
    if (reading == Reading::split) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (auto file = split(text))
            return file;
    }
    return parseWhole(bytes);
}

std::optional<std::string_view> PStoreFile::data() const {
    if (!m_hasData)
        return std::nullopt;
    return m_dataText ? std::string_view(*m_dataText) : m_dataView;
}

std::optional<PStoreFile> PStoreFile::split(std::string_view text) {
    TopLevelScanner scanner(text);
    scanner.skipSpace();
    if (!scanner.take('{'))
        return std::nullopt;
    PStoreFile file;
    file.m_isObject = true;
    scanner.skipSpace();
    if (!scanner.take('}')) {
        do {
            // A repeated key takes the last value, as in a whole parse.
            scanner.skipSpace();
            const auto key = scanner.plainString();
            if (!key)
                return std::nullopt;
            scanner.skipSpace();
            if (!scanner.take(':'))
                return std::nullopt;
            scanner.skipSpace();
            if (*key == kDataKey && scanner.peek() == '"') {
                const auto data = scanner.plainString();
                if (!data)
                    return std::nullopt;
                file.m_hasData = true;
                file.m_dataView = *data;
            } else {
                const auto valueText = scanner.valueText();
                if (!valueText)
                    return std::nullopt;
                auto value = core::json::parse(*valueText);
                if (!value)
                    return std::nullopt;
                if (*key == kAccountKey)
                    file.m_header = std::make_unique<nlohmann::json>(std::move(*value));
                else if (*key == kDataKey)
                    file.m_hasData = false; // data that is no string
            }
            scanner.skipSpace();
        } while (scanner.take(','));
        if (!scanner.take('}'))
            return std::nullopt;
    }
    scanner.skipSpace();
    if (!scanner.atEnd())
        return std::nullopt;
    return file;
}

std::optional<PStoreFile> PStoreFile::parseWhole(core::ByteView bytes) {
    auto parsed = core::json::parse(bytes);
    if (!parsed)
        return std::nullopt;
    nlohmann::json value = std::move(*parsed);
    PStoreFile file;
    if (!value.is_object())
        return file;
    file.m_isObject = true;
    if (const auto header = value.find(kAccountKey); header != value.end())
        file.m_header = std::make_unique<nlohmann::json>(std::move(*header));
    if (const auto data = value.find(kDataKey); data != value.end() && data->is_string()) {
        file.m_hasData = true;
        file.m_dataText = std::move(data->get_ref<std::string&>());
    }
    return file;
}

} // namespace model
