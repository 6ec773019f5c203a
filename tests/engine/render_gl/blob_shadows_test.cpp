// Where blob shadows land, computed from a draw list alone.

#include "engine/render/gl/blob_shadows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>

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
  for (int part = 0; part < 3; ++part)
    list.items.push_back(BoxItem({0, 2.5f + part * 0.5f, 10}, {0.4f, 0.5f, 0.3f}, 7));
  const auto blobs = engine::FindBlobShadows(list);
  ASSERT_EQ(blobs.size(), 2u);  // the roof block on the road, and the figure on the roof
  EXPECT_EQ(blobs[1].source, 7);
  EXPECT_NEAR(blobs[1].centre.y, 2.0f, 1e-4f);
}

// A crowd over a long street with crates, a raised deck and ground past the road's end: each
// caster finds the nearest surface under its own spot, wherever it stands.
TEST(BlobShadowsTest, EveryCasterOfACrowdLandsOnTheSurfaceUnderIt) {
  engine::DrawList list = Street();
  list.items.push_back(BoxItem({0, 1.0f, 40}, {12, 2, 20}, 1));   // a deck, top at y = 2
  list.items.push_back(BoxItem({0, -0.5f, 80}, {12, 1, 20}, 2));  // more road past the end
  int source = 10;
  for (int z = -20; z <= 45; z += 5)
    list.items.push_back(BoxItem({4, 0.25f, float(z)}, {1, 0.5f, 1}, source++));
  struct Runner {
    glm::vec3 at;
    float surface;  // the blob's height; NaN: no blob
  };
  const Runner runners[] = {
      {{-3, 0.5f, 0}, 0.0f}, {{4, 1.0f, 10}, 0.5f},   // on the road; on a crate
      {{0, 2.5f, 40}, 2.0f}, {{-5, 2.5f, 31}, 2.0f},  // on the deck, near its edge
      {{0, 0.5f, 75}, 0.0f}, {{0, 0.5f, 200}, NAN},   // past the end; off every surface
  };
  std::vector<int> runnerSources;
  for (const Runner& r : runners) {
    runnerSources.push_back(source);
    list.items.push_back(BoxItem(r.at, {0.5f, 1, 0.5f}, source++));
  }
  const auto blobs = engine::FindBlobShadows(list);
  for (size_t i = 0; i < std::size(runners); ++i) {
    const auto blob = std::find_if(blobs.begin(), blobs.end(),
                                   [&](const auto& b) { return b.source == runnerSources[i]; });
    if (std::isnan(runners[i].surface)) {
      EXPECT_EQ(blob, blobs.end()) << "runner " << i;
      continue;
    }
    ASSERT_NE(blob, blobs.end()) << "runner " << i;
    EXPECT_NEAR(blob->centre.y, runners[i].surface, 1e-4f) << "runner " << i;
  }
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

TEST(BlobShadowsTest, WithACameraOnlyBlobsThatMayShowAreKept) {
  engine::DrawList list = Street();
  // Ten units up, looking straight down: the ground shows within about 5.8 units of the origin.
  list.hasCamera = true;
  list.view = glm::lookAtLH(glm::vec3(0, 10, 0), glm::vec3(0), glm::vec3(0, 0, 1));
  list.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
  list.items.push_back(BoxItem({2, 0.5f, 3}, {1, 1, 1}, 1));   // in view
  list.items.push_back(BoxItem({0, 0.5f, 25}, {1, 1, 1}, 2));  // far out of view
  list.items.push_back(BoxItem({0, 6.0f, 5}, {1, 1, 1}, 3));   // out of view, its blob in view
  const auto blobs = engine::FindBlobShadows(list);
  ASSERT_EQ(blobs.size(), 2u);
  EXPECT_EQ(blobs[0].source, 1);
  EXPECT_EQ(blobs[1].source, 3);
  EXPECT_NEAR(blobs[1].centre.y, 0.0f, 1e-4f);
  list.hasCamera = false;
  EXPECT_EQ(engine::FindBlobShadows(list).size(), 3u);
}

}  // namespace
