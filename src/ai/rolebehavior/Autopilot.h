#pragma once
// Steers one role as a cautious beginner plays: it walks to where a bomb breaks the walls on the
// way to the enemy it digs towards or catches an enemy, picks up the items it uncovers, lays a
// bomb only when a way out of every blast line exists, waits out the blast out of reach and keeps
// off enemies. Enemies are the roles of the teams it is given. It acts through the role's own
// intents (moves, stops, bombs), as a player's pad does, and finds its role by identifier every
// frame, so a role that dies is steered again once it is reborn. Only a bomber lays bombs; any
// other role just keeps safe and picks up items.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "map/MapEnums.h"

namespace bg {

// How well it plays. The defaults are its best: it minds every bomb the moment it is laid.
struct AutopilotSkill {
    double reactionSeconds =
        0;  // a rival's new bomb goes unheeded this long, and plans come this much slower
    double dangerAheadSeconds =
        std::numeric_limits<double>::infinity();  // a rival's bomb further off is not minded
    double huntWeight = 1;  // what a chance of catching an enemy is worth against walls and items
};

class Autopilot : public Component {
    BG_COMPONENT(Autopilot)
public:
    Autopilot();
    ~Autopilot() override;

    // The role to steer and the teams whose roles it hunts and keeps off; starts afresh.
    void Steer(std::string guidRole, std::vector<TEAM> enemyTeams);
    const std::string& guidRole() const { return m_guidRole; }
    const std::vector<TEAM>& enemyTeams() const { return m_enemyTeams; }
    // Roles it hunts and keeps off besides those teams' (the rival players of a versus match, whose
    // roles share one team on every device).
    void SetRivals(std::vector<std::string> guidRoles) { m_rivals = std::move(guidRoles); }
    const std::vector<std::string>& rivals() const { return m_rivals; }
    void SetSkill(const AutopilotSkill& skill) { m_skill = skill; }
    const AutopilotSkill& skill() const { return m_skill; }

    // One look at the board and what follows from it, at game time `now` (seconds). While the
    // component is enabled every frame does this by itself, after the roles have moved; an owner
    // that steps the game itself may disable it and call this between frames, on its own clock.
    void Think(double now);

protected:
    void LateUpdate() override;

private:
    class Pilot;

    std::string m_guidRole;
    std::vector<TEAM> m_enemyTeams;
    std::vector<std::string> m_rivals;
    AutopilotSkill m_skill;
    std::unique_ptr<Pilot> m_pilot;
};

}  // namespace bg
