/*
 * Binds content field names to the setters of the UI components. Field sets common to several
 * types are added by templates, so a button takes the image fields, which in turn include the
 * graphic ones. Simple values go straight to a setter, while enum names, halves of a paired
 * setting and the nullable outline have custom readers that report bad values through the field
 * context.
 */
#include "engine/ui/ui_components.h"

#include "engine/content/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// T is the concrete component, so the builder handed back can go on to take fields of that type.
template <class T>
TypeBuilder<T>& AddGraphicFields(TypeBuilder<T>& type) {
  return type.Property("color", &Graphic::SetColor)
      .Property("raycastTarget", &Graphic::SetRaycastTarget);
}

// The shape reader takes an Image&, so T must be Image or derive from it.
template <class T>
TypeBuilder<T>& AddImageFields(TypeBuilder<T>& type) {
  AddGraphicFields(type)
      .Custom("shape",
              [](T& image, const nlohmann::json& value, const FieldContext& ctx) {
                // A non-string becomes nullopt and fails like an unknown name, without reaching
                // get<std::string>(), which throws on other JSON types.
                const auto shape =
                    value.is_string() ? ImageShapeFromName(value.get<std::string>()) : std::nullopt;
                if (!shape) {
                  ctx.Fail(
                      "expected rectangle, rounded_rectangle, circle, ring, crosshair, "
                      "speaker, speaker_off or sprite");
                }
                // Relies on Fail not returning, since shape is dereferenced here. The sprite field
                // also sets the shape, so when both are given the one applied last decides it.
                image.SetShape(*shape);
              })
      .Property("sprite", &Image::SetSprite)
      .Property("cornerRadius", &Image::SetCornerRadius)
      .Property("thickness", &Image::SetThickness);
  return type;
}

}  // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<Canvas>("Canvas").Property("sortOrder", &Canvas::SetSortOrder);
  registry.Register<RectTransform>("RectTransform")
      .Custom("anchorMin",
              [](RectTransform& rect, const nlohmann::json& value, const FieldContext& ctx) {
                glm::vec2 min{};
                LoadValue(value, ctx, min);
                // SetAnchors takes both corners, so the other is read back and passed on
                // unchanged. The two fields can thus come in either order, and a lone anchorMin of
                // 0, 0 leaves the maximum at its default, spanning 0 to 0.5.
                rect.SetAnchors(min, rect.AnchorMax());
              })
      .Custom("anchorMax",
              [](RectTransform& rect, const nlohmann::json& value, const FieldContext& ctx) {
                glm::vec2 max{};
                LoadValue(value, ctx, max);
                rect.SetAnchors(rect.AnchorMin(), max);
              })
      .Property("pivot", &RectTransform::SetPivot)
      .Property("anchoredPosition", &RectTransform::SetAnchoredPosition)
      .Property("sizeDelta", &RectTransform::SetSizeDelta);

  auto image = registry.Register<Image>("Image");
  AddImageFields(image);
  auto button = registry.Register<Button>("Button");
  AddImageFields(button)
      .Property("interactable", &Button::SetInteractable)
      .Property("pressedTint", &Button::SetPressedTint)
      .Property("disabledTint", &Button::SetDisabledTint);

  auto text = registry.Register<Text>("Text");
  AddGraphicFields(text)
      .Property("text", &Text::SetValue)
      .Property("fontSize", &Text::SetFontSize)
      .Property("bold", &Text::SetBold)
      .Custom("horizontalAlignment",
              [](Text& t, const nlohmann::json& value, const FieldContext& ctx) {
                const auto h = value.is_string()
                                   ? HorizontalAlignmentFromName(value.get<std::string>())
                                   : std::nullopt;
                if (!h) ctx.Fail("expected left, center or right");
                // Keeps the vertical half as it stands, so each alignment field can be given
                // without the other.
                t.SetAlignment(*h, t.Vertical());
              })
      .Custom("verticalAlignment",
              [](Text& t, const nlohmann::json& value, const FieldContext& ctx) {
                const auto v = value.is_string()
                                   ? VerticalAlignmentFromName(value.get<std::string>())
                                   : std::nullopt;
                if (!v) ctx.Fail("expected top, middle or bottom");
                t.SetAlignment(t.Horizontal(), *v);
              })
      .Custom("outline", [](Text& t, const nlohmann::json& value, const FieldContext& ctx) {
        // {"color": [r, g, b, a], "width": 2}, or null for none
        if (value.is_null()) return t.SetOutline(std::nullopt);
        if (!value.is_object()) ctx.Fail("expected an object with color and width, or null");
        // Starts from the defaults, so members left out keep them: an empty object gives an opaque
        // black outline 2 pixels wide, and a width of 4 alone a black one of 4.
        TextOutline outline;
        if (value.contains("color")) LoadValue(value["color"], ctx.Member("color"), outline.color);
        if (value.contains("width")) LoadValue(value["width"], ctx.Member("width"), outline.width);
        t.SetOutline(outline);
      });
}

}  // namespace engine
