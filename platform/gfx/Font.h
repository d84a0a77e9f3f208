#pragma once

#include <string>

namespace gfx {

// Vertical metrics of a face at a size, in points. The descender is negative; the line height
// is ascender - descender + leading (the leading is 0 for the faces the program maps).
struct FontMetrics {
    double ascender{0};
    double descender{0};
    double leading{0};
    double lineHeight{0};
};

// A face by the name the screens use ("HelveticaNeue-Light", "TimesNewRomanPSMT", "OCR A Extended")
// at a size in points. The project's fontconfig file maps the names to the faces that draw them.
// A value: copying is cheap, metrics are asked of the text measurer.
class Font final {
public:
    static constexpr const char* kSystemFaceName = "HelveticaNeue";
    static constexpr const char* kBoldSystemFaceName = "HelveticaNeue-Bold";
    static constexpr double kDefaultSize = 17.0;

    Font() : Font(kSystemFaceName, kDefaultSize) {}
    Font(std::string name, double pointSize) : m_name(std::move(name)), m_pointSize(pointSize) {}

    // The face of labels and fields that were given none.
    static Font systemFont(double pointSize = kDefaultSize) { return Font(kSystemFaceName, pointSize); }
    static Font boldSystemFont(double pointSize = kDefaultSize) {
        return Font(kBoldSystemFaceName, pointSize);
    }

    const std::string& name() const { return m_name; }
    double pointSize() const { return m_pointSize; }
    // The same face at another size.
    Font withSize(double pointSize) const { return Font(m_name, pointSize); }

    FontMetrics metrics() const;
    double ascender() const { return metrics().ascender; }
    double descender() const { return metrics().descender; }
    double leading() const { return metrics().leading; }
    double lineHeight() const { return metrics().lineHeight; }

    friend bool operator==(const Font&, const Font&) = default;

private:
    std::string m_name;
    double m_pointSize;
};

} // namespace gfx
