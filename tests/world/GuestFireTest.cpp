// A guest's device has no match loop of its own: its game controller ages the fire its bombs wrote,
// so that its bomber can lay a bomb again where its blast once was.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "net/NetworkFunc.h"
#include "server/AttackMgr.h"
#include "world/Game.h"

namespace bg {
namespace {

TEST(GuestFire, FireOnAGuestDeviceAgesAwayDuringPlay) {
    test::TestWorld world;
    Game* game = Game::Instance();
    game->OnStartGame();
    ASSERT_FALSE(NetworkFunc::IsHost());
    AttackMgr::AddExplodePos({3, 4}, TEAM::TEAM2, "guest", DIR::NONE);
    world.Step(0.5);
    EXPECT_TRUE(AttackMgr::IsExistExplode({3, 4}, "guest")) << "still burning";
    world.Step(0.3);
    EXPECT_FALSE(AttackMgr::IsExistExplode({3, 4}, "guest"));
    AttackMgr::Reset();
}

}  // namespace
}  // namespace bg
