/*
 * Binds the navigation components and their enums to the names that content documents use, so
 * changing a string here breaks documents that contain it.
 */
#include "engine/nav/nav_components.h"

#include "engine/content/component_registry.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_source.h"

namespace engine {

void RegisterNavComponents(ComponentRegistry& registry) {
  // A new enumerator needs its own entry here before a document can name it.
  registry.RegisterEnum<NavAvoidance>("NavAvoidance", {{"None", NavAvoidance::None},
                                                       {"Low", NavAvoidance::Low},
                                                       {"Medium", NavAvoidance::Medium},
                                                       {"Good", NavAvoidance::Good},
                                                       {"High", NavAvoidance::High}});
  registry.RegisterEnum<NavArea>(
      "NavArea", {{"Walkable", NavArea::Walkable}, {"Obstacle", NavArea::Obstacle}});
  registry.RegisterEnum<NavMeshSource::Shape>(
      "NavMeshShape", {{"Box", NavMeshSource::Shape::Box}, {"Mesh", NavMeshSource::Shape::Mesh}});
  // Only the tuning values are exposed; the destination and the crowd bookkeeping are left out as
  // runtime state.
  registry.Register<NavAgent>("NavAgent")
      .Field("speed", &NavAgent::speed)
      .Field("acceleration", &NavAgent::acceleration)
      .Field("angularSpeed", &NavAgent::angularSpeed)
      .Field("radius", &NavAgent::radius)
      .Field("height", &NavAgent::height)
      .Field("avoidance", &NavAgent::avoidance);
  // The fields of both shapes are registered, whichever is chosen; AppendNavGeometry reads only
  // those of the current shape.
  registry.Register<NavMeshSource>("NavMeshSource")
      .Field("shape", &NavMeshSource::shape)
      .Field("area", &NavMeshSource::area)
      .Field("center", &NavMeshSource::center)
      .Field("size", &NavMeshSource::size)
      .Field("vertices", &NavMeshSource::vertices)
      .Field("indices", &NavMeshSource::indices);
}

}  // namespace engine
