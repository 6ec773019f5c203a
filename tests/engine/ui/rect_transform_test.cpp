/*
 * Checks how anchors, pivot, offset and size give an element its pixel rectangle, and how that
 * rectangle and the object's Transform stay in step. The canvas is 540 by 960 at first, with y
 * pointing up, and the Transform sits at the element's pivot with z at 0. Influence runs both
 * ways: layout values place the Transform, and moving the Transform changes the anchored position.
 * Changes that come from the parent or the window are checked after a frame has run.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::PixelRect;
using engine::RectTransform;

// Anchors and pivot are fractions, of the parent and of the element itself. The size is the
// anchored span of the parent plus sizeDelta, so with equal anchors sizeDelta is the whole size.
// The pivot lies at anchoredPosition from the anchor point.
struct Layout {
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

void Apply(RectTransform& rt, const Layout& l) {
  rt.SetAnchors(l.anchorMin, l.anchorMax);
  rt.SetPivot(l.pivot);
  rt.SetSizeDelta(l.sizeDelta);
  rt.SetAnchoredPosition(l.anchoredPosition);
}

class RectTransformTest : public evac::test::UiTest {};

TEST_F(RectTransformTest, AnchorsGiveTheExpectedPixelRects) {
  struct Case {
    const char* name;
    Layout layout;
    std::optional<Layout> parent;  // a panel between the canvas and the element
    PixelRect expected;
  };
  const Layout panel{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}};  // (10, 20, 100, 50)
  // In the inset corner case the anchor is (540, 960) and the offset puts the pivot at (530, 950).
  // The pivot is the top-right corner, so taking off 80 by 40 gives (450, 910). With margins, a
  // sizeDelta of -40 leaves 500 by 920, centred and so 20 from each edge. In the panel's corner
  // the right edge is 10 + 100 = 110, and 110 - 20 = 90.
  const Case cases[] = {
      {"centred", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}}, {}, {220, 455, 100, 50}},
      {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {}, {10, 20, 100, 50}},
      {"top-right corner, inset",
       {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}},
       {},
       {450, 910, 80, 40}},
      {"stretched over the window",
       {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}},
       {},
       {0, 0, 540, 960}},
      {"stretched with 20 px margins",
       {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}},
       {},
       {20, 20, 500, 920}},
      {"bar along the top", {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100}}, {}, {0, 860, 540, 100}},
      {"pivot at its corner",
       {{.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 100}},
       {},
       {270, 480, 100, 100}},
      {"in a panel's bottom-right corner",
       {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {20, 10}},
       panel,
       {90, 20, 20, 10}},
      {"stretched over a panel",
       {{0, 0}, {1, 1}, {.5f, .5f}, {5, 0}, {0, 0}},
       panel,
       {15, 20, 100, 50}},
  };
  for (const Case& c : cases) {
    engine::SceneObject* parent = &CanvasObject();
    if (c.parent) {
      parent = &engine_.Create("Panel", &CanvasObject().GetTransform());
      Apply(parent->AddComponent<RectTransform>(), *c.parent);
    }
    engine::SceneObject& o = engine_.Create(c.name, &parent->GetTransform());
    auto& rt = o.AddComponent<RectTransform>();
    Apply(rt, c.layout);
    EXPECT_EQ(rt.Rect(), c.expected) << c.name;
    // For the centred case this is (220, 455) plus half of (100, 50), which is (270, 480), the
    // middle of the canvas.
    const glm::vec2 pivot = c.expected.Min() + c.expected.Size() * c.layout.pivot;
    EXPECT_EQ(o.GetTransform().Position(), glm::vec3(pivot, 0.0f))
        << c.name << ": the Transform sits at the pivot, in canvas pixels";
  }
  EXPECT_EQ(CanvasObject().FindComponent<RectTransform>()->Rect(), (PixelRect{0, 0, 540, 960}));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheElementButAParentMoveIsNoMoveOfItsOwn) {
  engine::SceneObject& panelObject = Place("Panel", {100, 100, 200, 200});
  engine::SceneObject& reticle = engine_.Create("Reticle", &panelObject.GetTransform());
  auto& rt = reticle.AddComponent<RectTransform>();
  // Anchors and pivot are left at their defaults, which the centred result shows to be the middle.
  rt.SetSizeDelta({40, 40});  // centred in the panel: pivot at (200, 200)
  ASSERT_EQ(reticle.GetTransform().Position(), glm::vec3(200, 200, 0));

  reticle.GetTransform().SetPosition({300, 250, 7});
  // The new position is that of the pivot, so the corner lies 20 lower on each axis. The offset is
  // measured from the panel's centre: (300, 250) - (200, 200) = (100, 50).
  EXPECT_EQ(rt.Rect(), (PixelRect{280, 230, 40, 40}));
  EXPECT_EQ(rt.AnchoredPosition(), glm::vec2(100, 50));
  EXPECT_EQ(reticle.GetTransform().Position(), glm::vec3(300, 250, 0)) << "z is kept at 0";

  // The panel moves by (10, 0): the reticle goes along, anchored as it was.
  panelObject.FindComponent<RectTransform>()->SetAnchoredPosition({110, 100});
  engine_.RunFrames(1);
  // The panel's centre is now (210, 200), which puts the reticle at (310, 250). Had its old
  // position been read as a move of its own, the offset would have become (90, 50).
  EXPECT_EQ(rt.AnchoredPosition(), glm::vec2(100, 50));
  EXPECT_EQ(reticle.GetTransform().Position(), glm::vec3(310, 250, 0));

  // Takes a point on the canvas, not an offset from the anchors, so the panel's place does not
  // enter into the result.
  rt.SetPivotPoint({50, 60});
  EXPECT_EQ(reticle.GetTransform().Position(), glm::vec3(50, 60, 0));
}

TEST_F(RectTransformTest, LayoutFollowsTheWindowSize) {
  engine::SceneObject& bar = engine_.Create("Bar", &CanvasObject().GetTransform());
  auto& rt = bar.AddComponent<RectTransform>();
  Apply(rt, {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100}});
  engine_->SetCanvasSize(1080, 1920);
  engine_.RunFrames(1);
  // The bar's pivot is the middle of its top edge, so it follows to (540, 1920). The width
  // stretches to 1080 while the height stays 100, as the anchors span x only.
  EXPECT_EQ(bar.GetTransform().Position(), glm::vec3(540, 1920, 0));
  EXPECT_EQ(CanvasObject().GetTransform().Position(), glm::vec3(540, 960, 0));
  EXPECT_EQ(rt.Rect(), (PixelRect{0, 1820, 1080, 100}));
}

TEST_F(RectTransformTest, InstancePlacedBeforeItsFirstLayoutKeepsItsPlace) {
  engine::SceneObject& text = engine_.Create("FloatingText", &CanvasObject().GetTransform());
  // The position is set before the RectTransform exists. The new component has to adopt it as its
  // pivot instead of placing the object by its default anchors.
  text.GetTransform().SetPosition({123, 456, 0.5f});
  auto& rt = text.AddComponent<RectTransform>();
  rt.SetSizeDelta({200, 40});
  EXPECT_EQ(text.GetTransform().Position(), glm::vec3(123, 456, 0));
  // The pivot is in the middle, so the corner is 123 - 100 = 23 and 456 - 20 = 436.
  EXPECT_EQ(rt.Rect(), (PixelRect{23, 436, 200, 40}));
}

}  // namespace
