/*
 * Looks up the game's dialog texts in a table that holds an English and a Chinese text under each
 * key. A lookup goes through two maps: the key picks a pair of texts, then the device's language
 * picks one of them. The language is worked out from the system's language name at each lookup, so
 * no language setting is kept here. The table is built on the first request and stays unchanged
 * afterwards. Placeholders such as {0} are stored as they are; the formatting overload of
 * GetString fills them in after the lookup.
 */
#include "progress/StringDataMgr.h"

#include "engine/platform/Platform.h"

namespace bg {

// Cuts the name at the first separator and compares what is left in either letter case: "ZH_tw"
// gives "ZH" and so Chinese. Without a separator the whole name is compared.
TextLanguage StringDataBase::LanguageOf(std::string_view systemLanguage) {
    // Region and script never matter: zh, zh_CN, zh_TW, zh-Hans and zh-Hant are all Chinese.
    const std::string_view code = systemLanguage.substr(0, systemLanguage.find_first_of("_-.@"));
    // The size test comes first, which keeps the index reads in range for an empty name; it also
    // makes "zho" English.
    const bool chinese =
        code.size() == 2 && (code[0] == 'z' || code[0] == 'Z') && (code[1] == 'h' || code[1] == 'H');
    return chinese ? TextLanguage::Chinese : TextLanguage::English;
}

TextLanguage StringDataBase::DeviceLanguage() {
    return LanguageOf(Platform::SystemLanguage());
}

std::string StringDataBase::GetString(const StringTable& dictString, std::string_view strKey) {
    auto entry = dictString.find(std::string(strKey));
    if (entry == dictString.end()) return {};
    auto text = entry->second.find(DeviceLanguage());
    return text == entry->second.end() ? std::string() : text->second;
}

std::string StringDataMgr::GetString(std::string_view strKey) {
    return StringDataBase::GetString(dictString(), strKey);
}

const StringTable& StringDataMgr::dictString() {
    using L = TextLanguage;
    // A static local is built once, even when several threads ask for it at the same time, and
    // callers share it by reference.
    static const StringTable table = [] {
        StringTable t;
        // Assigns through operator[], so a key added twice would keep the later pair of texts.
        // Both texts need the same placeholder numbers, as callers pass one argument list whatever
        // the language is.
        auto add = [&t](std::string_view key, const char* english, const char* chinese) {
            t[std::string(key)] = {{L::English, english}, {L::Chinese, chinese}};
        };
        // With the argument 5 the English text becomes "get 5 coins".
        add(GetNumOfCoins, "get {0} coins", "获取{0}金币");
        add(DlgGameOverHighScore, "Highest Score:{0}", "最高分：{0}");
        add(DlgGameOverWin, "Level completed", "挑战成功");
        add(DlgGameOverLose, "Level failed", "挑战失败");
        add(DlgGameOverCampaignComplete, "Campaign complete!", "全部关卡通关！");
        add(MsgMapLoadFailed, "{0} cannot be loaded. Back to the last map that could.",
            "无法加载{0}，已返回上一张可用的地图。");
        add(HintStageLocked, "Win stage {0} to open this stage.", "通过第{0}关后开启本关。");
        add(MsgCustomMapBroken, "The map \"{0}\" cannot be played: {1}.", "地图“{0}”已损坏，无法游玩：{1}。");
        add(HintNoCustomMap, "No custom maps yet. Make one in the map editor, or put map files (.txt) in {0}",
            "还没有自定义地图。可在地图编辑器中制作，或把地图文件（.txt）放入 {0}");
        add(DlgGameOverScore, "Score: {0}", "得分：{0}");
        add(DlgOffReward_Title1, "First Landing Reward", "首次登陆奖励");
        add(DlgOffReward_Title2, "Offline Revenue", "离线收益");
        add(MsgExitGameConfirm, "Are you sure to quit the game?", "是否退出游戏？");
        add(MsgDisconnectConfirm, "Unable to connect to the host! Please check the network status.",
            "无法连接到主机！请检查网络状态。");
        add(MsgReconnecting, "The connection to the host dropped. Reconnecting…",
            "与主机的连接已断开。正在重新连接…");
        add(BtnStopReconnecting, "Cancel", "取消");
        add(MsgSaveMapFinish, "Save the map successfully!", "保存地图成功！");
        add(MsgSaveMapWarning, "Note: {0}.", "注意：{0}。");
        add(MsgSaveMapError, "The map was not saved: {0}.", "地图未保存：{0}。");
        add(MsgMapNameRefused, "The name \"{0}\" cannot be used: it {1}.", "名称“{0}”不可用：{1}。");
        add(DlgLanRoomName, "Room name", "房间名称");
        add(DlgLanRoomNameHint, "Players on the local network see the room under this name.",
            "局域网内的玩家会看到这个房间名称。");
        add(HintOwnRoleLevel, "You can get this role after level {0}.", "第{0}关后解锁该角色。");
        add(HintVideoNotReady, "Reward video is not ready.", "奖励视频还未加载完成。");
        add(HintLackOfGold, "Lack of gold coins!", "金币不足，购买失败！");
        add(ItemDescBomb, "Add one bomb.", "增加一个炸弹。");
        add(ItemDescBombLen, "Increase the range of blast damage.", "增加爆炸范围一格。");
        add(ItemDescShoe, "Speed up the movement.", "加快移动速度。");
        add(ItemDescPassBomb, "Through the bomb.", "持有可穿过炸弹。");
        add(ItemDescPassWall, "Through the wall.", "持有可穿墙。");
        add(ItemDescPassStone, "Through the stone.", "持有可穿石块。");
        add(ItemDescIgnore, "Prevent being hurt by teammates.", "持有可防止被队友伤害。");
        add(ItemDescInvincible, "Invincible in a short time.", "短时间内处于无敌状态。");
        add(ItemDescAddTime, "Increase remaining time of the level.", "增加关卡的剩余时间。");
        add(MapTitleStage, "Stage {0}", "第{0}关");
        add(ModeStage, "Campaign", "闯关");
        add(ModeEndless, "Endless", "无尽");
        add(ModeVersus, "Versus", "对战");
        // {1} takes a finished text, so the level's name has to be looked up beforehand: 2 and
        // "Easy" give "Computer 2 (Easy)".
        add(ComputerBomberName, "Computer {0} ({1})", "电脑{0}（{1}）");
        add(LevelEasy, "Easy", "简单");
        add(LevelNormal, "Normal", "普通");
        add(LevelHard, "Hard", "困难");
        add(MsgSaveFailed, "Progress and gold will not be kept: the data folder {0} cannot be written ({1}).",
            "进度和金币将不会保存：数据文件夹 {0} 无法写入（{1}）。");
        return t;
    }();
    return table;
}

}  // namespace bg
