// Grouping a draw list into instanced batches.

#include "engine/render/draw_batches.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

namespace {

using engine::DrawBatches;
using engine::DrawItem;
using engine::Material;
using engine::MeshShape;

std::shared_ptr<Material> Paint(glm::vec4 colour, const char* name = "") {
  auto material = std::make_shared<Material>();
  material->name = name;
  material->baseColour = colour;
  return material;
}

DrawItem Item(MeshShape shape, glm::vec3 at, std::shared_ptr<const Material> material,
              float size = 1.0f) {
  DrawItem item;
  item.shape = shape;
  item.world = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(size));
  item.material = std::move(material);
  return item;
}

TEST(DrawBatchesTest, ItemsOfOneMeshLookAndWindingShareABatchNearestFirst) {
  const auto red = Paint({1, 0, 0, 1}, "Red");
  const auto alsoRed = Paint({1, 0, 0, 1}, "Another red");  // another material, the same look
  const auto blue = Paint({0, 0, 1, 1});
  engine::DrawList list;
  list.cameraPosition = {0, 0, 0};
  list.items = {Item(MeshShape::Box, {0, 0, 30}, red), Item(MeshShape::Box, {0, 0, 10}, alsoRed),
                Item(MeshShape::Box, {0, 0, 5}, blue), Item(MeshShape::Sphere, {0, 0, 20}, red),
                Item(MeshShape::Box, {0, 0, 40}, nullptr)};
  list.items.push_back(Item(MeshShape::Box, {0, 0, 2}, red));
  list.items.back().world = glm::scale(list.items.back().world, {-1, 1, 1});  // mirrored
  list.items[1].shade = 0.5f;

  const Material fallback;
  DrawBatches batches;
  batches.Build(list, fallback);
  ASSERT_EQ(batches.opaque.size(), 5u);  // red boxes, blue box, red sphere, default box, mirrored
  EXPECT_TRUE(batches.transparent.empty());
  EXPECT_EQ(batches.instances.size(), list.items.size());

  // Batches nearest first: the mirrored box (2), blue (5), red boxes (10), sphere (20), default
  // (40).
  EXPECT_TRUE(batches.opaque[0].mirrored);
  EXPECT_EQ(batches.opaque[1].material, blue.get());
  const engine::DrawBatch& reds = batches.opaque[2];
  EXPECT_EQ(reds.count, 2u);
  EXPECT_EQ(batches.instances[reds.first].model[3].z, 10.0f);  // nearest first within it
  EXPECT_EQ(batches.instances[reds.first].shade, 0.5f);
  EXPECT_EQ(batches.instances[reds.first + 1].model[3].z, 30.0f);
  EXPECT_EQ(batches.opaque[3].item->shape, MeshShape::Sphere);
  EXPECT_EQ(batches.opaque[4].material, &fallback);
}

// A street seen from above: the asphalt lies over a broad slab of pavement, narrow pavements lie
// on the asphalt, a figure stands on it. The narrow things come first, then the broad surfaces
// by their points nearest the eye (the asphalt's top before the slab's), whatever their middles.
TEST(DrawBatchesTest, BroadSurfacesComeLastByTheirNearestPoints) {
  const auto asphalt = Paint({0.2f, 0.2f, 0.2f, 1}, "Asphalt");
  const auto pavement = Paint({0.6f, 0.6f, 0.6f, 1}, "Pavement");
  const auto skin = Paint({1, 0.8f, 0.6f, 1});
  auto slab = [](glm::vec3 at, glm::vec3 size, std::shared_ptr<const Material> material) {
    DrawItem item = Item(MeshShape::Box, at, std::move(material));
    item.world = glm::scale(item.world, size);
    return item;
  };
  engine::DrawList list;
  list.cameraPosition = {0, 15, 5};  // above the street
  list.items = {slab({40, -0.07f, 55}, {170, 0.1f, 160}, pavement),  // under everything
                slab({0, -0.5f, 55}, {14, 1, 110}, asphalt),         // its top at 0
                slab({-6.25f, 0.01f, 20}, {1.5f, 0.02f, 96}, pavement),
                Item(MeshShape::Box, {0, 1, 5}, skin)};
  DrawBatches batches;
  batches.Build(list, Material{});
  ASSERT_EQ(batches.opaque.size(), 4u);
  EXPECT_EQ(batches.opaque[0].material, skin.get());
  EXPECT_EQ(batches.opaque[1].material, pavement.get());
  EXPECT_EQ(batches.opaque[1].item, &list.items[2]);  // the narrow pavement, without the slab
  EXPECT_EQ(batches.opaque[2].material, asphalt.get());
  EXPECT_EQ(batches.opaque[3].item, &list.items[0]);
}

TEST(DrawBatchesTest, SeeThroughItemsStayAloneFarthestFirstAndSmallRoundShapesGetLessDetail) {
  const auto glass = Paint({1, 1, 1, 0.5f});
  const auto skin = Paint({1, 0.8f, 0.6f, 1});
  engine::DrawList list;
  list.items = {Item(MeshShape::Box, {0, 0, 5}, glass), Item(MeshShape::Box, {0, 0, 9}, glass),
                Item(MeshShape::Sphere, {0, 0, 3}, skin, 0.3f),
                Item(MeshShape::Sphere, {0, 0, 4}, skin, 3.0f)};
  DrawBatches batches;
  batches.Build(list, Material{});

  ASSERT_EQ(batches.transparent.size(), 2u);
  EXPECT_EQ(batches.instances[batches.transparent[0].first].model[3].z, 9.0f);
  EXPECT_EQ(batches.instances[batches.transparent[1].first].model[3].z, 5.0f);
  ASSERT_EQ(batches.opaque.size(), 2u);  // a head and a wrecking ball do not share a mesh
  EXPECT_EQ(batches.opaque[0].detail, engine::MeshDetail::Small);
  EXPECT_EQ(batches.opaque[1].detail, engine::MeshDetail::Full);
}

}  // namespace

namespace {

TEST(DrawBatchesTest, ItemsWhollyOutOfViewAreLeftOut) {
  engine::DrawList list;
  list.hasCamera = true;  // at the origin, looking along +z
  list.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
  const auto paint = Paint({1, 1, 1, 1});
  list.items = {Item(MeshShape::Box, {0, 0, 10}, paint),     // ahead
                Item(MeshShape::Box, {0, 0, -10}, paint),    // behind
                Item(MeshShape::Box, {40, 0, 10}, paint),    // far to the side
                Item(MeshShape::Box, {6.2f, 0, 10}, paint),  // just past the edge, but reaching in
                Item(MeshShape::Box, {0, 0, 150}, paint)};   // beyond the far plane
  DrawBatches batches;
  batches.Build(list, Material{});
  ASSERT_EQ(batches.opaque.size(), 1u);
  EXPECT_EQ(batches.opaque[0].count, 2u);
}

}  // namespace
