/*
 * Animates view properties by keeping tracks that move the drawn values while the model values
 * change at once. A block pushes a context; a setter that runs inside it reaches
 * propertyWillChange, which turns the change into a track when the top context allows animation.
 * Tracks made in one block share a group that counts them, so the completion is posted once, after
 * the block has returned and its last track has ended. tick moves or ends the tracks, and
 * scheduleFrame keeps it coming on the main run loop for as long as tracks remain.
 */
#include "platform/ui/Animator.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

// Shared by the block and its tracks. The completion is due when closed is true and running is 0;
// testing running alone would finish too early if a track ended while the block was still adding
// others.
struct Animator::Group {
    AnimationCompletion completion;
    int running{0};
    bool finished{true};
    bool closed{false}; // the block returned: no more tracks join
};

struct Animator::Track {
    std::weak_ptr<View> view;
    // Compared as an address and not dereferenced; the weak pointer above tells whether the view
    // still lives.
    const View* key{nullptr};
    AnimatedProperty property{AnimatedProperty::Center};
    AnimatedValue from;
    AnimatedValue to;
    double start{0};
    double duration{0};
    AnimationCurve curve{AnimationCurve::EaseInOut};
    std::shared_ptr<Group> group;
};

Animator& Animator::main() {
    static Animator animator;
    return animator;
}

// The pointer leads into m_contexts, so it holds only until the next block is pushed or popped.
const AnimationTiming* Animator::currentTiming() const {
    if (m_contexts.empty() || m_contexts.back().disabled)
        return nullptr;
    return &m_contexts.back().timing;
}

void Animator::animate(const AnimationTiming& timing, const std::function<void()>& animations,
                       AnimationCompletion completion) {
    // Records the timing as the caller gave it, before an enclosing block's timing can replace it.
    if (m_instant)
        m_recorded.push_back(timing);
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    Context context{timing, group};
    // A nested block takes the timing of the block it runs in.
    if (!m_contexts.empty() && !m_contexts.back().disabled)
        context.timing = m_contexts.back().timing;
    m_contexts.push_back(context);
    // Popping in a destructor keeps the stack balanced even when the block throws.
    struct Pop {
        std::vector<Context>& contexts;
        ~Pop() { contexts.pop_back(); }
    } pop{m_contexts};
    if (animations)
        animations();
    group->closed = true;
    // Nothing was left to animate (no changes, instant mode, zero duration), so no endTrack will
    // come to finish the group.
    if (group->running == 0)
        finishGroup(group);
}

void Animator::performWithoutAnimation(const std::function<void()>& changes) {
    // The disabled context hides the blocks below it: currentTiming answers null, and an animate
    // called in here keeps its own timing.
    m_contexts.push_back({AnimationTiming{}, nullptr, true});
    struct Pop {
        std::vector<Context>& contexts;
        ~Pop() { contexts.pop_back(); }
    } pop{m_contexts};
    if (changes)
        changes();
}

bool Animator::isAnimating(const View& view, AnimatedProperty property) const {
    // A track still waiting out its delay counts as animating.
    return std::any_of(m_tracks.begin(), m_tracks.end(),
                       [&](const Track& t) { return t.key == &view && t.property == property; });
}

// Ends the running track of this property in every case, then starts a new one only if the current
// block animates. A plain change therefore also stops the old animation, whose group then reports
// finished = no.
void Animator::propertyWillChange(View& view, AnimatedProperty property, const AnimatedValue& from,
                                  const AnimatedValue& to) {
    AnimatedValue start = from;
    const auto running = std::find_if(m_tracks.begin(), m_tracks.end(), [&](const Track& t) {
        return t.key == &view && t.property == property;
    });
    if (running != m_tracks.end()) {
        // The new change starts from where the old animation has got to on screen.
        tick();
        // tick may have ended that track or erased others before it, so the first iterator is no
        // longer valid. If the track is gone, the start stays at the old model value.
        const auto again = std::find_if(m_tracks.begin(), m_tracks.end(), [&](const Track& t) {
            return t.key == &view && t.property == property;
        });
        if (again != m_tracks.end()) {
            // Read before endTrack, which clears the drawn value.
            start = presentationValue(view, property);
            endTrack(static_cast<std::size_t>(again - m_tracks.begin()), false);
        }
    }
    const AnimationTiming* timing = currentTiming();
    // A view that no shared_ptr owns, as during its construction, cannot be tracked, so its change
    // jumps.
    if (!timing || m_instant || timing->duration <= 0 || view.weak_from_this().expired())
        return;
    const Context& context = m_contexts.back();
    auto group = context.group;
    if (!group || group->closed)
        return;
    Track track;
    track.view = view.weak_from_this();
    track.key = &view;
    track.property = property;
    track.from = start;
    track.to = to;
    // A negative delay counts as none.
    track.start = core::RunLoop::main().now() + std::max(0.0, timing->delay);
    track.duration = timing->duration;
    track.curve = timing->curve;
    track.group = group;
    ++group->running;
    // Holds the drawn value at the start: the model changes right after this call, and without
    // this the view would show its end value until the first frame.
    setPresentation(view, property, &start);
    m_tracks.push_back(std::move(track));
    if (Window* window = view.window())
        window->setNeedsRedraw();
    scheduleFrame();
}

AnimatedValue Animator::presentationValue(const View& view, AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::Center:
        return view.presentationCenter();
    case AnimatedProperty::Bounds:
        return view.presentationBounds();
    case AnimatedProperty::Transform:
        return view.presentationTransform();
    case AnimatedProperty::Alpha:
        return view.presentationAlpha();
    case AnimatedProperty::BackgroundColor:
        break;
    }
    return view.presentationBackgroundColor();
}

// A null value drops the override of this one property. The variant must hold the type that
// belongs to the property, or std::get throws. Once no override is left, the whole presentation
// goes.
void Animator::setPresentation(View& view, AnimatedProperty property, const AnimatedValue* value) {
    if (!view.m_presentation) {
        if (!value)
            return;
        view.m_presentation = std::make_unique<View::Presentation>();
    }
    auto& p = *view.m_presentation;
    switch (property) {
    case AnimatedProperty::Center:
        p.center = value ? std::optional(std::get<gfx::Point>(*value)) : std::nullopt;
        break;
    case AnimatedProperty::Bounds:
        p.bounds = value ? std::optional(std::get<gfx::Rect>(*value)) : std::nullopt;
        break;
    case AnimatedProperty::Transform:
        p.transform = value ? std::optional(std::get<gfx::AffineTransform>(*value)) : std::nullopt;
        break;
    case AnimatedProperty::Alpha:
        p.alpha = value ? std::optional(std::get<double>(*value)) : std::nullopt;
        break;
    case AnimatedProperty::BackgroundColor:
        p.backgroundColor = value ? std::optional(std::get<gfx::Color>(*value)) : std::nullopt;
        break;
    }
    if (!p.center && !p.bounds && !p.transform && !p.alpha && !p.backgroundColor)
        view.m_presentation.reset();
}

void Animator::endTrack(std::size_t index, bool finished) {
    // Moved out before the erase, so the view and group stay reachable while the track is wound
    // up.
    Track track = std::move(m_tracks[index]);
    m_tracks.erase(m_tracks.begin() + static_cast<std::ptrdiff_t>(index));
    if (auto view = track.view.lock()) {
        setPresentation(*view, track.property, nullptr);
        if (Window* window = view->window())
            window->setNeedsRedraw();
    }
    if (!finished)
        track.group->finished = false;
    if (--track.group->running == 0 && track.group->closed)
        finishGroup(track.group);
}

void Animator::finishGroup(const std::shared_ptr<Group>& group) {
    if (!group->completion)
        return;
    // Never inside the call that ended it: the completion may start the next animation.
    core::RunLoop::main().post(
        [completion = std::move(group->completion), finished = group->finished] { completion(finished); });
    // A moved-from std::function has no specified state; clearing it makes the check above
    // reliable.
    group->completion = nullptr;
}

void Animator::tick() {
    if (m_tracks.empty())
        return;
    const double now = core::RunLoop::main().now();
    for (std::size_t i = 0; i < m_tracks.size();) {
        Track& track = m_tracks[i];
        auto view = track.view.lock();
        if (!view) {
            // endTrack erases the entry, so the next track slides into index i and i must not
            // advance. A view that died counts as finished.
            endTrack(i, true);
            continue;
        }
        if (now >= track.start + track.duration) {
            endTrack(i, true);
            continue;
        }
        // During the delay the fraction stays 0. With start 2.0 and duration 0.4, a now of 2.1
        // gives 0.25. The duration is above 0 because propertyWillChange turns other timings away.
        const double fraction = now <= track.start ? 0 : (now - track.start) / track.duration;
        const AnimatedValue value = interpolate(track.from, track.to, curveProgress(track.curve, fraction));
        if (value != presentationValue(*view, track.property)) {
            setPresentation(*view, track.property, &value);
            if (Window* window = view->window())
                window->setNeedsRedraw();
        }
        ++i;
    }
    if (!m_tracks.empty())
        scheduleFrame();
}

void Animator::scheduleFrame() {
    auto& loop = core::RunLoop::main();
    const double now = loop.now();
    // A frame block dropped with the loop's queue (between tests) would stop the animations.
    if (m_frameScheduled && now <= m_frameDue + 1.0)
        return;
    m_frameScheduled = true;
    m_frameDue = now + kFrameInterval;
    loop.postAfter(kFrameInterval, [this] {
        m_frameScheduled = false;
        tick();
    });
}

// Clears the drawn values directly, since endTrack would post completions. Completions already
// posted to the loop are not recalled.
void Animator::resetForTesting() {
    for (auto& track : m_tracks)
        if (auto view = track.view.lock())
            view->m_presentation.reset();
    m_tracks.clear();
    m_contexts.clear();
    m_recorded.clear();
    m_instant = false;
    m_frameScheduled = false;
}

} // namespace ui
