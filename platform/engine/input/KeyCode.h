#pragma once
#include <optional>
#include <string_view>

namespace pv {

/// The game's key codes. Printable keys are their ASCII codes (letters as the lower-case letter);
/// the pointer buttons start at 323, the code the lift graphs store for the primary button. Escape
/// is also the device's back key; a touch presses PointerPrimary. docs/input.md lists every name.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Pause = 19,
    Escape = 27,
    Space = 32,
    Exclaim = 33,
    DoubleQuote = 34,
    Hash = 35,
    Dollar = 36,
    Percent = 37,
    Ampersand = 38,
    Quote = 39,
    LeftParen = 40,
    RightParen = 41,
    Asterisk = 42,
    Plus = 43,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Digit0 = 48, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Colon = 58,
    Semicolon = 59,
    Less = 60,
    Equals = 61,
    Greater = 62,
    Question = 63,
    At = 64,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    Caret = 94,
    Underscore = 95,
    BackQuote = 96,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftBrace = 123,
    Pipe = 124,
    RightBrace = 125,
    Tilde = 126,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 266,
    KeypadDivide = 267,
    KeypadMultiply = 268,
    KeypadMinus = 269,
    KeypadPlus = 270,
    KeypadEnter = 271,
    KeypadEquals = 272,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    NumLock = 300,
    CapsLock = 301,
    ScrollLock = 302,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    RightSuper = 311,
    LeftSuper = 312,
    PointerPrimary = 323,
    PointerSecondary = 324,
    PointerMiddle = 325,
};

/// Codes are below this bound.
constexpr int kKeyCodeLimit = 512;

/// The key's name as docs/input.md lists it ("Escape", "A", "Digit1"); empty for an unnamed code.
std::string_view KeyName(KeyCode key);
/// A key from its name (any letter case) or from the one printable character it types ("w", "1",
/// ";"). Nothing for an unknown name.
std::optional<KeyCode> ParseKeyName(std::string_view name);
/// A key from its number, when the number is a named code.
std::optional<KeyCode> KeyFromCode(int code);

} // namespace pv
