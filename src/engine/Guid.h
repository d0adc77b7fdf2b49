#pragma once
// Identifiers for objects that are saved or sent over the network: random (version 4) GUIDs drawn
// from bg::Random, so a seeded run hands out the same identifiers again.
#include <string>
#include <string_view>

namespace bg {

// 36 characters, lowercase: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" with y one of 8, 9, a, b.
std::string NewGuid();

// True for the 8-4-4-4-12 layout of lowercase hexadecimal digits (any version). Upper case is
// rejected so that one identifier has exactly one spelling as a key.
bool IsGuid(std::string_view text);

}  // namespace bg
