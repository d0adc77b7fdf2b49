// Fixed steps of many moving roles on a stage-sized map: the block queries, the sliding checks and the
// body integration that every match pays per step.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "move/IBlockMap.h"
#include "move/IObject.h"
#include "move/IRole.h"
#include "move/MapUtility.h"
#include "move/NormalMove.h"
#include "move/PlayerMove.h"
#include "world/MapLayer.h"

namespace bg {
namespace {

// Times engine steps in which many roles walk about a pillared map at once. Stage sets up the
// platform, the engine, the map and the role objects, in that order; each role carries a body, a
// BenchRole, a mover (PlayerMove or NormalMove) and a Wanderer that sets the mover going again
// whenever it has stopped. Block queries made to a BenchRole end in the one MapLayer instance.
// RunFixedSteps then only steps the engine, so its two benchmarks differ just in the mover and in
// how it is directed.
constexpr int kWidth = 31, kHeight = 19;

// Implements the role, object and block-map interfaces on one component, so no full game role is
// needed. Cells are answered by the actual MapLayer, which keeps the cost of its lookup in the
// measurement.
class BenchRole : public Component, public IRole, public IObject, public IBlockMap {
public:
    bool isAlive() const override { return true; }
    Vector2 posGrid() const override { return MapUtility::World2Grid(transform().position(), Vector2::zero); }
    Vector3 sizeGO() const override { return {0.8f, 0.8f, 0.8f}; }
    bool IsGridBlocked(const Vector2& cell) const override {
        return MapLayer::Instance()->IsGridBlocked(cell, 0);
    }
    bool IsPosBlocked(const Vector3& posWorld) const override {
        return IsGridBlocked(MapUtility::World2Grid(posWorld, Vector2::zero));
    }
};

// Turns a stopped role clockwise, as a wandering behaviour would, so that every role keeps walking.
class Wanderer : public Component {
protected:
    // Looked up once, so that the search does not weigh on every measured Update. The mover has to
    // be on the object by then, because Update uses the pointer unchecked.
    void Start() override { m_move = GetComponent<AbstractMove>(); }
    void Update() override {
        AbstractMove* move = m_move;
        if (move->isMoving()) return;
        m_dir = Direction::GetClockwiseDIR4(m_dir, true);
        // Adding 0.3 to both axes keeps a player's input off the grid axes: (1, 0) becomes (1.3,
        // 0.3).
        if (m_player)
            move->Move(Direction::GetDIRVector(m_dir) + Vector2(0.3f, 0.3f));
        else
            move->Move(m_dir);
    }

public:
    DIR m_dir = DIR::UP;
    bool m_player = false;

private:
    AbstractMove* m_move = nullptr;
};

// A 31 x 19 stage with the classic pillars, and `roles` roles spread over its free cells.
class Stage {
public:
    explicit Stage(int roles, bool players) : m_dataDir(MakeDataDir()) {
        PlatformOptions options;
        options.dataDir = m_dataDir.string();
        options.assetsDir = std::string(BLASTGRID_DEFAULT_ASSETS) + "/../tests/data/move";
        Platform::Init(options);
        // The cache is static and this stage reads another assets directory than the map
        // benchmarks do, so anything loaded earlier in the process is dropped.
        Resources::ClearCache();
        m_engine = std::make_unique<Engine>(std::make_unique<ManualClock>());
        auto* map = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
        map->OnInitCustomMap({kWidth, kHeight}, GROUND_TYPE::TYPE1);
        for (int x = 1; x < kWidth; x += 2)
            for (int y = 1; y < kHeight; y += 2)
                map->CreateMapItem({static_cast<float>(x), static_cast<float>(y)}, MAP_ITEM::STONE);
        // A row takes 16 roles, since kWidth + 1 is 32: i = 17 gives x = 34 % 32 = 2 and y = 34 /
        // 32 * 2 = 2. After ten rows y wraps at 20, so from i = 160 on roles share cells; 1000
        // roles put six or seven on each.
        for (int i = 0; i < roles; ++i) {
            // Free cells have an even coordinate; cycle through the even columns of even rows.
            const Vector2 cell(static_cast<float>((i * 2) % (kWidth + 1)),
                               static_cast<float>((i * 2 / (kWidth + 1) * 2) % (kHeight + 1)));
            SceneObject* go = SceneObject::Create("Role");
            go->transform().setPosition(MapUtility::Grid2World(cell));
            go->AddComponent<Rigidbody>();
            go->AddComponent<BenchRole>();
            if (players)
                go->AddComponent<PlayerMove>()->setMoveSpeed(3);
            else
                go->AddComponent<NormalMove>()->setMoveSpeed(3);
            auto* wanderer = go->AddComponent<Wanderer>();
            // Starts neighbouring roles in different directions: the values run 1, 2, 3, 4 and
            // then begin again at 1.
            wanderer->m_dir = static_cast<DIR>(1 + i % 4);
            wanderer->m_player = players;
        }
    }
    ~Stage() {
        // The engine goes before its data directory does. Left to member destruction, it would
        // outlive the directory, because members are destroyed after this body has run.
        m_engine.reset();
        // The overload taking an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }
    Engine& engine() { return *m_engine; }

private:
    static std::filesystem::path MakeDataDir() {
        // The process id keeps two runs at the same time out of each other's directory.
        auto dir = std::filesystem::temp_directory_path() / fmt::format("blastgrid-movebench-{}", ::getpid());
        std::filesystem::create_directories(dir);
        return dir;
    }
    std::filesystem::path m_dataDir;
    std::unique_ptr<Engine> m_engine;
};

void RunFixedSteps(benchmark::State& state, bool players) {
    Stage stage(static_cast<int>(state.range(0)), players);
    for (auto _ : state)
        stage.engine().Step(0.02);  // one fixed step and one frame
    // Items are role steps: 1000 roles count 1000 per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NormalMoveFixedStep(benchmark::State& state) {
    RunFixedSteps(state, false);
}
BENCHMARK(BM_NormalMoveFixedStep)->Arg(1000);

void BM_PlayerMoveFixedStep(benchmark::State& state) {
    RunFixedSteps(state, true);
}
BENCHMARK(BM_PlayerMoveFixedStep)->Arg(1000);

}  // namespace
}  // namespace bg
