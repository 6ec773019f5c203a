/*
 * Registers the barrel as an aim target, then handles its one explosion: effects, hidden meshes
 * and a blast that calls TakeShoot on the shootables around it. Those calls run inside this
 * barrel's own TakeShoot, so a chain of barrels is plain recursion, and exploded_ is what ends it.
 * The scene object is not destroyed here: its meshes are hidden and its capsule is switched off.
 */
#include "shooting/barrel_view.h"

#include "app/game_sounds.h"
#include "engine/fx/particle_system.h"
#include "engine/loop/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/services/haptics.h"
#include "shooting/trace_position.h"

namespace evac {

void BarrelView::SetMain(Ctx ctx) {
  _ctx = std::move(ctx);
  AimIndex = _ctx._aimIndex;
  // Reads the list through _ctx, because the move above has emptied the pointer in ctx.
  AddAimTarget(*_ctx.flyCamerasIamObject, GetTransform(), AimIndex);
}

bool BarrelView::TakeShoot(DamageType) {
  if (exploded_) return false;
  exploded_ = true;  // before the blast: a neighbour it sets off finds this one spent

  GetEngine().GetSystem<engine::Haptics>().LightImpact();
  PlaySound(sounds::kBarrelBlast);
  PlayExplosion();
  HideMeshes();
  GetEngine().GetTrace().Record("blast", {{"barrel", Owner().Name()},
                                          {"position", TracePosition(GetTransform().Position())}});
  PassBlastOn();
  // Switched off only after the blast, so the overlap query can still return this barrel's own
  // capsule; PassBlastOn skips it by comparing with self.
  if (auto capsule = Owner().FindComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
  return true;
}

// With its smoke and sparks: the effects below it go off together.
void BarrelView::PlayExplosion() {
  if (!explosion) return;
  for (auto& effect : explosion->Owner().FindComponentsInChildren<engine::ParticleSystem>(true))
    effect->Play();
}

void BarrelView::HideMeshes() {
  for (auto& mesh : Owner().FindComponentsInChildren<engine::MeshRenderer>(true))
    mesh->visible = false;
}

void BarrelView::PassBlastOn() {
  auto& physics = GetEngine().GetSystem<engine::PhysicsWorld>();
  const IShootable* self = this;
  for (const auto& collider : physics.OverlapSphere(GetTransform().Position(), EXPLOSION_RADIUS)) {
    // Resolved when its turn comes, because the TakeShoot calls of earlier entries have run since
    // the list was made.
    const engine::Collider* reached = collider.TryGet();
    if (!reached) continue;
    auto target = reached->Owner().FindComponent<IShootable>();
    if (target && target.TryGet() != self) target->TakeShoot(DamageType::explosion);
  }
}

}  // namespace evac
