#pragma once

#include "platform/ui/Animation.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class View;

// Runs block animations: inside a block, a change of a view's drawn property takes the block's
// timing; the model value changes at once while the presentation value the renderer draws moves
// frame by frame on the main run loop's clock. Frames come from run-loop deadlines, so they run in
// every mode (a deceleration while the loop tracks) and runFor() drives them. Completions run on
// a later turn with finished = yes, or no when a new animation of the same property (or a plain
// change of it) took over; the new animation starts from the drawn value.
class Animator final {
public:
    static Animator& main();

    static constexpr double kFrameInterval = 1.0 / 60.0;

    // -- blocks
    // Runs `animations` at once; the changes they make move with `timing`. A block inside another
    // block's takes the outer block's timing, but keeps its own completion.
    void animate(const AnimationTiming& timing, const std::function<void()>& animations,
                 AnimationCompletion completion = {});
    // Changes made in `changes` jump, even inside an animation block.
    void performWithoutAnimation(const std::function<void()>& changes);
    // The timing that changes made now would take, if any.
    const AnimationTiming* currentTiming() const;

    // -- called by the setters of views, before the model value changes
    void propertyWillChange(View& view, AnimatedProperty property, const AnimatedValue& from,
                            const AnimatedValue& to);

    // -- frames
    // Moves every presentation value to the clock's now and ends the animations that are over.
    void tick();
    bool isAnimating() const { return !m_tracks.empty(); }
    bool isAnimating(const View& view, AnimatedProperty property) const;

    // -- test hook: every animation jumps to its end and its completion (finished = yes) is
    // posted; the timing of each block is recorded.
    void setInstant(bool instant) { m_instant = instant; }
    bool isInstant() const { return m_instant; }
    const std::vector<AnimationTiming>& recordedTimings() const { return m_recorded; }
    void clearRecordedTimings() { m_recorded.clear(); }
    // Drops every running animation without completions (between tests).
    void resetForTesting();

private:
    struct Group;
    struct Track;
    struct Context {
        AnimationTiming timing;
        std::shared_ptr<Group> group;
        bool disabled{false};
    };

    Animator() = default;
    void endTrack(std::size_t index, bool finished);
    void finishGroup(const std::shared_ptr<Group>& group);
    void scheduleFrame();
    static AnimatedValue presentationValue(const View& view, AnimatedProperty property);
    static void setPresentation(View& view, AnimatedProperty property, const AnimatedValue* value);

    std::vector<Context> m_contexts;
    std::vector<Track> m_tracks;
    bool m_instant{false};
    std::vector<AnimationTiming> m_recorded;
    bool m_frameScheduled{false};
    double m_frameDue{0};
};

} // namespace ui
