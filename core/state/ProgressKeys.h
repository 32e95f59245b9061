#pragma once

/// The saved-progress keys of the key-value store. Every value is a 32-bit int; an absent key reads
/// as 0 and none of them is ever deleted by the game.
struct ProgressKeys {
    /// The level the next load of the gameplay scene plays.
    static constexpr const char* selectedlevel = "selectedlevel";
    /// The level the main menu starts from.
    static constexpr const char* CurrentMission = "CurrentMission";
    /// The highest open stage: stages 0 to this value can be chosen.
    static constexpr const char* Locks = "Locks";
    /// 1 once the player accepted the rating prompt.
    static constexpr const char* Rated = "Rated";
    /// How often the player put the rating prompt off.
    static constexpr const char* RateSeen = "RateSeen";
    /// 1 when the application was closed out of a running level; written, never read.
    static constexpr const char* InventoryStoredToLoad = "InventoryStoredToLoad";
    /// Index of the chosen character skin.
    static constexpr const char* SelectedTexture = "SelectedTexture";
    /// The default keys of the consent dialog: its answer and whether it was asked.
    static constexpr const char* result_gdpr = "result_gdpr";
    static constexpr const char* firstTime = "firstTime";
};
