/*
 * Seats computer players in the host's registry and gives each an autopilot for the length of a
 * match. Add and Remove refuse while a match plays, so seats change between matches; StartSteering
 * and StopSteering create and destroy the pilots of those seated. A pilot's rivals are read from
 * the team records once, when it is made, so teams must be settled before StartSteering. Pilots
 * for dropped players are kept in a list of their own, since those players are no computer bombers
 * and keep their own seats.
 */
#include "server/ComputerBomberMgr.h"

#include <fmt/format.h>

#include "engine/DeviceScope.h"
#include "engine/Engine.h"
#include "engine/Guid.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "net/MsgDefine.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"
#include "server/GameServer.h"
#include "server/SPlayerInfoMgr.h"
#include "server/TeamInfoUtility.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

NetServer& Server() {
    return NetworkMgr::Instance().server();
}

bool IsMatchPlaying() {
    return GameServer::HasInstance() && GameServer::Instance()->gameState() == GAME_STATE::PLAYING;
}

// In versus this is a range over enum values, so a team declared between TEAM1 and TEAM4 would
// become a seat too.
bool IsSeatTeam(TEAM team) {
    if (GlobalData::gameMode != GAME_MODE::VERSUS) return team == TEAM::TEAM1;
    return team >= TEAM::TEAM1 && team <= TEAM::TEAM4;
}

}  // namespace

ComputerBomberMgr& ComputerBomberMgr::Instance() {
    return DeviceScope::Instance<ComputerBomberMgr>([] { return new ComputerBomberMgr(); });
}

// HARD leaves the switch for the last return, which also serves a value outside the enum. Its
// second figure comes from a default AutopilotSkill, so changing that default moves the hard level
// and not the other two.
AutopilotSkill ComputerBomberMgr::SkillOf(BOT_LEVEL level) {
    switch (level) {
        case BOT_LEVEL::EASY:
            return {0.8, 1.0, 0.3};
        case BOT_LEVEL::NORMAL:
            return {0.3, 1.8, 1.5};
        case BOT_LEVEL::HARD:
            break;
    }
    return {0, AutopilotSkill{}.dangerAheadSeconds, 3};
}

int ComputerBomberMgr::SeatedPlayers() {
    const SPlayerInfoMgr& players = SPlayerInfoMgr::Instance();
    int seated = 0;
    for (const SPlayerInfo& player : players.AllPlayerInfo()) {
        STeamInfo team;
        // A player without a team record counts as seated; only a record that says NONE frees the
        // seat. Three on teams, one watcher and one without a record make 4.
        if (!players.GetTeamInfo(player.guidPlayer, team) || team.team != TEAM::NONE) ++seated;
    }
    return seated;
}

std::string ComputerBomberMgr::Add(TEAM team, BOT_LEVEL level) {
    const char* refusal = nullptr;
    // The first condition met gives the logged reason. The level is checked because it later
    // indexes kLevelNames, where an undefined value would read outside the array.
    if (!NetworkFunc::IsHost())
        refusal = "no host is running";
    else if (IsMatchPlaying())
        refusal = "a match is playing";
    else if (!EnumIsDefined(level))
        refusal = "there is no such level";
    else if (!IsSeatTeam(team))
        refusal = "the mode plays on no such team";
    else if (SeatedPlayers() >= MAX_SEATS)
        refusal = "every seat is taken";
    if (refusal) {
        Log::Info("ComputerBomberMgr.Add: no computer bomber on {0}: {1}.", EnumName(team), refusal);
        return {};
    }
    // Taken only once nothing refuses, and not given back by Remove or Clear: the first bomber
    // gets number 1 and connection -100, the second 2 and -101.
    const int number = m_nextNumber++;
    Bot bot{NewGuid(), level, m_nextConnectionId--, {}};
    MsgPlayerInfo enter;
    enter.guid = bot.guid;
    static constexpr const char* kLevelNames[] = {"Easy", "Normal", "Hard"};
    enter.userName = nameOf ? nameOf(number, level)
                            : fmt::format("Computer {0} ({1})", number, kLevelNames[static_cast<int>(level)]);
    SPlayerInfoMgr& players = SPlayerInfoMgr::Instance();
    players.AddPlayerInfo({bot.guid, bot.connectionId, enter.userName});
    // AssignTeam supplies the rest of the record; the team and role it chose are overwritten
    // before the registry and the clients get it.
    STeamInfo record = TeamInfoUtility::AssignTeam(bot.guid, players.GetPlayerAmount(),
                                                   GlobalData::gameMode == GAME_MODE::VERSUS);
    record.team = team;
    record.roleType = ROLE_KIND;
    players.UpdateTeamInfo(record);
    Server().SendToAll(MsgDefine::PlayerEnter, enter);
    Server().SendToAll(MsgDefine::UpdateTeamInfo, TeamInfoUtility::ToMsg(record));
    Log::Info("ComputerBomberMgr: {0} joined {1}.", enter.userName, EnumName(team));
    m_bots[bot.guid] = bot;
    return bot.guid;
}

// guid is still read after the erase, for the message, so it must not refer to the key inside
// m_bots. The callers in this class pass copies.
bool ComputerBomberMgr::Remove(const std::string& guid) {
    auto it = m_bots.find(guid);
    if (it == m_bots.end() || IsMatchPlaying()) return false;
    SPlayerInfo player;
    if (SPlayerInfoMgr::Instance().GetPlayerInfo(guid, player)) {
        SPlayerInfoMgr::Instance().DelPlayerInfo(player);
        Log::Info("ComputerBomberMgr: {0} left.", player.userName);
    }
    if (Autopilot* pilot = it->second.pilot.get()) Engine::Instance().Destroy(&pilot->gameObject());
    m_bots.erase(it);
    MsgRoleGuid leave;
    leave.guid = guid;
    Server().SendToAll(MsgDefine::PlayerLeave, leave);
    return true;
}

void ComputerBomberMgr::RemoveAll() {
    for (const std::string& guid : All())
        Remove(guid);
}

std::vector<std::string> ComputerBomberMgr::All() const {
    std::vector<std::string> guids;
    for (const auto& [guid, bot] : m_bots)
        guids.push_back(guid);
    return guids;
}

void ComputerBomberMgr::MakeSeatForNewcomer() {
    if (m_bots.empty() || SeatedPlayers() < MAX_SEATS) return;
    const std::string last = m_bots.back().first;  // a copy: the entry goes
    Remove(last);
}

void ComputerBomberMgr::GiveUpSurplusSeats() {
    // Strictly more than MAX_SEATS, because the people are already registered here;
    // MakeSeatForNewcomer runs before the join and so acts at exactly MAX_SEATS.
    while (!m_bots.empty() && SeatedPlayers() > MAX_SEATS) {
        const std::string last = m_bots.back().first;
        // Remove refuses during a match and the count then stays the same, so without this return
        // the loop would not end.
        if (!Remove(last)) return;
    }
}

Ref<Autopilot> ComputerBomberMgr::MakePilot(const std::string& guid, BOT_LEVEL level) {
    const SPlayerInfoMgr& players = SPlayerInfoMgr::Instance();
    STeamInfo own;
    if (!players.GetTeamInfo(guid, own)) return {};
    std::vector<std::string> rivals;
    for (const SPlayerInfo& player : players.AllPlayerInfo()) {
        STeamInfo other;
        // The bomber itself drops out here with its team mates. Outside versus, where computers
        // all sit on TEAM1, the list can well be empty.
        if (players.GetTeamInfo(player.guidPlayer, other) && other.team != TEAM::NONE &&
            other.team != own.team)
            rivals.push_back(player.guidPlayer);
    }
    return MakePilot("ComputerBomber", guid, std::move(rivals), level);
}

Ref<Autopilot> ComputerBomberMgr::MakePilot(const char* objectName, const std::string& guid,
                                            std::vector<std::string> rivals, BOT_LEVEL level) {
    auto* pilot = SceneObject::Create(objectName)->AddComponent<Autopilot>();
    pilot->Steer(guid, {TEAM::NEUTRAL});
    pilot->SetRivals(std::move(rivals));
    pilot->SetSkill(SkillOf(level));
    return Ref<Autopilot>(pilot);
}

void ComputerBomberMgr::StartSteering() {
    StopSteering();
    for (auto it = m_bots.begin(); it != m_bots.end(); ++it)
        it.value().pilot = MakePilot(it->first, it->second.level);
}

void ComputerBomberMgr::StopSteering() {
    for (auto it = m_bots.begin(); it != m_bots.end(); ++it) {
        if (Autopilot* pilot = it.value().pilot.get()) Engine::Instance().Destroy(&pilot->gameObject());
        it.value().pilot = {};
    }
    for (const auto& [guid, pilot] : m_standIns)
        if (Autopilot* live = pilot.get()) Engine::Instance().Destroy(&live->gameObject());
    m_standIns.clear();
}

void ComputerBomberMgr::StandIn(const std::string& guid) {
    // A second drop of the same player would otherwise overwrite the handle and leave the first
    // pilot steering too.
    HandBack(guid);
    m_standIns[guid] = MakePilot(guid, BOT_LEVEL::NORMAL);
}

void ComputerBomberMgr::HandBack(const std::string& guid) {
    auto it = m_standIns.find(guid);
    if (it == m_standIns.end()) return;
    if (Autopilot* pilot = it->second.get()) Engine::Instance().Destroy(&pilot->gameObject());
    m_standIns.erase(it);
}

void ComputerBomberMgr::Clear() {
    StopSteering();
    m_bots.clear();
}

}  // namespace bg
