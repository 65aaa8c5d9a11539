/*
 * Lets tests write and check a preference of any of its three types through one variant. Put
 * chooses the setter from the type held, and ExpectReads then checks that the matching getter
 * alone returns the value.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/PrefsStore.h"

// Writes a value through the setter of its type.
inline void Put(engine::PrefsStore& store, std::string_view key, const engine::PrefValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The choice is made at compile time for each alternative, so a branch whose setter
            // doesn't fit the type is never compiled. Text takes the last branch.
            if constexpr (std::is_same_v<T, int32_t>) {
                store.SetInt(key, v);
            } else if constexpr (std::is_same_v<T, float>) {
                store.SetFloat(key, v);
            } else {
                store.SetString(key, v);
            }
        },
        value);
}

// Tells 0.0f from -0.0f, which == treats as equal though their sign bits differ.
inline bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// Checks that the key reads back as exactly this value through its own getter, and as the given
// default through the getters of the other two types.
inline void ExpectReads(const engine::PrefsStore& store, std::string_view key,
                        const engine::PrefValue& value) {
    SCOPED_TRACE(::testing::Message() << "key \"" << key << "\"");
    // None of the stored test values equals one of these defaults, so a returned default can't be
    // mistaken for a stored value.
    constexpr int32_t kIntDefault = -777;
    constexpr float kFloatDefault = -7.75f;
    const std::string kStringDefault = "default text";
    EXPECT_TRUE(store.HasKey(key));
    if (const int32_t* number = std::get_if<int32_t>(&value)) {
        EXPECT_EQ(store.GetInt(key, kIntDefault), *number);
    } else {
        EXPECT_EQ(store.GetInt(key, kIntDefault), kIntDefault);
    }
    if (const float* real = std::get_if<float>(&value)) {
        float read = store.GetFloat(key, kFloatDefault);
        // Any NaN is accepted for a NaN, whatever its bits. Only NaN differs from itself, which is
        // what read != read tests.
        EXPECT_TRUE(SameBits(read, *real) || (read != read && *real != *real)) << read << " vs " << *real;
    } else {
        EXPECT_TRUE(SameBits(store.GetFloat(key, kFloatDefault), kFloatDefault));
    }
    if (const std::string* text = std::get_if<std::string>(&value)) {
        EXPECT_EQ(store.GetString(key, kStringDefault), *text);
    } else {
        EXPECT_EQ(store.GetString(key, kStringDefault), kStringDefault);
    }
}
