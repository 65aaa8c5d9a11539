#include "engine/ui/touch/LookTrackpad.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {

namespace {

bool PointerIsDown(int id) {
    if (id == TouchControl::kMousePointer) return Input::GetMouseButton(0);
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == id) return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    }
    return false;
}

}  // namespace

void LookTrackpad::ReleaseAllTouches() {
    Release();
    ignored.clear();
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) ignored.push_back(t.fingerId);
    }
    if (Input::GetMouseButton(0)) ignored.push_back(kMousePointer);
}

bool LookTrackpad::Accepts(const Pointer& p) const {
    if (std::find(ignored.begin(), ignored.end(), p.id) != ignored.end()) return false;
    return TouchControl::Accepts(p);
}

void LookTrackpad::OnFrameStart() {
    // A pointer that has lifted since the release is forgotten; its id may come back as a new touch.
    std::erase_if(ignored, [](int id) { return !PointerIsDown(id); });
}

}  // namespace engine
