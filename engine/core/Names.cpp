/*
 * Compares names by folding ASCII letters one byte at a time, and searches transform hierarchies
 * with those comparisons. The searches are recursive and stop at the first hit, visiting a parent
 * before its children and a child's whole subtree before its next sibling. Whole-name searches
 * trim both sides through Matches, while the partial search uses its text as given.
 */
#include "engine/core/Names.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
// Bytes outside A to Z pass through unchanged, so accented letters in UTF-8 still differ by case.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

// The result is a view into the caller's characters and must not outlive them; text of nothing but
// white space becomes empty.
std::string_view Names::Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool Names::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

size_t Names::HashIgnoreCase(std::string_view text) {
    // 64-bit FNV-1a over the folded characters.
    size_t h = 1469598103934665603ull;
    // The cast to unsigned char keeps a byte above 127 from being sign-extended into the upper
    // bits of the hash. Nothing is trimmed here, so a key meant to agree with Matches has to be
    // trimmed first.
    for (char c : text)
        h = (h ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
    return h;
}

bool Names::ContainsIgnoreCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    if (part.size() > text.size()) return false;
    // With 5 characters of text and a part of 3, the starts tried are 0, 1 and 2.
    for (size_t i = 0; i + part.size() <= text.size(); ++i) {
        if (EqualsIgnoreCase(text.substr(i, part.size()), part)) return true;
    }
    return false;
}

bool Names::Matches(std::string_view objectName, std::string_view wanted) {
    return EqualsIgnoreCase(Trimmed(objectName), Trimmed(wanted));
}

Transform* Names::FindDeep(Transform* root, std::string_view wanted) {
    if (!root) return nullptr;
    if (Matches(root->gameObject()->name(), wanted)) return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (Transform* found = FindDeep(root->GetChild(i), wanted)) return found;
    }
    return nullptr;
}

Transform* Names::FindDeepContaining(Transform* parent, std::string_view part) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* child = parent->GetChild(i);
        if (ContainsIgnoreCase(child->gameObject()->name(), part)) return child;
        if (Transform* found = FindDeepContaining(child, part)) return found;
    }
    return nullptr;
}

// Scene order decides before depth: a deep match in an earlier scene wins over a root in a later
// one.
Transform* Names::FindInLoadedScenes(std::string_view wanted) {
    for (Scene* scene : Engine::Current().LoadedScenes()) {
        for (int i = 0; i < scene->rootCount(); ++i) {
            if (Transform* found = FindDeep(scene->GetRoot(i)->transform(), wanted)) return found;
        }
    }
    return nullptr;
}

}  // namespace engine
