// Where blob shadows land, computed from a draw list alone.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/blob_shadows.h"

namespace {

engine::DrawItem BoxItem(glm::vec3 centre, glm::vec3 size, int source, bool casts = true) {
  engine::DrawItem item;
  item.world = glm::scale(glm::translate(glm::mat4(1.0f), centre), size);
  item.source = source;
  item.castShadows = casts;
  return item;
}

engine::DrawList Street() {
  engine::DrawList list;
  list.items.push_back(BoxItem({0, -0.5f, 0}, {12, 1, 60}, 0));  // the road: too wide to cast
  return list;
}

TEST(BlobShadowsTest, PropsCastOntoTheSurfaceBelowAndFadeWithHeight) {
  engine::DrawList list = Street();
  list.items.push_back(BoxItem({2, 0.5f, 3}, {1, 1, 2}, 1));    // standing on the road
  list.items.push_back(BoxItem({-2, 4.5f, 0}, {1, 1, 1}, 2));   // hanging 4 units up
  list.items.push_back(BoxItem({-4, 20.0f, 0}, {1, 1, 1}, 3));  // far too high
  const auto blobs = engine::FindBlobShadows(list);
  ASSERT_EQ(blobs.size(), 2u);

  EXPECT_EQ(blobs[0].source, 1);
  EXPECT_NEAR(blobs[0].centre.x, 2.0f, 1e-4f);
  EXPECT_NEAR(blobs[0].centre.y, 0.0f, 1e-4f);
  EXPECT_NEAR(blobs[0].centre.z, 3.0f, 1e-4f);
  EXPECT_NEAR(blobs[0].normal.y, 1.0f, 1e-5f);
  // The footprint's long side follows the box's long side (along z).
  EXPECT_GT(std::max(std::abs(blobs[0].axisA.z), std::abs(blobs[0].axisB.z)), 1.0f);

  EXPECT_EQ(blobs[1].source, 2);
  EXPECT_NEAR(blobs[1].centre.y, 0.0f, 1e-4f);
  EXPECT_LT(blobs[1].strength, blobs[0].strength);
}

TEST(BlobShadowsTest, AFigureCastsOneBlobAndLandsOnTheNearestSurface) {
  engine::DrawList list = Street();
  list.items.push_back(BoxItem({0, 1.0f, 10}, {3, 2, 3}, 1));  // a roof 2 units up
  for (int part = 0; part < 3; ++part) list.items.push_back(BoxItem({0, 2.5f + part * 0.5f, 10}, {0.4f, 0.5f, 0.3f}, 7));
  const auto blobs = engine::FindBlobShadows(list);
  ASSERT_EQ(blobs.size(), 2u);  // the roof block on the road, and the figure on the roof
  EXPECT_EQ(blobs[1].source, 7);
  EXPECT_NEAR(blobs[1].centre.y, 2.0f, 1e-4f);
}

TEST(BlobShadowsTest, NoneWhenShadowsAreOffOrNotCast) {
  engine::DrawList list = Street();
  list.items.push_back(BoxItem({0, 0.5f, 0}, {1, 1, 1}, 1, false));
  EXPECT_TRUE(engine::FindBlobShadows(list).empty());
  list.items.push_back(BoxItem({3, 0.5f, 0}, {1, 1, 1}, 2));
  list.shadows = false;
  EXPECT_TRUE(engine::FindBlobShadows(list).empty());
  // Nothing below it: no blob.
  list.shadows = true;
  list.items.push_back(BoxItem({30, 0.5f, 0}, {1, 1, 1}, 3));
  ASSERT_EQ(engine::FindBlobShadows(list).size(), 1u);
}

}  // namespace
