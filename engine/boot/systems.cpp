/*
 * Adds the engine's module systems, one of each type, which other code then fetches by type
 * through GetSystem. The list has no conditions, so a run without a window or a sound device gets
 * the same set. Moving a line changes both stepping and teardown order.
 */
#include "engine/boot/systems.h"

#include "engine/anim/animator_controller_library.h"
#include "engine/anim/animator_system.h"
#include "engine/audio/audio.h"
#include "engine/content/content_system.h"
#include "engine/content/scene_manager.h"
#include "engine/fx/particle_world.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera_brain.h"
#include "engine/render/material_library.h"
#include "engine/services/analytics_reporter.h"
#include "engine/services/haptics.h"
#include "engine/services/social_sdk.h"
#include "engine/ui/canvas_list.h"
#include "engine/ui/event_system.h"

namespace engine {

void CreateSystems(Engine& engine) {
  // Being first here makes it the last to be torn down, so it outlives the systems added below.
  engine.AddSystem<ContentSystem>();
  engine.AddSystem<PhysicsWorld>();
  engine.AddSystem<MaterialLibrary>();
  engine.AddSystem<AnimatorControllerLibrary>();
  engine.AddSystem<SceneManager>();
  engine.AddSystem<CanvasList>();   // lays the canvases out before input hits them
  engine.AddSystem<Input>();        // polls the pointer...
  engine.AddSystem<EventSystem>();  // ...before the event system presses buttons with it
  // Its constructor reads the stored sound setting and subscribes to the background pause, so the
  // engine must have both ready by now.
  engine.AddSystem<Audio>();
  engine.AddSystem<CameraBrain>();
  engine.AddSystem<SocialSdk>();
  engine.AddSystem<AnalyticsReporter>();
  engine.AddSystem<AnimatorSystem>();
  engine.AddSystem<ParticleWorld>();
  engine.AddSystem<NavigationSystem>();
  engine.AddSystem<Haptics>();
}

}  // namespace engine
