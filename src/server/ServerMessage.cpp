#include "server/ServerMessage.h"

#include "net/MsgDefine.h"
#include "net/NetworkMgr.h"

namespace bg {

ServerMessage& ServerMessage::Instance() {
    static ServerMessage instance;
    return instance;
}

void ServerMessage::RegisterHandlers() {}

void ServerMessage::CreateEnemy(const RoleData& roleData) {
    NetServer& server = NetworkMgr::Instance().server();
    MsgCreateEnemy create;
    create.guid = roleData.guidRole;
    create.roleType = roleData.roleType;
    create.posGrid = roleData.posGrid;
    server.SendToAll(MsgDefine::CreateEnemy, create);
    MsgRoleData data;
    data.guidRole = roleData.guidRole;
    data.nData1 = roleData.data1;
    data.nData2 = roleData.data2;
    data.nData3 = roleData.data3;
    server.SendToAll(MsgDefine::RoleData, data);
}

}  // namespace bg
