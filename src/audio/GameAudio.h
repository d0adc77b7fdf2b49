#pragma once
// The game's audio objects (the music and the effect manager of the template "Prefab/Audio") and the
// one switch the settings give the player, with the names of the effect clips under "SoundEffect".
#include <string_view>

namespace bg {

namespace SoundName {
inline constexpr std::string_view Click = "Click";
inline constexpr std::string_view LayBomb = "LayBomb";
inline constexpr std::string_view FuseTick = "FuseTick";
inline constexpr std::string_view Explode = "Explode";
inline constexpr std::string_view ItemPickUp = "ItemPickUp";
inline constexpr std::string_view Gold = "Gold";
inline constexpr std::string_view EnemyDie = "EnemyDie";
inline constexpr std::string_view HeroDie = "HeroDie";
inline constexpr std::string_view MachineFire = "MachineFire";
inline constexpr std::string_view Win = "Win";
inline constexpr std::string_view Lose = "Lose";
inline constexpr std::string_view All[] = {Click,    LayBomb, FuseTick,    Explode, ItemPickUp, Gold,
                                           EnemyDie, HeroDie, MachineFire, Win,     Lose};
}  // namespace SoundName

class GameAudio {
public:
    // Makes the music and the effect manager once, switched as the player's setting says; the music
    // starts with its first frame.
    static void CreateScene(bool bSoundOn);
    // Music and effects at once; music switched on plays again.
    static void EnableSound(bool bOn);
    // Through the effect manager when the scene has one (a test world may not).
    static void PlayEffect(std::string_view strSound);
    // The match's end: the music fades out under the stinger; the next match brings it back.
    static void FadeOutMusic(float seconds);
    static void RestartMusic();
};

}  // namespace bg
