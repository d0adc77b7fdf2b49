#pragma once
// The host's computer bombers: players of the match like any other (a team record, lives, score,
// kills), without a connection. Each is steered on the host by an autopilot against the other teams,
// through the role's own intents, as the host's own client sends them; it reads only what that
// client shows. A person who joins a full room takes a computer's seat.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "ai/rolebehavior/Autopilot.h"
#include "core/AppConst.h"
#include "engine/Enum.h"
#include "engine/Object.h"
#include "map/MapEnums.h"

namespace bg {

#define BG_BOT_LEVEL(X) X(EASY, 0) X(NORMAL, 1) X(HARD, 2)
BG_DEFINE_ENUM(BOT_LEVEL, BG_BOT_LEVEL)

class ComputerBomberMgr {
public:
    // Players who play, watchers aside: one start cell and, in versus, one team each.
    static constexpr int MAX_SEATS = AppConst::MAX_TEAM;
    static constexpr ROLE_TYPE ROLE_KIND = ROLE_TYPE::Bomber_Normal;

    static ComputerBomberMgr& Instance();
    ComputerBomberMgr(const ComputerBomberMgr&) = delete;
    ComputerBomberMgr& operator=(const ComputerBomberMgr&) = delete;

    static AutopilotSkill SkillOf(BOT_LEVEL level);
    // A computer of `level` at the bomber of `guid`, on an object of its own, hunting `rivals`.
    static Ref<Autopilot> MakePilot(const char* objectName, const std::string& guid,
                                    std::vector<std::string> rivals, BOT_LEVEL level);
    // The name a computer bomber shows in the room: its number and level. Installed at start-up
    // with the device's language; plain English without it.
    static inline std::function<std::string(int number, BOT_LEVEL level)> nameOf;

    // Seats a computer bomber on that team and announces it to every client; its identifier, or
    // empty (logged) when no match may take it: a match is playing, every seat is taken, or the
    // team is none the mode plays on (TEAM1 outside versus).
    std::string Add(TEAM team, BOT_LEVEL level);
    // Unseats it and tells every client; false when it is no computer bomber or a match is playing.
    bool Remove(const std::string& guid);
    void RemoveAll();
    // Also a dropped player's bomber while a computer stands in for it.
    bool IsComputer(const std::string& guid) const {
        return m_bots.contains(guid) || m_standIns.contains(guid);
    }
    std::vector<std::string> All() const;
    // Registered players on a team (watchers, team NONE, take no seat).
    static int SeatedPlayers();
    // A person is about to join: when every seat is taken, the last computer bomber gives up its own.
    void MakeSeatForNewcomer();
    // People who joined while a match played (no seat could be freed then) take the seats of the
    // last computer bombers; nothing while a match plays.
    void GiveUpSurplusSeats();

    // A match starts: each computer bomber gets its autopilot, hunting the stage's enemies and the
    // players of every other team. The pilots of the last match go.
    void StartSteering();
    void StopSteering();
    // A player's connection dropped mid-match: a computer of normal level steers its bomber against
    // the other teams until the player is back (HandBack) or gone.
    void StandIn(const std::string& guid);
    void HandBack(const std::string& guid);
    // The server stopped: its registry is gone, and so are the computer bombers.
    void Clear();

private:
    ComputerBomberMgr() = default;

    struct Bot {
        std::string guid;
        BOT_LEVEL level = BOT_LEVEL::NORMAL;
        int32_t connectionId = 0;
        Ref<Autopilot> pilot;
    };
    static Ref<Autopilot> MakePilot(const std::string& guid, BOT_LEVEL level);

    tsl::ordered_map<std::string, Bot> m_bots;
    tsl::ordered_map<std::string, Ref<Autopilot>> m_standIns;
    int m_nextNumber = 1;
    // Registry keys of their own, below every connection the transport hands out.
    int32_t m_nextConnectionId = -100;
};

}  // namespace bg
