#pragma once
// A LAN host without a player of its own (`blastgrid --headless --lan-host`): it announces its room,
// takes joiners, keeps the empty seats filled with computer bombers, starts by its rule, plays the
// match, and after it opens the room again on the next map of its rotation. One log line (also on
// stdout) per join, leave, start and end.
#include <optional>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "map/GameMode.h"
#include "net/MsgRecords.h"

namespace bg {

struct DedicatedHostOptions {
    std::string name = "Dedicated host";
    bool stageMap = true;
    int stage = 1;
    std::string customMap;
    GAME_MODE mode = GAME_MODE::VERSUS;
    int bots = 3;            // computer bombers seated while seats are free
    double startAfter = -1;  // seconds after the first person joined; below 0: when full
};

class DedicatedHost : public Component {
    BG_COMPONENT(DedicatedHost)
public:
    // Takes the dedicated host's arguments out of args. Nothing without --lan-host; error is set
    // when one of them does not read.
    static std::optional<DedicatedHostOptions> TakeOptions(std::vector<std::string>& args,
                                                           std::string& error);
    static const char* Usage();

    // The scene it needs and the host itself; false (logged) when the map or the host fails.
    static bool Create(const DedicatedHostOptions& options);
    // Closes the room and the host, with a last line; at the end of the run (SIGINT, SIGTERM).
    static void Shutdown();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool Open();
    void OpenRoom();
    void FillSeats();
    int People() const;
    void StartMatch();
    void EndMatch();
    void NextMap();
    std::string MapName() const;
    void OnPlayerEnter(const MsgPlayerInfo& msg);
    void OnPlayerLeave(const MsgRoleGuid& msg);

    DedicatedHostOptions m_options;
    bool m_watching = false;  // the host's own player is recorded as a watcher
    bool m_playing = false;   // a match was asked for
    bool m_begun = false;     // and the host has played it
    double m_startedAt = 0;
    double m_firstJoinAt = -1;
    double m_reopenAt = -1;
    std::vector<std::pair<std::string, std::string>> m_names;  // identifier -> name, for leaves
};

}  // namespace bg
