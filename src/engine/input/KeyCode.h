/*
 * Defines the key, controller button and axis enums, each from one list macro that pairs a name
 * with its number. Input scripts look the names up with EnumParse, so renaming an entry breaks
 * scripts that use it. The numbers matter as well: SdlInput.cpp casts SDL's button and axis
 * numbers straight to PadButton and PadAxis, and tests them against DPadRight and TriggerRight as
 * the highest values.
 */
#pragma once
// Keys, controller buttons and axes by name; the names are what input scripts use.
#include "engine/Enum.h"

namespace bg {

// clang-format off
#define BG_KEY_CODE(M_)                                                                              \
    M_(None, 0) M_(Backspace, 8) M_(Tab, 9) M_(Return, 13) M_(Escape, 27) M_(Space, 32) M_(Quote, 39)       \
    M_(Comma, 44) M_(Minus, 45) M_(Period, 46) M_(Slash, 47)                                             \
    M_(Alpha0, 48) M_(Alpha1, 49) M_(Alpha2, 50) M_(Alpha3, 51) M_(Alpha4, 52) M_(Alpha5, 53) M_(Alpha6, 54) \
    M_(Alpha7, 55) M_(Alpha8, 56) M_(Alpha9, 57) M_(Semicolon, 59) M_(Equals, 61) M_(LeftBracket, 91)      \
    M_(Backslash, 92) M_(RightBracket, 93) M_(BackQuote, 96)                                            \
    M_(A, 97) M_(B, 98) M_(C, 99) M_(D, 100) M_(E, 101) M_(F, 102) M_(G, 103) M_(H, 104) M_(I, 105) M_(J, 106) \
    M_(K, 107) M_(L, 108) M_(M, 109) M_(N, 110) M_(O, 111) M_(P, 112) M_(Q, 113) M_(R, 114) M_(S, 115)        \
    M_(T, 116) M_(U, 117) M_(V, 118) M_(W, 119) M_(X, 120) M_(Y, 121) M_(Z, 122) M_(Delete, 127)             \
    M_(Keypad0, 256) M_(Keypad1, 257) M_(Keypad2, 258) M_(Keypad3, 259) M_(Keypad4, 260) M_(Keypad5, 261)  \
    M_(Keypad6, 262) M_(Keypad7, 263) M_(Keypad8, 264) M_(Keypad9, 265) M_(KeypadPeriod, 266)             \
    M_(KeypadDivide, 267) M_(KeypadMultiply, 268) M_(KeypadMinus, 269) M_(KeypadPlus, 270)               \
    M_(KeypadEnter, 271) M_(UpArrow, 273) M_(DownArrow, 274) M_(RightArrow, 275) M_(LeftArrow, 276)       \
    M_(Insert, 277) M_(Home, 278) M_(End, 279) M_(PageUp, 280) M_(PageDown, 281)                          \
    M_(F1, 282) M_(F2, 283) M_(F3, 284) M_(F4, 285) M_(F5, 286) M_(F6, 287) M_(F7, 288) M_(F8, 289)          \
    M_(F9, 290) M_(F10, 291) M_(F11, 292) M_(F12, 293)                                                   \
    M_(RightShift, 303) M_(LeftShift, 304) M_(RightControl, 305) M_(LeftControl, 306) M_(RightAlt, 307)   \
    M_(LeftAlt, 308)
// MapKey in SdlInput.cpp counts on these numbers. Printable keys carry their ASCII code, with
// letters in lower case, so SDL's 'a' (97) casts to A. Keypad1 to Keypad9 and F1 to F12 must stay
// consecutive because they are reached by offset: F5 is 282 + 4 = 286. None stands for a key
// without a mapping, which the pump drops and scripts refuse.
BG_DEFINE_ENUM(KeyCode, BG_KEY_CODE)

// Buttons of a game controller in the common layout (A at the bottom of the four face buttons).
#define BG_PAD_BUTTON(M_)                                                                            \
    M_(A, 0) M_(B, 1) M_(X, 2) M_(Y, 3) M_(Back, 4) M_(Guide, 5) M_(Start, 6) M_(LeftStick, 7)                \
    M_(RightStick, 8) M_(LeftShoulder, 9) M_(RightShoulder, 10) M_(DPadUp, 11) M_(DPadDown, 12)           \
    M_(DPadLeft, 13) M_(DPadRight, 14)
BG_DEFINE_ENUM(PadButton, BG_PAD_BUTTON)

// Sticks give -1..1 with up and right positive; triggers 0..1.
#define BG_PAD_AXIS(M_) M_(LeftX, 0) M_(LeftY, 1) M_(RightX, 2) M_(RightY, 3) M_(TriggerLeft, 4) M_(TriggerRight, 5)
BG_DEFINE_ENUM(PadAxis, BG_PAD_AXIS)
// clang-format on

}  // namespace bg
