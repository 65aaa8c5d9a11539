/*
 * Builds tweens that drive one UI value each out of a getter, a setter, an end value and a
 * duration. The tween library calls the two lambdas, so the starting value comes from the target
 * itself and callers give just the end. A null target yields a stillborn handle carrying a
 * message, so callers get a handle either way.
 */
#include "engine/ui/UITween.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

TweenHandle UITween::Alpha(Ref<CanvasGroup> group, float end, float duration) {
    if (!group) return Tween::MakeStillborn("A fade tween was given no canvas group.");
    return Tween::To([group] { return group->alpha(); },
                     [group](float a) {
                         // The reference is looked up again at each write, so a step that finds
                         // the group gone writes nothing.
                         if (auto* g = group.get()) g->SetAlpha(a);
                     },
                     end, duration, group);
}

TweenHandle UITween::Alpha(Ref<Graphic> graphic, float end, float duration) {
    if (!graphic) return Tween::MakeStillborn("A fade tween was given no graphic.");
    return Tween::To([graphic] { return graphic->color().a; },
                     [graphic](float a) {
                         if (auto* g = graphic.get()) {
                             // The colour is read afresh at each step and just its alpha replaced,
                             // so a red, green or blue change made while the fade runs survives. A
                             // red graphic (1, 0, 0, 1) written with 0.5 becomes (1, 0, 0, 0.5).
                             Color c = g->color();
                             c.a = a;
                             g->SetColor(c);
                         }
                     },
                     end, duration, graphic);
}

TweenHandle UITween::GraphicColor(Ref<Graphic> graphic, Color end, float duration) {
    if (!graphic) return Tween::MakeStillborn("A colour tween was given no graphic.");
    // All four channels are written, alpha included, so running this beside an alpha tween on the
    // same graphic makes both write the alpha.
    return Tween::To([graphic] { return graphic->color(); },
                     [graphic](Color c) {
                         if (auto* g = graphic.get()) g->SetColor(c);
                     },
                     end, duration, graphic);
}

TweenHandle UITween::Fill(Ref<Image> image, float end, float duration) {
    if (!image) return Tween::MakeStillborn("A fill tween was given no image.");
    return Tween::To([image] { return image->fillAmount(); },
                     [image](float f) {
                         if (auto* i = image.get()) i->SetFillAmount(f);
                     },
                     end, duration, image);
}

}  // namespace engine
