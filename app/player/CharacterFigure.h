#pragma once
#include <optional>

#include "platform/engine/Math.h"

namespace pv {
class CharacterMotor;
class GameObject;
} // namespace pv

namespace pv::app {

/// How the player shows a character (an object with a CharacterMotor): its mesh stands on the
/// character's feet, fitted to its capsule when the mesh sits on the character's own object, and
/// takes the pose of what the character does: a walking bob and lean that grow with its speed
/// (the animation controller's "Speed", else its motor's velocity), a lean back while it carries
/// someone ("Carry"), lying on its back once dead (its health, or "Dead"). The pose is drawing
/// only; the simulation never sees it.
class CharacterFigure {
public:
    /// The model matrix of a mesh on a character or one of its children at scaled time `time`,
    /// or nothing for meshes of other objects. `unitCapsule`: the mesh is the built-in capsule,
    /// which a character's own object wears fitted to its collider.
    static std::optional<glm::mat4> Model(const GameObject& meshObject, bool unitCapsule, double time);
    /// The pose in the character's own space, about its feet.
    static glm::mat4 Pose(const CharacterMotor& motor, double time);

private:
    /// The unit capsule mesh (radius 0.5, 2 high, centred) placed on the character's collider.
    static glm::mat4 FitToCollider(const GameObject& character);
};

} // namespace pv::app
