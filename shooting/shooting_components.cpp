/*
 * Binds each shooting component type to the name that content documents use for it, and its
 * template-set members to field names. The strings are matched against content, so renaming a C++
 * member leaves its string as it is, odd spellings included.
 */
#include "shooting/shooting_components.h"

#include "engine/content/component_registry.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "shooting/aim_view.h"
#include "shooting/ball.h"
#include "shooting/barrel_view.h"
#include "shooting/gun_view.h"
#include "shooting/wrecking_ball_view.h"

namespace evac {

void RegisterShootingComponents(engine::ComponentRegistry& registry) {
  // bulletFx and hitImage must be given by the document; the two plain fields may be left out.
  registry.Register<AimView>("AimView")
      .RequiredField("bulletFx", &AimView::bulletFx)
      .RequiredField("hitImage", &AimView::hitImage)
      .Field("sensetive", &AimView::sensetive)
      .Field("zapazdovanie", &AimView::zapazdovanie);
  registry.Register<GunView>("GunView");
  registry.Register<BarrelView>("BarrelView").RequiredField("explosion", &BarrelView::explosion);
  registry.Register<WreckingBallView>("WreckingBallView");
  registry.Register<Ball>("Ball")
      .RequiredField("_rigidbody", &Ball::_rigidbody)
      .RequiredField("chainCollider", &Ball::chainCollider);
}

}  // namespace evac
