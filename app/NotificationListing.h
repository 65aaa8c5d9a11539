#pragma once

#include <cstdio>
#include <string>

// Prints the notifications kept in a preferences file as JSON Lines ordered by id: "id",
// "channel", "title", "body", "fireAt" (local time without an offset) and "state" ("scheduled"
// or "delivered" on the wall clock).
void PrintKeptNotifications(const std::string& prefsFile, std::FILE* out);
