#pragma once
// A guest that plays by itself (`blastgrid --lan-guest`): the game as a player starts it, which
// joins a LAN room (the first one heard by discovery, or the address given), opens the room's
// dialog as the LAN dialog does, takes a versus team nobody plays on there, and lets the autopilot of a
// normal computer bomber steer its bomber in every match of the room, through the intents the game pad sends.
// Whenever it is out of a room (refused, the room gone, no way back into a match) it searches and joins
// again; a game restarted in the middle of a match gets back in by its rejoin ticket first. One line per
// event on stdout (also in its log), the end of each match as the dedicated host writes it.
#include <optional>
#include <string>
#include <vector>

#include "ai/rolebehavior/Autopilot.h"
#include "engine/ComponentRegistry.h"
#include "net/LanDiscovery.h"
#include "server/GameServer.h"
#include "world/GameMain.h"

namespace bg {

struct AutoGuestOptions {
    std::string name;         // the player's name; empty: the one kept in the preferences
    std::string joinAddress;  // empty: the first room heard
    int joinPort = 0;
};

class AutoGuest : public Component {
    BG_COMPONENT(AutoGuest)
public:
    // Seconds without a connection to the room, once it was asked for, after which it is given up.
    static constexpr double LOST_SECONDS = 5;

    // Takes the guest's arguments out of args. Nothing without --lan-guest; error is set when one
    // of them does not read, comes without --lan-guest, or meets --lan-host.
    static std::optional<AutoGuestOptions> TakeOptions(std::vector<std::string>& args, std::string& error);
    static const char* Usage();

    // Plays in the scene of the game's main component.
    static void Create(const AutoGuestOptions& options, GameMain& game);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Search();
    void StopSearch();
    void OnRoomHeard(const LanServerInfo& info);
    void Join(const LanServerInfo& room);
    void PickFreeTeam();
    void FollowMatch();
    void Steer();
    void StopSteering();

    AutoGuestOptions m_options;
    Ref<GameMain> m_game;
    Ref<Autopilot> m_pilot;
    bool m_searching = false;
    std::optional<LanServerInfo> m_heard;
    double m_askedAt = -1;  // unscaled time the last connection was asked for
    double m_nextSearchAt = 0;
    double m_nextTeamPickAt = 0;
    GAME_STATE m_state = GAME_STATE::NONE;
    std::string m_team;  // the hero's team in the match it plays, for its last line; empty: none
};

}  // namespace bg
