#pragma once
// Plugs the host's match loop and both handler sets into the connection seams, so that
// ConnectMgr::Instance().CreateHost() gives a working host with its local client.

namespace bg {

// Safe to call more than once.
void InstallGameNetworking();

}  // namespace bg
