#pragma once
// The texts that the game writes into its dialogs, in English and Chinese; the device's system
// language picks one.
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <tsl/ordered_map.h>

#include "engine/Log.h"

namespace bg {

enum class TextLanguage { English, Chinese };

// key -> (language -> text)
using StringTable = tsl::ordered_map<std::string, tsl::ordered_map<TextLanguage, std::string>>;

class StringDataBase {
public:
    // The key's text in the device's language; empty when the key or its text is missing.
    static std::string GetString(const StringTable& dictString, std::string_view strKey);

    // Chinese for a Chinese system language in any script or region ("zh", "zh_TW", "zh-Hant"),
    // English for everything else, an unrecognised one included.
    static TextLanguage LanguageOf(std::string_view systemLanguage);
    static TextLanguage DeviceLanguage();
};

class StringDataMgr {
public:
    static constexpr std::string_view GetNumOfCoins = "GetNumOfCoins";
    static constexpr std::string_view DlgGameOverHighScore = "DlgGameOverHighScore";
    static constexpr std::string_view DlgGameOverWin = "DlgGameOverWin";
    static constexpr std::string_view DlgGameOverLose = "DlgGameOverLose";
    // The title of a won last stage.
    static constexpr std::string_view DlgGameOverCampaignComplete = "DlgGameOverCampaignComplete";
    // A map the host could not load: the map's name.
    static constexpr std::string_view MsgMapLoadFailed = "MsgMapLoadFailed";
    // The map list: a stage not reached yet (the stage before it), a custom map that cannot be
    // played (its name and why), no custom maps at all (the folder they are read from).
    static constexpr std::string_view HintStageLocked = "HintStageLocked";
    static constexpr std::string_view MsgCustomMapBroken = "MsgCustomMapBroken";
    static constexpr std::string_view HintNoCustomMap = "HintNoCustomMap";
    // The game-over title of an endless match: the score.
    static constexpr std::string_view DlgGameOverScore = "DlgGameOverScore";
    static constexpr std::string_view DlgOffReward_Title1 = "DlgOffReward_Title1";
    static constexpr std::string_view DlgOffReward_Title2 = "DlgOffReward_Title2";
    static constexpr std::string_view MsgExitGameConfirm = "MsgExitGameConfirm";
    static constexpr std::string_view MsgDisconnectConfirm = "MsgDisconnectConfirm";
    static constexpr std::string_view MsgReconnecting = "MsgReconnecting";
    static constexpr std::string_view BtnStopReconnecting = "BtnStopReconnecting";
    static constexpr std::string_view MsgSaveMapFinish = "MsgSaveMapFinish";
    // The editor's save: a problem the saved map has ({0}), why it was not saved ({0}), a name
    // refused ({0}) and why ({1}).
    static constexpr std::string_view MsgSaveMapWarning = "MsgSaveMapWarning";
    static constexpr std::string_view MsgSaveMapError = "MsgSaveMapError";
    static constexpr std::string_view MsgMapNameRefused = "MsgMapNameRefused";
    static constexpr std::string_view DlgLanRoomName = "DlgLanRoomName";
    static constexpr std::string_view DlgLanRoomNameHint = "DlgLanRoomNameHint";
    static constexpr std::string_view HintOwnRoleLevel = "HintOwnRoleLevel";
    static constexpr std::string_view HintVideoNotReady = "HintVideoNotReady";
    static constexpr std::string_view HintLackOfGold = "HintLackOfGold";
    static constexpr std::string_view ItemDescBomb = "ItemDescBomb";
    static constexpr std::string_view ItemDescBombLen = "ItemDescBombLen";
    static constexpr std::string_view ItemDescShoe = "ItemDescShoe";
    static constexpr std::string_view ItemDescPassBomb = "ItemDescPassBomb";
    static constexpr std::string_view ItemDescPassWall = "ItemDescPassWall";
    static constexpr std::string_view ItemDescPassStone = "ItemDescPassStone";
    static constexpr std::string_view ItemDescIgnore = "ItemDescIgnore";
    static constexpr std::string_view ItemDescInvincible = "ItemDescInvincible";
    static constexpr std::string_view ItemDescAddTime = "ItemDescAddTime";
    // The map and mode of the match, in the status bar and on the start menu.
    static constexpr std::string_view MapTitleStage = "MapTitleStage";
    static constexpr std::string_view ModeStage = "ModeStage";
    static constexpr std::string_view ModeEndless = "ModeEndless";
    static constexpr std::string_view ModeVersus = "ModeVersus";
    // A computer bomber's name in the LAN room: its number and its level's name.
    static constexpr std::string_view ComputerBomberName = "ComputerBomberName";
    static constexpr std::string_view LevelEasy = "LevelEasy";
    static constexpr std::string_view LevelNormal = "LevelNormal";
    static constexpr std::string_view LevelHard = "LevelHard";
    // Preferences that cannot be written: the data folder and the reason.
    static constexpr std::string_view MsgSaveFailed = "MsgSaveFailed";

    // The key's text in the device's language; empty for an unknown key.
    static std::string GetString(std::string_view strKey);
    // The text with "{0}", "{1}" ... filled in. A text that does not fit the arguments is logged and
    // given unfilled.
    template <typename... A>
    static std::string GetString(std::string_view strKey, A&&... args) {
        const std::string text = GetString(strKey);
        try {
            return fmt::format(fmt::runtime(text), std::forward<A>(args)...);
        } catch (const fmt::format_error& e) {
            Log::Error("StringDataMgr.GetString error: cannot format {0}: {1}", strKey, e.what());
            return text;
        }
    }

    static const StringTable& dictString();
};

}  // namespace bg
