#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

// A row of segments, each a title or an image, inside a rounded border of the tint colour; the
// selected segment is filled with the tint and its title drawn in white. Widths are equal unless
// a segment has its own. A tap by the user on an enabled segment selects it and sends
// value-changed; selecting from code sends nothing. In momentary mode a segment is only
// highlighted while touched and nothing stays selected. Divider images, set per pair of segment
// states, take the place of the drawn dividers.
class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;
    static constexpr double kHeight = 29;

    static std::shared_ptr<SegmentedControl> create(const std::vector<std::string>& titles = {}) {
        return make<SegmentedControl>(titles);
    }

    int numberOfSegments() const { return static_cast<int>(m_segments.size()); }
    void insertSegmentWithTitle(const std::string& title, int index, bool animated = false);
    void insertSegmentWithImage(std::shared_ptr<const gfx::Image> image, int index, bool animated = false);
    void removeSegment(int index, bool animated = false);
    void removeAllSegments();
    void setTitle(const std::string& title, int index);
    std::string titleForSegment(int index) const;
    void setImage(std::shared_ptr<const gfx::Image> image, int index);
    std::shared_ptr<const gfx::Image> imageForSegment(int index) const;
    // 0 shares the width left over equally.
    void setWidth(double width, int index);
    double widthForSegment(int index) const;
    void setEnabledForSegment(bool enabled, int index);
    bool isEnabledForSegment(int index) const;
    void setContentOffset(gfx::Point offset, int index);
    // For the pair of states (selected or normal) on the left and right of a divider.
    void setDividerImage(std::shared_ptr<const gfx::Image> image, ControlState left, ControlState right);

    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return m_momentary; }
    void setMomentary(bool momentary) { m_momentary = momentary; }

    // The segment under a point (own coordinates), or kNoSegment.
    int segmentAt(gfx::Point point) const;
    gfx::Rect frameOfSegment(int index) const;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

protected:
    explicit SegmentedControl(const std::vector<std::string>& titles);
    bool beginTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;
    void cancelTracking() override;

private:
    struct Segment {
        std::string title;
        std::shared_ptr<const gfx::Image> image;
        double width{0};
        bool enabled{true};
        gfx::Point contentOffset;
    };
    bool valid(int index) const { return index >= 0 && index < numberOfSegments(); }
    gfx::Size contentSize(const Segment& segment) const;
    void changed();

    std::vector<Segment> m_segments;
    int m_selected{kNoSegment};
    int m_touched{kNoSegment};
    bool m_momentary{false};
    std::map<std::pair<unsigned, unsigned>, std::shared_ptr<const gfx::Image>> m_dividers;
};

} // namespace ui
