/*
 * Plays particle bursts when the state becomes JUMPTOHELICOPTER. The subscription starts the
 * Bursts coroutine, which tests its Ref after each wait because the component may be destroyed in
 * between.
 */
#include "props/smile_particles_view.h"

#include "core/lifetime.h"
#include "engine/fx/particle_system.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace evac {

void SmileParticlesView::SetMain(Ctx ctx) {
  _ctx = std::move(ctx);
  engine::Ref<SmileParticlesView> self(this);
  AddTo(_ctx.gameState->Subscribe([self](GameState state) {
    if (state == GameState::JUMPTOHELICOPTER && self) self->CreateParticles();
  }),
        *this);
}

void SmileParticlesView::CreateParticles() { Bursts(engine::Ref<SmileParticlesView>(this)); }

engine::Routine SmileParticlesView::Bursts(engine::Ref<SmileParticlesView> self) {
  co_await engine::Delay(kStartMs);
  if (!self || self->particles.empty()) co_return;
  for (int burst = 0; burst < kBursts; ++burst) {
    engine::Random& random = self->GetEngine().GetRandom();
    // Drawn one by one into locals: as arguments of a single constructor call, their order of
    // evaluation would be unspecified.
    const float dx = random.Range(-0.5f, 0.5f);
    const float dy = random.Range(0.0f, 0.5f);
    const float dz = random.Range(-0.5f, 0.5f);
    // Kept as an int for Range; the index relies on `n` itself being excluded, so three systems
    // must give 0, 1 or 2.
    const int n = static_cast<int>(self->particles.size());
    engine::ParticleSystem& system = *self->particles[static_cast<size_t>(random.Range(0, n))];
    engine::Transform& place = system.GetTransform();
    place.SetPosition(place.Position() + glm::vec3(dx, dy, dz));  // the nudges add up
    system.Play();
    // The draw adds to a floor of 200 ms: 0.5 gives 100 + 200 = 300 ms.
    co_await engine::Delay(static_cast<int>(random.Value() * 200.0f) + 200);
    if (!self) co_return;
  }
}

}  // namespace evac
