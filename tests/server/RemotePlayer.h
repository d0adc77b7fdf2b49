#pragma once
// Another device's player for tests of the game's own host: a bare remote client over loopback ENet
// that announces itself as `guid` once connected and notes what it is told.
#include <memory>
#include <string>
#include <vector>

#include "engine/net/RemoteClient.h"
#include "net/MsgDefine.h"
#include "net/NetworkMgr.h"

namespace bg::test {

// The host player's own device asks for a versus match on `customMap` and starts it, as the room
// does; frames must then pump it through.
inline void StartVersusFromHostDevice(const std::string& customMap) {
    MsgStartGame load;
    load.customMap = customMap;
    load.gameMode = GAME_MODE::VERSUS;
    NetClient& local = *NetworkMgr::Instance().client();
    local.Send(MsgDefine::LoadGame, load);
    local.Send(MsgDefine::StartGame, MsgNone{});
}

class RemotePlayer {
public:
    // With `announce` false it only connects, as a stranger may.
    RemotePlayer(std::string id, int port, bool announce = true) : guid(std::move(id)) {
        m_client->Configure(NetworkMgr::connectionConfig(), 1);
        m_client->RegisterHandler(TransportMsg::Connect, [this, announce](NetMessage&) {
            connected = true;
            if (!announce) return;
            MsgPlayerInfo info;
            info.guid = guid;
            info.userName = guid;
            m_client->Send(MsgDefine::PlayerInfo, info);
        });
        m_client->RegisterHandler(TransportMsg::Disconnect, [this](NetMessage&) { lost = true; });
        teams = &Note(MsgDefine::UpdateTeamInfo);
        m_client->Connect("127.0.0.1", port);
    }
    ~RemotePlayer() { m_client->Shutdown(); }
    RemotePlayer(const RemotePlayer&) = delete;
    RemotePlayer& operator=(const RemotePlayer&) = delete;

    // The device goes away: the host is told by the transport.
    void Leave() { m_client->Disconnect(); }
    // The device dies or loses its network: the host notices by its time-out.
    void Vanish() { m_client->Abandon(); }

    template <typename Id, typename M>
    void Send(Id id, const M& msg) {
        m_client->Send(id, msg);
    }
    RemoteClient& client() { return *m_client; }

    // What the host sends it under `id` from now on.
    template <typename ToHost, typename ToClient>
    const std::vector<typename MsgColumn<ToClient>::Record>& Note(MsgId<ToHost, ToClient> id) {
        using Record = typename MsgColumn<ToClient>::Record;
        auto list = std::make_shared<std::vector<Record>>();
        m_client->RegisterHandler(id, [list](const Record& msg) { list->push_back(msg); });
        m_lists.push_back(list);
        return *list;
    }

    // The team record the host assigned to this player, once it has arrived.
    const MsgTeamInfo* OwnTeam() const {
        for (const MsgTeamInfo& team : *teams)
            if (team.guid == guid) return &team;
        return nullptr;
    }

    const std::string guid;
    bool connected = false;
    bool lost = false;  // the host closed the connection
    const std::vector<MsgTeamInfo>* teams = nullptr;

private:
    std::shared_ptr<RemoteClient> m_client = RemoteClient::Create();
    std::vector<std::shared_ptr<void>> m_lists;
};

}  // namespace bg::test
