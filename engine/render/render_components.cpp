/*
 * Ties the names written in content documents to the enum values and fields of the render
 * components. RegisterRenderComponents registers the enums first, then each component type with
 * its fields. The two renderer types also go through RegisterRenderer, which adds the entries they
 * share by way of the Renderer base. Of these entries only the material has a loader of its own,
 * LoadMaterial, because its value may be a name or a whole object.
 */
#include "engine/render/render_components.h"

#include "engine/content/component_registry.h"
#include "engine/loop/engine.h"
#include "engine/render/camera.h"
#include "engine/render/figure_renderer.h"
#include "engine/render/light.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/virtual_camera.h"

namespace engine {

namespace {

// "material": "Asphalt" shares the named material; an object is a material of this renderer's own.
void LoadMaterial(Renderer& renderer, const nlohmann::json& value, const FieldContext& ctx) {
  // Only std::invalid_argument is turned into a failure of this field, with the exception's own
  // text; an exception of another type leaves the function.
  try {
    if (value.is_string()) {
      // GetEngine goes through the owning object, so the renderer must already be attached to one
      // when its material is loaded.
      renderer.material =
          renderer.GetEngine().GetSystem<MaterialLibrary>().Get(value.get<std::string>());
    } else if (value.is_object()) {
      renderer.material = Material::Load(value, std::string(ctx.File()));
    } else {
      ctx.Fail("expected a material name or a material object");
    }
  } catch (const std::invalid_argument& e) {
    ctx.Fail(e.what());
  }
}

// T must derive from Renderer. The caller adds T's own fields first and hands the builder over;
// the shared entries are then chained onto it.
template <class T>
void RegisterRenderer(ComponentRegistry& registry, TypeBuilder<T> type) {
  type.Custom("material", [](T& renderer, const nlohmann::json& value,
                             const FieldContext& ctx) { LoadMaterial(renderer, value, ctx); })
      .Field("visible", &Renderer::visible)
      .Field("castShadows", &Renderer::castShadows);
  (void)registry;
}

}  // namespace

void RegisterRenderComponents(ComponentRegistry& registry) {
  // The strings are the spellings a document uses, so renaming one breaks the documents that
  // contain it, while renaming the C++ value does not.
  registry.RegisterEnum<MeshShape>("MeshShape", {{"Box", MeshShape::Box},
                                                 {"Sphere", MeshShape::Sphere},
                                                 {"Capsule", MeshShape::Capsule},
                                                 {"Cylinder", MeshShape::Cylinder},
                                                 {"Cone", MeshShape::Cone},
                                                 {"Plane", MeshShape::Plane},
                                                 {"Quad", MeshShape::Quad},
                                                 {"Custom", MeshShape::Custom}});
  registry.RegisterEnum<BodyStyle>(
      "BodyStyle", {{"Civilian", BodyStyle::Civilian}, {"Zombie", BodyStyle::Zombie}});
  registry.RegisterEnum<OffsetSpace>(
      "OffsetSpace", {{"World", OffsetSpace::World}, {"Target", OffsetSpace::Target}});
  registry.RegisterEnum<BlendCurve>("BlendCurve", {{"Cut", BlendCurve::Cut},
                                                   {"Linear", BlendCurve::Linear},
                                                   {"EaseInOut", BlendCurve::EaseInOut}});

  registry.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("isMain", &Camera::isMain)
      .Field("backgroundColour", &Camera::backgroundColour);
  // Covers the settings only: the pose and the snap flag are running state, which UpdatePose and
  // OnEnabled look after.
  registry.Register<VirtualCamera>("VirtualCamera")
      .Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("offsetSpace", &VirtualCamera::offsetSpace)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("positionDamping", &VirtualCamera::positionDamping)
      .Field("rotationDamping", &VirtualCamera::rotationDamping)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("blendTime", &VirtualCamera::blendTime)
      .Field("blendCurve", &VirtualCamera::blendCurve);
  // The mesh pointer has no entry here, so a renderer whose shape is read as "Custom" needs its
  // geometry set from code.
  RegisterRenderer(registry, registry.Register<MeshRenderer>("MeshRenderer")
                                 .Field("shape", &MeshRenderer::shape)
                                 .Field("size", &MeshRenderer::size)
                                 .Field("center", &MeshRenderer::center));
  RegisterRenderer(registry, registry.Register<FigureRenderer>("FigureRenderer")
                                 .Field("style", &FigureRenderer::style)
                                 .Field("height", &FigureRenderer::height));
  // A light is registered without RegisterRenderer, so it names its castShadows itself.
  registry.Register<Light>("Light")
      .Field("colour", &Light::colour)
      .Field("intensity", &Light::intensity)
      .Field("ambient", &Light::ambient)
      .Field("castShadows", &Light::castShadows);
}

}  // namespace engine
