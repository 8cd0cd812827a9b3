/*
 * Checks a clip's timeline against its contract by playing it frame by frame in a private runtime.
 * A probe instance gives the labels and the length, then a fresh instance is walked from each
 * starting point. Each walk compares the clip's counts of entered frames and jumps before and
 * after a step, which tells a plain advance from a jump made by a script. The ending and the
 * number of fire events go to the report, which turns them into breach lines together with errors
 * gathered on the way.
 */
#include "support/clip_contract.hpp"

#include "art/TimelineClip.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"

#include <algorithm>
#include <exception>

namespace vz::test {

namespace pf = vz::platform;

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// How a walk from a start frame ended.
struct Walk {
    // The order matters: report uses the value as an index into its list of endings.
    enum class End { HandOver, HandOverToItself, Stop, Removed, IntoFrameOne };
    End end = End::Stop;
    int frame = 0;             // where it ended
    bool onStartFrame = false; // it ended on the frame it started from
    int fireEvents = 0;
};

class Checker {
public:
    // The contract is kept by reference and must outlive the checker. Errors are collected instead
    // of ending the check, and each is rethrown on the spot to get at its text.
    explicit Checker(const ClipContract& contract)
        : contract_(contract), name_(contract.className.empty() ? "clip" : contract.className) {
        rt_.setErrorHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                errors_.push_back(e.what());
            } catch (...) {
                errors_.push_back("an error of an unknown kind");
            }
        });
        // A constant makes scripts that draw random numbers take the same path on each walk.
        rt_.setRandomSource([] { return 0.5; });
    }

    std::vector<std::string> run() {
        auto probe = create();
        flushErrors("while creating it");
        if (!probe) {
            breach("cannot be created as a clip");
            return breaches_;
        }
        checkShape(*probe);
        std::vector<std::pair<int, std::string>> starts;
        for (const auto& [label, frame] : probe->labels()) {
            // Pose labels are not walked, so a fire label that is also listed as a pose has no
            // events counted.
            if (!contains(contract_.poseLabels, label)) starts.emplace_back(frame, label);
        }
        // Sorting by frame gives the breaches in timeline order and brings a label on frame 1 to
        // the front.
        std::sort(starts.begin(), starts.end());
        bool labelOnFrameOne = !starts.empty() && starts.front().first == 1;
        probe.reset();
        // A walked label on frame 1 already covers the start of the clip, so the unnamed walk is
        // left out then. The walk finishes before report begins, so the errors report collects
        // belong to that walk.
        if (!labelOnFrameOne) report("", walk(nullptr));
        for (const auto& [frame, label] : starts)
            report(label, walk(&label));
        return breaches_;
    }

private:
    static bool contains(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    void breach(const std::string& what) { breaches_.push_back(name_ + ": " + what); }

    void flushErrors(const std::string& when) {
        for (const auto& e : errors_)
            breach("error " + when + ": " + e);
        errors_.clear();
    }

    std::shared_ptr<pf::MovieClip> create() {
        std::shared_ptr<pf::MovieClip> clip;
        // The clip stays null if making it fails before the assignment.
        rt_.runCallback([&] {
            clip = contract_.make ? contract_.make()
                                  : pf::Library::create<pf::MovieClip>(contract_.className);
        });
        return clip;
    }

    void checkShape(const pf::MovieClip& clip) {
        std::vector<std::string> required = contract_.labels;
        // Fire labels must exist too. Merging them without duplicates reports a label named in
        // both lists once.
        for (const auto& label : contract_.fireLabels) {
            if (!contains(required, label)) required.push_back(label);
        }
        for (const auto& label : required) {
            if (!clip.hasLabel(label)) breach("missing label " + quoted(label));
        }
        int last = contract_.lastScriptedFrame;
        std::string whose = "its scripts run";
        // The later of the two frames counts. With 20 in the contract, a code script on frame 25
        // and a clip of 22 frames, the breach speaks of frame 25.
        if (auto* timeline = dynamic_cast<const art::TimelineClip*>(&clip);
            timeline && timeline->lastCodeScriptFrame() > last) {
            last = timeline->lastCodeScriptFrame();
            whose = "its code adds a script";
        }
        if (clip.totalFrames() < last) {
            breach("has " + std::to_string(clip.totalFrames()) + " frames but " + whose +
                   " up to frame " + std::to_string(last));
        }
    }

    // Plays a fresh instance from a label (or from its creation) until it hands over.
    Walk walk(const std::string* label) {
        auto holder = std::make_shared<pf::Sprite>();
        rt_.stage().addChild(holder);
        pf::Lifetime listener;
        std::shared_ptr<pf::MovieClip> clip;
        // Events are stored with their frame entry because a jump can run the target frame's
        // script in the same step. Events from there must not count for the segment that was left.
        std::vector<std::uint64_t> fired; // the frame entry on which each event came
        std::uint64_t entries = 0, jumps = 0;
        int start = 1;
        rt_.runCallback([&] {
            clip = contract_.make ? contract_.make()
                                  : pf::Library::create<pf::MovieClip>(contract_.className);
            if (!clip) return;
            holder->addChild(clip);
            clip->addEventListener(contract_.fireEvent, &listener,
                                   [&](pf::Event&) { fired.push_back(clip->framesEntered()); });
            if (contract_.prepare) contract_.prepare(*clip);
            if (label) start = clip->labelFrame(*label);
            // Playing from frame 1 is the fresh clip playing: its frame-1 script still runs.
            if (start == 1) clip->play();
            // The counts are taken inside the callback, so a jump that the frame-1 script makes
            // afterwards stands out against them.
            entries = clip->framesEntered();
            jumps = clip->jumps();
        });
        Walk result;
        if (!clip) {
            rt_.stage().removeChild(holder.get());
            return result;
        }
        const int total = clip->totalFrames();
        std::uint64_t first = entries; // the frame entries of the walked segment: [first, last]
        if (start != 1) {
            entries = clip->framesEntered();
            // The checker's own gotoAndPlay counts as one jump, so only jumps beyond it come from
            // scripts.
            jumps = clip->jumps() + 1;
            // Going to the frame the clip already stands on enters no new frame. Otherwise the
            // start frame is the next entry: with one entry so far and a label on frame 10, first
            // is 2, and a count of 3 afterwards means frame 10 jumped away.
            first = clip->currentFrame() == start ? entries : entries + 1;
            rt_.runCallback([&] { clip->gotoAndPlay(start); });
        }
        std::uint64_t last = first;
        auto finish = [&](Walk::End end, int frame) {
            result.end = end;
            result.frame = frame;
            // Both conditions are needed, since a loop can come back to the start frame on a later
            // entry.
            result.onStartFrame = last == first && frame == start;
            result.fireEvents = int(std::count_if(fired.begin(), fired.end(), [&](std::uint64_t e) {
                return e >= first && e <= last;
            }));
            // The clip and its holder leave the stage so that nothing of this walk plays on during
            // the next.
            holder->removeChildren();
            rt_.stage().removeChild(holder.get());
            return result;
        };
        // The start frame's own script may already have handed over.
        if (clip->framesEntered() > last) return finish(Walk::End::HandOver, start);
        // A further jump without a further frame entry means the script jumped to the frame it was
        // on.
        if (clip->jumps() > jumps && clip->isPlaying()) {
            return finish(Walk::End::HandOverToItself, start);
        }
        // Each round either ends the walk or moves one frame on, so the last frame ends it.
        for (;;) {
            if (clip->parent() != holder.get()) {
                return finish(Walk::End::Removed, clip->currentFrame());
            }
            // A clip of one frame has nowhere to advance to, so it counts as stopped even while it
            // is playing.
            if (!clip->isPlaying() || total == 1) {
                return finish(Walk::End::Stop, clip->currentFrame());
            }
            int from = clip->currentFrame();
            entries = clip->framesEntered();
            jumps = clip->jumps();
            rt_.runFrames(1);
            if (clip->framesEntered() == entries) return finish(Walk::End::Stop, from);
            // This comes before the jump checks, because after the last frame a plain advance
            // lands on frame 1 and from + 1 would name a frame that does not exist.
            if (from >= total) return finish(Walk::End::IntoFrameOne, from);
            // A plain advance makes exactly one entry. From frame 7 with 9 entries, last becomes
            // 10, and a count of 11 means the script on frame 8 jumped elsewhere.
            last = entries + 1;
            if (clip->framesEntered() > last) return finish(Walk::End::HandOver, from + 1);
            // The playhead must still be on the frame it advanced to, and playing, for the extra
            // jump to count as one onto itself.
            if (clip->jumps() > jumps && clip->isPlaying() && clip->currentFrame() == from + 1) {
                return finish(Walk::End::HandOverToItself, from + 1);
            }
        }
    }

    void report(const std::string& label, const Walk& walk) {
        std::string from = label.empty() ? "from frame 1" : "from label " + quoted(label);
        flushErrors("while playing " + from);
        const std::string at = std::to_string(walk.frame);
        switch (walk.end) {
        case Walk::End::HandOver:
            // A jump is the normal way for a segment to end. It is a breach only when it happens
            // on the label's own frame, before the segment has played.
            if (walk.onStartFrame && !label.empty()) {
                breach("label " + quoted(label) + " sits on its own hand-over frame " + at +
                       ": its segment jumps away as it starts");
            }
            break;
        case Walk::End::HandOverToItself:
            breach("frame " + at + " (" + from + ") hands over to itself" +
                   (walk.onStartFrame && !label.empty() ? ", where label " + quoted(label) + " sits"
                                                        : "") +
                   ": the jump does nothing and the playhead runs on");
            break;
        case Walk::End::IntoFrameOne:
            // The walk from frame 1 has an empty label, so an empty string in the list permits
            // that walk to wrap.
            if (!contains(contract_.mayRunIntoFrameOne, label)) {
                breach("the playhead runs " + from + " past the last frame " + at +
                       " into frame 1");
            }
            break;
        case Walk::End::Stop:
        case Walk::End::Removed:
            break;
        }
        // The count is checked whatever the ending was, so a segment that stops without firing is
        // reported as well.
        if (contains(contract_.fireLabels, label) && walk.fireEvents != 1) {
            static const char* const ENDINGS[] = {
                "hands over on frame", "hands over to itself on frame", "stops on frame",
                "is taken off its parent on frame", "runs into frame 1 from frame"};
            breach("fire label " + quoted(label) + " raises " + contract_.fireEvent + " " +
                   std::to_string(walk.fireEvents) + " times before it " + ENDINGS[int(walk.end)] +
                   " " + at);
        }
    }

    const ClipContract& contract_;
    std::string name_;
    pf::Runtime rt_;
    std::vector<std::string> errors_;
    std::vector<std::string> breaches_;
};

} // namespace

std::vector<std::string> checkClipContract(const ClipContract& contract) {
    // The checker and its runtime last for this one call, so clips of one check share nothing with
    // those of the next through them.
    return Checker(contract).run();
}

} // namespace vz::test
