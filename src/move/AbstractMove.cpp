/*
 * Defines the movement base's destructor and registers its speed field.
 */
#include "move/AbstractMove.h"

namespace bg {

AbstractMove::~AbstractMove() = default;

BG_REGISTER_ABSTRACT_COMPONENT(AbstractMove, Component, BG_FIELD(m_moveSpeed))

}  // namespace bg
