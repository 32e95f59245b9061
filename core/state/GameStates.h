#pragma once

/// The gameplay manager's play state. The character kit's AI and motor steps do nothing while it is
/// `Paused`.
enum class GameStates { None = 0, Start = 1, Paused = 2 };
