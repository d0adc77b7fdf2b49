#pragma once
// A burst of confetti over the hero for the moment a match is won, inside the pause before the
// game-over dialog. The pieces fly up, fall and are gone with their object after kDuration seconds
// of game time; the pattern is fixed, so it draws nothing from the game's random numbers.
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/math/Vector3.h"

namespace bg {

class WinBurst : public Component {
    BG_COMPONENT(WinBurst)
public:
    static constexpr float kDuration = 1.8f;
    static constexpr int kPieces = 36;

    // Made under `parent` (so that unloading the game takes it), bursting from `at`.
    static WinBurst* Play(const Vector3& at, Transform* parent);
    size_t pieceCount() const { return m_pieces.size(); }

protected:
    void Update() override;

private:
    struct Piece {
        Ref<SceneObject> go;
        Vector3 velocity;
        float spin = 0;  // degrees per second
    };
    std::vector<Piece> m_pieces;
    double m_tmBegin = 0;
};

}  // namespace bg
