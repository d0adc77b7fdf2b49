/*
 * Copies a server's record into the row's texts and passes that copy to onClickJoinServer on a
 * click; connecting is left to the listener.
 */
#include "ui/ListItemLocalServer.h"

#include <string>

namespace bg {

void ListItemLocalServer::Awake() {
    if (Button* b = m_btnJoin.get()) b->onClick += Delegate<void()>(this, &ListItemLocalServer::OnBnJoin);
}

void ListItemLocalServer::SetInfo(const LanServerInfo& info) {
    // Kept whole, so that Join reports the same record the texts show.
    m_info = info;
    if (Text* t = m_textIP.get()) t->setText(info.serverIP);
    if (Text* t = m_textName.get()) t->setText(info.serverName);
    if (Text* t = m_textPort.get()) t->setText(std::to_string(info.serverPort));
}

void ListItemLocalServer::OnBnJoin() {
    onClickJoinServer(m_info);
}

BG_REGISTER_COMPONENT(ListItemLocalServer, Component, BG_FIELD(m_textIP), BG_FIELD(m_textName),
                      BG_FIELD(m_textPort), BG_FIELD(m_btnJoin))

}  // namespace bg
