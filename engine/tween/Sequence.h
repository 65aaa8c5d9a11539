#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence;
using SequenceHandle = std::shared_ptr<Sequence>;

// A timeline of tweens, intervals and callbacks that plays as one tween: the sequence drives the
// tweens put in it (they no longer run on their own, and their own clock setting is ignored), so
// a delay, unscaled time, loops or a kill given to the sequence apply to all of them. Times are on
// the sequence's own clock, after its delay; Duration() is the end of the last thing on it.
//
//     auto s = Sequence::Create();
//     s->SetDelay(2.0f).SetUpdate(true);
//     s->Append(Tween::LocalScale(title, 1.0f, 0.52f)->SetEase(Ease::OutBack));
//     s->Join(Tween::LocalRotationZ(title, 0.0f, 0.44f)->SetEase(Ease::OutCubic));
//     s->AppendInterval(0.08f);
//     s->Insert(0.74f, Tween::LocalScale(button, 1.0f, 0.42f));
//
// Everything goes in before the sequence starts to play (before the next frame's tween phase).
// A sequence's timeline runs linearly unless SetEase says otherwise.
class Sequence final : public Tween {
public:
    explicit Sequence(Key);
    ~Sequence() override;

    static SequenceHandle Create();

    // At the current end of the timeline.
    Sequence& Append(TweenHandle tween);
    Sequence& Append(Tween& tween);
    // At the same time as the last thing appended, joined or inserted.
    Sequence& Join(TweenHandle tween);
    Sequence& Join(Tween& tween);
    // At `atTime` seconds; the timeline grows when the tween ends after its end.
    Sequence& Insert(float atTime, TweenHandle tween);
    Sequence& Insert(float atTime, Tween& tween);
    // An empty stretch at the end.
    Sequence& AppendInterval(float seconds);
    // Callbacks run when the timeline passes their time going forward.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    // The tween settings, returning the sequence so that they chain.
    Sequence& SetEase(Ease value);
    Sequence& SetEase(Ease value, float overshootAmount);
    Sequence& SetDelay(float seconds);
    Sequence& SetUpdate(bool unscaledTime = true);
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart);
    Sequence& SetTarget(Ref<Object> target);
    Sequence& OnComplete(std::function<void()> callback);
    Sequence& OnUpdate(std::function<void()> callback);

    // How many tweens and callbacks are on the timeline.
    int ItemCount() const { return static_cast<int>(items.size()); }

protected:
    void Begin() override;
    void Apply(double k, bool forward) override;
    void OnCycleStart(bool forward) override;
    void Rewind() override;
    void Deactivate() override;
    void Release() override;
    void Visit(const std::function<void(Tween&)>& fn) override;

private:
    struct Item {
        double at = 0;
        TweenHandle tween;
        std::function<void()> callback;
        bool fired = false;
    };

    bool CanAdd(const TweenHandle& tween);
    void Place(double at, TweenHandle tween);

    std::vector<Item> items;
    std::vector<size_t> order;  // items by time, ties in the order they were added
    double lastInsertTime = 0;
};

}  // namespace engine
